#include "console/output.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "console/keyboard.h"
#include "console/session.h"
#include "numeric/number_format.h"

namespace brindlex {
namespace {

// A check point for the deferred arithmetic fault: a pending one is reported here.
void CheckFault(std::int32_t errorPosition) {
  if (consoleSession.pendingFault != 0) RunTimeError(consoleSession.pendingFault, errorPosition);
}

}  // namespace

ConsoleScreen& Screen() {
  return consoleSession.screen;
}

void PresentScreen() {
  consoleSession.terminal->Present(consoleSession.screen);
}

void WriteText(const Text& text) {
  CheckBreak();
  if (!text.empty()) FitLine(Screen(), text.size());
  PlaceText(Screen(), text);
}

void WriteNumber(Single x, std::int32_t errorPosition) {
  CheckBreak();
  CheckFault(errorPosition);
  // The whole text is made before anything is placed, so a failure leaves no half number.
  const std::optional<Text> text = FormatNumber(x);
  if (!text) RunTimeError(OverflowError, errorPosition);
  FitLine(Screen(), text->size());
  PlaceText(Screen(), *text);
}

void RecordFault(int errorNumber) {
  if (consoleSession.pendingFault == 0) consoleSession.pendingFault = errorNumber;
}

void RecordFault(Fault fault) {
  if (fault != Fault::None) RecordFault(ErrorNumberOf(fault));
}

int PendingFault() {
  return consoleSession.pendingFault;
}

int TakePendingFault() {
  const int errorNumber = consoleSession.pendingFault;
  consoleSession.pendingFault = 0;
  return errorNumber;
}

void RunTimeError(int errorNumber, std::int32_t errorPosition) {
  if (const int pending = TakePendingFault(); pending != 0) errorNumber = pending;
  ConsoleScreen& screen = Screen();
  // Back to the start-up state: cursor shown, output colour (the only one there is).
  screen.cursorVisible = true;
  EndLine(screen);
  PlaceText(screen, "Error");
  PlaceText(screen, " " + std::to_string(errorNumber));
  if (errorPosition != 0) {
    PlaceText(screen, " at pgm-ctr:");
    PlaceText(screen, " " + std::to_string(errorPosition));
  }
  EndProgram();
}

void EndProgram() {
  Screen().cursorVisible = true;
  PresentScreen();
  consoleSession.terminal->End(0);
  // End does not return; the compiler cannot see that through the virtual call.
  std::abort();
}

}  // namespace brindlex
