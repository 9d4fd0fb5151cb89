#include "console/keyboard.h"

#include "console/output.h"
#include "console/session.h"

namespace brindlex {
namespace {

// Gives up the processor until the terminal may have something or a signal arrives. The
// screen is brought up to date first: the user is about to look at it.
void WaitForKeys() {
  PresentScreen();
  consoleSession.terminal->WaitForInput();
}

}  // namespace

void TakeInput() {
  consoleSession.terminal->ReadKeys(consoleSession.keyQueue);
  if (consoleSession.keyQueue.TakeBreak()) consoleSession.breakRequested = true;
}

void CheckBreak() {
  TakeInput();
  if (!consoleSession.breakRequested) return;
  consoleSession.breakRequested = false;
  consoleSession.keyQueue.Clear();
  EndProgram();
}

bool KeyReady() {
  TakeInput();
  return !consoleSession.keyQueue.Empty();
}

KeyCode ReadKey() {
  for (;;) {
    CheckBreak();
    if (!consoleSession.keyQueue.Empty()) return consoleSession.keyQueue.Pop();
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
