#include "support/doubles/scripted_terminal.h"

#include <algorithm>

#include "console/break_request.h"
#include "console/session.h"
#include "dialogue/dialogue.h"

namespace brindlex::testing {

std::size_t ScriptedTerminal::ReadKeys(KeyEvent* keys, std::size_t capacity) {
  if (!available_.empty()) {
    keys_.Feed(available_, now_);
    available_.clear();
  }
  keys_.Expire(now_);
  return keys_.Take(keys, capacity);
}

void ScriptedTerminal::WaitForInput(int timeoutMilliseconds) {
  ++waits_;
  if (!available_.empty() || keys_.HasKeys()) return;
  // A chunk stands for keys typed by a person, later than any short timeout: a wait with a
  // timeout lets that time pass and delivers nothing.
  const int limit = keys_.WaitLimit(now_, timeoutMilliseconds);
  if (limit >= 0) {
    now_ += limit;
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
