#include "console/termination.h"

#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/pending_fault.h"
#include "console/keyboard.h"

namespace brindlex {

void CheckBreak() {
  // A Ctrl+\ typed while the program was busy is still in the terminal: take it in first.
  TakeInput();
  if (breakRequested.exchange(0) == 0) return;
  DiscardWaitingKeys();
  EndProgram();
}

void CheckFault(std::int32_t errorPosition) {
  if (pendingFault != 0) RunTimeError(pendingFault, errorPosition);
}

void RunTimeError(int errorNumber, std::int32_t errorPosition) {
  if (pendingFault != 0) {
    errorNumber = pendingFault;
    pendingFault = 0;
  }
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
  ConsoleTerminal().End(0);
  // End does not return; the compiler cannot see that through the virtual call.
  std::abort();
}

}  // namespace brindlex
