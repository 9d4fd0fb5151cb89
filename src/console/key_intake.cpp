#include "console/key_intake.h"

#include <algorithm>
#include <optional>

#include "console/break_request.h"
#include "console/screen_output.h"
#include "console/session.h"

namespace brindlex {
namespace {

// Bytes taken from the terminal in one go. A paste larger than this is taken over several
// calls, so that a terminal that never stops sending cannot hold the program in here.
constexpr std::size_t MaxBytesPerIntake = 64 * 1024;

void Deliver() {
  for (const KeyEvent& event : consoleSession.decoded) {
    if (event.kind == KeyEvent::Kind::Break) {
      RaiseBreak();
    } else {
      consoleSession.keyQueue.push_back(event.key);
    }
  }
  consoleSession.decoded.clear();
}

// How long the wait may last: until a held partial sequence must be decided, else no limit.
int WaitLimit() {
  const std::optional<std::int64_t> deadline = consoleSession.decoder.Deadline();
  if (!deadline) return -1;
  const std::int64_t left = *deadline - consoleSession.terminal->NowMilliseconds();
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, 1000));
}

}  // namespace

void TakeInput() {
  Terminal& terminal = *consoleSession.terminal;
  KeyDecoder& decoder = consoleSession.decoder;
  char buffer[4096];
  std::size_t taken = 0;
  while (taken < MaxBytesPerIntake) {
    const std::size_t count = terminal.ReadAvailable(buffer, sizeof buffer);
    if (count == 0) break;
    decoder.Feed(std::string_view(buffer, count), terminal.NowMilliseconds(),
                 consoleSession.decoded);
    taken += count;
  }
  const std::optional<std::int64_t> deadline = decoder.Deadline();
  if (deadline && terminal.NowMilliseconds() >= *deadline) {
    decoder.Expire(terminal.NowMilliseconds(), consoleSession.decoded);
  }
  Deliver();
}

bool KeyWaiting() { return !consoleSession.keyQueue.empty(); }

KeyCode TakeKey() {
  const KeyCode key = consoleSession.keyQueue.front();
  consoleSession.keyQueue.pop_front();
  return key;
}

void DiscardWaitingKeys() { consoleSession.keyQueue.clear(); }

void WaitForKeys() {
  PresentScreen();
  consoleSession.terminal->WaitForInput(WaitLimit());
}

}  // namespace brindlex
