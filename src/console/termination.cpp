#include "console/termination.h"

#include <cstdlib>
#include <string>

#include "console/key_intake.h"
#include "console/pending_fault.h"
#include "console/screen_output.h"
#include "console/session.h"

namespace brindlex {

void CheckBreak() {
  TakeInput();
  if (!breakRequested.exchange(false)) return;
  DiscardWaitingKeys();
  EndProgram();
}

void CheckFault(std::int32_t errorPosition) {
  if (PendingFault() != 0) RunTimeError(PendingFault(), errorPosition);
}

void RunTimeError(int errorNumber, std::int32_t errorPosition) {
  if (const int pending = TakePendingFault(); pending != 0) errorNumber = pending;
  // Back to the start-up state: cursor shown, output colour (the only one there is).
  Screen().cursorVisible = true;
  EndLine();
  PlaceText("Error");
  PlaceText(" " + std::to_string(errorNumber));
  if (errorPosition != 0) {
    PlaceText(" at pgm-ctr:");
    PlaceText(" " + std::to_string(errorPosition));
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
