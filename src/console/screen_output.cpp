/*
 * Binds the bare screen operations to the one console session, so callers pass no screen.
 */
#include "console/screen_output.h"

#include "console/session.h"

namespace brindlex {

ConsoleScreen& Screen() { return consoleSession.screen; }

// StartConsole must run first: terminal is null until then.
void PresentScreen() { consoleSession.terminal->Present(consoleSession.screen); }

void ClearScreen() { BlankScreen(consoleSession.screen); }

void EndLine() { EndRow(consoleSession.screen); }

void PlaceText(const Text& text) { PlaceCharacters(consoleSession.screen, text); }

}  // namespace brindlex
