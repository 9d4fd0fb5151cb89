#include "console/console.h"

#include "console/session.h"
#include "console/termination.h"
#include "numeric/fault.h"
#include "numeric/number_format.h"

namespace brindlex {

// Field by field, in the order of ConsoleSession: a field added there gets its start here. (A
// fresh ConsoleSession assigned whole costs a kilobyte of code and a resident page more.)
void StartConsole(Terminal& terminal) {
  consoleSession.terminal = &terminal;
  // The first thing the dialogue does is clear the screen, so the model starts blank with the
  // cursor at the top left; nothing is sent to the terminal until the first flush point.
  consoleSession.screen = MakeScreen(terminal.Width(), terminal.Height());
  consoleSession.keyQueue.clear();
  consoleSession.decoder =
      KeyDecoder(terminal.EraseCharacter(), terminal.EscTabIsShiftTab(), terminal.TerminalKeys());
  consoleSession.decoded.clear();
  consoleSession.entryLine.clear();
  consoleSession.pendingFault = 0;
  breakRequested.store(false);
}

void WriteText(const Text& text) {
  CheckBreak();
  if (!text.empty()) FitLine(Screen(), text.size());
  PlaceText(text);
}

void WriteNumber(Single x, std::int32_t errorPosition) {
  CheckBreak();
  CheckFault(errorPosition);
  // The whole text is made before anything is placed, so a failure leaves no half number.
  const std::optional<Text> text = FormatNumber(x);
  if (!text) RunTimeError(OverflowError, errorPosition);
  FitLine(Screen(), text->size());
  PlaceText(*text);
}

}  // namespace brindlex
