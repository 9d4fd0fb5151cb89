#include "console/keyboard.h"

#include <iterator>
#include <span>

#include "console/output.h"
#include "console/session.h"

namespace brindlex {
namespace {

// Keys taken from the terminal in one go. A paste larger than this is taken over several
// calls, so that a terminal that never stops sending cannot hold the program in here.
constexpr std::size_t MaxKeysPerIntake = 64 * 1024;

// Gives up the processor until the terminal may have something or a signal arrives. The
// screen is brought up to date first: the user is about to look at it.
void WaitForKeys() {
  PresentScreen();
  consoleSession.terminal->WaitForInput(-1);
}

}  // namespace

void TakeInput() {
  KeyEvent keys[256];
  for (std::size_t count = 0, taken = 0; taken < MaxKeysPerIntake; taken += count) {
    count = consoleSession.terminal->ReadKeys(keys, std::size(keys));
    if (count == 0) break;
    for (const KeyEvent& event : std::span(keys, count)) {
      if (event.kind == KeyEvent::Kind::Break) {
        RaiseBreak();
      } else {
        consoleSession.keyQueue.push_back(event.key);
      }
    }
  }
}

void CheckBreak() {
  TakeInput();
  if (breakRequested.exchange(0) == 0) return;
  consoleSession.keyQueue.clear();
  EndProgram();
}

bool KeyReady() {
  TakeInput();
  return !consoleSession.keyQueue.empty();
}

KeyCode ReadKey() {
  for (;;) {
    CheckBreak();
    if (!consoleSession.keyQueue.empty()) {
      const KeyCode key = consoleSession.keyQueue.front();
      consoleSession.keyQueue.pop_front();
      return key;
    }
    WaitForKeys();
  }
}

void AwaitInput() {
  if (KeyReady()) return;
  WaitForKeys();
}

Text PollKey() {
  if (!KeyReady()) return Text();
  const KeyCode key = ReadKey();
  if (key.character != 0) return Text(1, static_cast<char>(key.character));
  return Text{'\0', static_cast<char>(key.scan)};
}

// A Text keeps its length, so == compares the lengths and every code, 0 included.
bool TextEquals(const Text& a, const Text& b) {
  return a == b;
}

}  // namespace brindlex
