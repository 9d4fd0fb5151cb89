#pragma once
// The console's bare output: the session's screen and the operations on it that look for
// nothing (no break request, no fault). The line editor echoes with them and the error report
// writes with them, where a check point would be wrong; the dialogue's checked writes are in
// console.h.

#include "screen/screen.h"
#include "text/text.h"

namespace brindlex {

// The session's screen model, alive from StartConsole to the end of the program.
ConsoleScreen& Screen();

// Flush point: the terminal shows the model.
void PresentScreen();

void ClearScreen();
void EndLine();
// No line-fit rule: a text that does not fit the rest of the row wraps in its middle.
void PlaceText(const Text& text);

}  // namespace brindlex
