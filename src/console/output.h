#pragma once
// The console's output: the session's screen, the checked writes of the dialogue, the deferred
// arithmetic fault, the run-time error report and the one end of the program. Every ending of
// the dialogue comes through EndProgram, so the terminal is given back in one place.
//
// The bare operations on the screen (PlaceText, EndLine, ClearScreen in screen/screen.h)
// look for nothing, no break request and no fault: the line editor echoes with them and the
// error report writes with them, where a check point would be wrong.

#include <cstdint>

#include "numeric/fault.h"
#include "numeric/single.h"
#include "screen/screen.h"
#include "text/text.h"

namespace brindlex {

// The session's screen model, alive from StartConsole to the end of the program.
ConsoleScreen& Screen();

// Flush point: the terminal shows the model.
void PresentScreen();

// A check point for the break request, then the line-fit rule: a text that does not fit the
// rest of the row but fits a row of its own starts on the next one.
void WriteText(const Text& text);

// Check points for the break request and then the pending fault (reported at errorPosition),
// then the console number format under the line-fit rule. A value without a text (infinite,
// NaN) is reported as error 6; nothing of it is written.
void WriteNumber(Single x, std::int32_t errorPosition);

// The deferred arithmetic fault. A faulting step stores nothing and its fault is recorded here;
// the first one recorded waits in the session until the next number output reports it, so
// that the dialogue runs on and the report comes where the user looks for the number. A later
// fault never replaces the first: the report names the fault that started the trouble.
void RecordFault(int errorNumber);

// Records the error number of a real fault; Fault::None records nothing.
void RecordFault(Fault fault);

// The error number waiting to be reported; 0 when there is none.
int PendingFault();

// The error number waiting to be reported, which is then no longer pending: the report takes it.
int TakePendingFault();

// A pending fault is the one reported, whatever errorNumber says: it came first. The report is
// one line of its own, "Error <number>" and " at pgm-ctr: <position>" unless the position is
// 0, left without a line end, with the cursor shown again.
[[noreturn]] void RunTimeError(int errorNumber, std::int32_t errorPosition);

// The screen is kept as it stands, the cursor shown; exit status 0.
[[noreturn]] void EndProgram();

}  // namespace brindlex
