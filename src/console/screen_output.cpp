#include "console/screen_output.h"

#include "console/session.h"

namespace brindlex {

ConsoleScreen& Screen() { return consoleSession.screen; }

void PresentScreen() { consoleSession.terminal->Present(consoleSession.screen); }

void ClearScreen() { ClearScreen(consoleSession.screen); }

void EndLine() { EndLine(consoleSession.screen); }

void PlaceText(const Text& text) { PlaceText(consoleSession.screen, text); }

}  // namespace brindlex
