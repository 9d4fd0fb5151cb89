#include "support/doubles/scripted_terminal.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "console/termination.h"
#include "dialogue/dialogue.h"
#include "dialogue/resize.h"

namespace brindlex::testing {

std::size_t ScriptedTerminal::ReadAvailable(char* buffer, std::size_t capacity) {
  const std::size_t count = std::min(capacity, available_.size());
  std::memcpy(buffer, available_.data(), count);
  available_.erase(0, count);
  return count;
}

void ScriptedTerminal::WaitForInput(int timeoutMilliseconds) {
  ++waits_;
  if (!available_.empty()) return;
  // A chunk stands for keys typed by a person, later than any short timeout: a wait with a
  // timeout lets that time pass and delivers nothing.
  if (timeoutMilliseconds >= 0) {
    now_ += timeoutMilliseconds;
    return;
  }
  if (later_.empty()) throw ScriptExhausted{};
  available_ = std::move(later_.front());
  later_.pop_front();
  ++delivered_;
  if (std::find(interruptAt_.begin(), interruptAt_.end(), delivered_) != interruptAt_.end()) {
    RaiseBreak();
  }
}

void ScriptedTerminal::Present(const ConsoleScreen& screen) {
  shown_ = screen;
}

void ScriptedTerminal::End(int status) {
  ended_ = true;
  throw ProgramEnded{status};
}

void StartConsoleServices(ScriptedTerminal& terminal) {
  StartConsole(terminal);
}

int RunCalculator(ScriptedTerminal& terminal) {
  StartConsoleServices(terminal);
  try {
    RunDialogue();
  } catch (const ProgramEnded& ended) {
    return ended.status;
  }
}

}  // namespace brindlex::testing
