#include "console/keyboard.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>
#include <vector>

#include "console/console.h"
#include "keys/key_decoder.h"
#include "console/termination.h"

namespace brindlex {
namespace {

std::deque<KeyCode> keyQueue;
std::optional<KeyDecoder> decoder;
std::vector<KeyEvent> decoded;  // kept between calls to spare an allocation per key

// Bytes taken from the terminal in one go. A paste larger than this is taken over several
// calls, so that a terminal that never stops sending cannot hold the program in here.
constexpr std::size_t MaxBytesPerIntake = 64 * 1024;
constexpr std::size_t MaxKeysPerIntake = 16 * 1024;

void Deliver() {
  for (const KeyEvent& event : decoded) {
    if (event.kind == KeyEvent::Kind::Break) {
      RaiseBreak();
    } else {
      keyQueue.push_back(event.key);
    }
  }
  decoded.clear();
}

// How long the wait may last: until a held partial sequence must be decided, else no limit.
int WaitLimit() {
  const std::optional<std::int64_t> deadline = decoder->Deadline();
  if (!deadline) return -1;
  const std::int64_t left = *deadline - ConsoleTerminal().NowMilliseconds();
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, 1000));
}

// Blocks until the terminal may have something, a signal arrives or a partial sequence's time
// is up; the screen is brought up to date first, since the user is about to look at it.
void WaitForKeys() {
  PresentScreen();
  ConsoleTerminal().WaitForInput(WaitLimit());
}

}  // namespace

void StartKeyboard() {
  keyQueue.clear();
  decoded.clear();
  decoder.emplace(ConsoleTerminal().EraseCharacter(), ConsoleTerminal().EscTabIsShiftTab());
}

void TakeInput() {
  Terminal& terminal = ConsoleTerminal();
  char buffer[4096];
  std::size_t taken = 0;
  while (taken < MaxBytesPerIntake) {
    const std::size_t count = terminal.ReadAvailable(buffer, sizeof buffer);
    if (count == 0) break;
    decoder->Feed(std::string_view(buffer, count), terminal.NowMilliseconds(), decoded);
    taken += count;
  }
  // A console that reports key presses hands them over decoded, in the same bounded way.
  KeyEvent keys[256];
  for (std::size_t count = 0, keysTaken = 0; keysTaken < MaxKeysPerIntake; keysTaken += count) {
    count = terminal.ReadKeys(keys, std::size(keys));
    if (count == 0) break;
    decoded.insert(decoded.end(), keys, keys + count);
  }
  const std::optional<std::int64_t> deadline = decoder->Deadline();
  if (deadline && terminal.NowMilliseconds() >= *deadline) {
    decoder->Expire(terminal.NowMilliseconds(), decoded);
  }
  Deliver();
}

bool KeyReady() {
  TakeInput();
  return !keyQueue.empty();
}

KeyCode ReadKey() {
  for (;;) {
    CheckBreak();
    if (!keyQueue.empty()) {
      const KeyCode key = keyQueue.front();
      keyQueue.pop_front();
      return key;
    }
    WaitForKeys();
  }
}

void DiscardWaitingKeys() { keyQueue.clear(); }

void AwaitInput() {
  if (KeyReady()) return;
  WaitForKeys();
}

}  // namespace brindlex
