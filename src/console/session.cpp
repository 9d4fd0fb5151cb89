#include "console/session.h"

#include "console/break_request.h"

namespace brindlex {

ConsoleSession consoleSession;

void StartConsole(Terminal& terminal) {
  // The first thing the dialogue does is clear the screen, so the model starts blank with the
  // cursor at the top left; nothing is sent to the terminal until the first flush point.
  consoleSession = ConsoleSession{};
  consoleSession.terminal = &terminal;
  consoleSession.screen = MakeScreen(terminal.Width(), terminal.Height());
  breakRequested.store(0);
}

}  // namespace brindlex
