#include "console/console.h"

#include "console/pending_fault.h"
#include "numeric/number_format.h"
#include "console/termination.h"

namespace brindlex {
namespace {

Terminal* terminal = nullptr;
ConsoleScreen screen;

}  // namespace

void StartConsole(Terminal& host) {
  terminal = &host;
  // The first thing the dialogue does is clear the screen, so the model starts blank with the
  // cursor at the top left; nothing is sent to the terminal until the first flush point.
  screen = MakeScreen(host.Width(), host.Height());
  pendingFault = 0;
  breakRequested.store(0);
}

ConsoleScreen& Screen() { return screen; }

Terminal& ConsoleTerminal() { return *terminal; }

void PresentScreen() { terminal->Present(screen); }

void ClearScreen() { ClearScreen(screen); }

void EndLine() { EndLine(screen); }

void PlaceText(const Text& text) { PlaceText(screen, text); }

void WriteText(const Text& text) {
  CheckBreak();
  if (!text.empty()) FitLine(screen, text.size());
  PlaceText(screen, text);
}

void WriteNumber(Single x, std::int32_t errorPosition) {
  CheckBreak();
  CheckFault(errorPosition);
  // The whole text is made before anything is placed, so a failure leaves no half number.
  const std::optional<Text> text = FormatNumber(x);
  if (!text) RunTimeError(OverflowError, errorPosition);
  FitLine(screen, text->size());
  PlaceText(screen, *text);
}

}  // namespace brindlex
