#include "support/doubles/scripted_terminal.h"

#include <algorithm>

namespace brindlex::testing {

void ScriptedTerminal::ReadKeys(KeyQueue& keys) {
  if (interrupted_) keys.Push(BreakEvent);
  interrupted_ = false;
  keys_.MoveInto(keys);
  for (std::size_t count = 0; (count = std::min(keys_.Wanted(keys), Unread())) != 0;) {
    keys_.Feed(std::string_view(available_).substr(read_, count), now_);
    read_ += count;
    keys_.MoveInto(keys);
  }
  if (Unread() == 0) {
    available_.clear();
    read_ = 0;
  }
  keys_.Expire(now_);
  keys_.MoveInto(keys);
}

void ScriptedTerminal::WaitForInput() {
  ++waits_;
  if (Unread() != 0 || interrupted_ || keys_.HasKeys()) return;
  // A chunk stands for keys typed by a person, later than any short timeout: a wait that a held
  // partial sequence limits lets that time pass and delivers nothing.
  const int limit = keys_.WaitLimit(now_);
  if (limit >= 0) {
    now_ += limit;
    return;
  }
  if (later_.empty()) throw ScriptExhausted{};
  available_ = std::move(later_.front());
  read_ = 0;
  later_.pop_front();
  ++delivered_;
  if (std::find(interruptAt_.begin(), interruptAt_.end(), delivered_) != interruptAt_.end()) {
    interrupted_ = true;
  }
}

void ScriptedTerminal::Present(const ConsoleScreen& screen) {
  shown_ = screen;
}

void ScriptedTerminal::End(int status) {
  ended_ = true;
  throw ProgramEnded{status};
}

}  // namespace brindlex::testing
