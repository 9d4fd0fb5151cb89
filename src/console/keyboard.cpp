#include "console/console.h"

namespace brindlex {

// Gives up the processor until the terminal may have something or a signal arrives. The screen
// is brought up to date first: the user is about to look at it.
void Console::WaitForKeys() {
  PresentScreen();
  terminal_.WaitForInput();
}

void Console::TakeInput() {
  terminal_.ReadKeys(keyQueue_);
  if (keyQueue_.TakeBreak()) breakRequested_ = true;
}

void Console::CheckBreak() {
  TakeInput();
  if (!breakRequested_) return;
  breakRequested_ = false;
  keyQueue_.Clear();
  EndProgram();
}

bool Console::KeyReady() {
  TakeInput();
  return !keyQueue_.Empty();
}

KeyCode Console::ReadKey() {
  for (;;) {
    CheckBreak();
    if (!keyQueue_.Empty()) return keyQueue_.Pop();
    WaitForKeys();
  }
}

void Console::AwaitInput() {
  if (KeyReady()) return;
  WaitForKeys();
}

Text Console::PollKey() {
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
