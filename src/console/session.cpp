#include "console/session.h"

namespace brindlex {

ConsoleSession consoleSession;

// Field by field, in the order of ConsoleSession: a field added there gets its start here, and
// a test runs a whole dialogue and then checks that a new start equals a fresh session. (A fresh
// ConsoleSession assigned whole costs a resident page more.)
void StartConsole(Terminal& terminal) {
  // The first thing the dialogue does is clear the screen, so the model starts blank with the
  // cursor at the top left; nothing is sent to the terminal until the first flush point.
  consoleSession.terminal = &terminal;
  consoleSession.screen = MakeScreen(terminal.Width(), terminal.Height());
  consoleSession.keyQueue = KeyQueue(KeyQueueCapacity);
  consoleSession.breakRequested = false;
  consoleSession.entryLine.clear();
  consoleSession.pendingFault = 0;
}

}  // namespace brindlex
