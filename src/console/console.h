#pragma once
// The console services that the dialogue calls: the start of a session and the output
// operations, the checked writes here and the bare ones (screen_output.h) beside them.

#include <cstdint>

#include "console/screen_output.h"
#include "console/terminal.h"
#include "numeric/single.h"
#include "text/text.h"

namespace brindlex {

// Begins a session on `terminal`, the one way in for the program and for tests alike: the whole
// console state is made afresh. The terminal's screen is taken over as it stands (nothing is
// sent before the first flush point), its size read once, the cursor hidden; no fault, no
// break request, no key waiting.
void StartConsole(Terminal& terminal);

// A check point for the break request, then the line-fit rule: a text that does not fit the
// rest of the row but fits a row of its own starts on the next one.
void WriteText(const Text& text);

// Check points for the break request and then the pending fault (reported at errorPosition),
// then the console number format under the line-fit rule. A value without a text (infinite,
// NaN) is reported as error 6; nothing of it is written.
void WriteNumber(Single x, std::int32_t errorPosition);

}  // namespace brindlex
