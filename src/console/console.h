#pragma once
// The console services: the one shared screen and the output operations the dialogue calls.
// State is plain and shared, as the dialogue expects of its console.

#include <cstdint>

#include "screen/screen.h"
#include "numeric/single.h"
#include "console/terminal.h"
#include "text/text.h"

namespace brindlex {

// Program start: takes over the terminal's screen (nothing cleared), reads its size once,
// hides the cursor, no fault recorded, no break request, no key waiting.
void StartConsole(Terminal& terminal);

// The shared console state, alive from StartConsole to the end of the program.
ConsoleScreen& Screen();
Terminal& ConsoleTerminal();

// Flush point: the terminal shows the model.
void PresentScreen();

void ClearScreen();
void EndLine();
void PlaceText(const Text& text);

// CheckBreak, line-fit rule, PlaceText.
void WriteText(const Text& text);

// CheckBreak, CheckFault (reporting at `errorPosition`), the console number format, line-fit
// rule, PlaceText. A value with no text (infinite, NaN) is reported as error 6.
void WriteNumber(Single x, std::int32_t errorPosition);

}  // namespace brindlex
