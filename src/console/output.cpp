#include <cstdlib>
#include <optional>
#include <string>

#include "console/console.h"
#include "numeric/number_format.h"

namespace brindlex {

Console::Console(Terminal& terminal)
    : terminal_(terminal),
      screen_(MakeScreen(terminal.Width(), terminal.Height())),
      keyQueue_(KeyQueueCapacity) {
  entryLine_.reserve(EntryCapacity);
}

void Console::PresentScreen() {
  terminal_.Present(screen_);
}

void Console::PlaceText(const Text& text) {
  brindlex::PlaceText(screen_, text);
}

void Console::EndLine() {
  brindlex::EndLine(screen_);
}

void Console::ClearScreen() {
  brindlex::ClearScreen(screen_);
}

void Console::WriteText(const Text& text) {
  CheckBreak();
  if (!text.empty()) FitLine(screen_, text.size());
  PlaceText(text);
}

void Console::WriteNumber(Single x, std::int32_t errorPosition) {
  CheckBreak();
  CheckFault(errorPosition);
  // The whole text is made before anything is placed, so a failure leaves no half number.
  const std::optional<Text> text = FormatNumber(x);
  if (!text) RunTimeError(OverflowError, errorPosition);
  FitLine(screen_, text->size());
  PlaceText(*text);
}

void Console::RecordFault(int errorNumber) {
  if (pendingFault_ == 0) pendingFault_ = errorNumber;
}

void Console::RecordFault(Fault fault) {
  if (fault != Fault::None) RecordFault(ErrorNumberOf(fault));
}

int Console::TakePendingFault() {
  const int errorNumber = pendingFault_;
  pendingFault_ = 0;
  return errorNumber;
}

void Console::CheckFault(std::int32_t errorPosition) {
  if (pendingFault_ != 0) RunTimeError(pendingFault_, errorPosition);
}

void Console::RunTimeError(int errorNumber, std::int32_t errorPosition) {
  if (const int pending = TakePendingFault(); pending != 0) errorNumber = pending;
  // Back to the start-up state: cursor shown, output colour (the only one there is).
  screen_.cursorVisible = true;
  EndLine();
  PlaceText("Error");
  PlaceText(" " + std::to_string(errorNumber));
  if (errorPosition != 0) {
    PlaceText(" at pgm-ctr:");
    PlaceText(" " + std::to_string(errorPosition));
  }
  EndProgram();
}

void Console::EndProgram() {
  screen_.cursorVisible = true;
  PresentScreen();
  terminal_.End(0);
  // End does not return; the compiler cannot see that through the virtual call.
  std::abort();
}

}  // namespace brindlex
