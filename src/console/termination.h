#pragma once
// The run-time error report, the break request and the one end of the program.

#include <cstdint>

#include "console/break_request.h"

namespace brindlex {

// Takes in what the terminal has delivered, without waiting; then, when a break is requested,
// clears the request, discards every waiting key and ends the program. Otherwise returns.
void CheckBreak();

// When a fault is pending, reports it at errorPosition (RunTimeError); otherwise returns.
void CheckFault(std::int32_t errorPosition);

// The report: the pending fault's number wins over errorNumber; the console back to its
// start-up state; EndLine, "Error", " <number>", and " at pgm-ctr: <position>" when the
// position is not 0; no line end. Then EndProgram.
[[noreturn]] void RunTimeError(int errorNumber, std::int32_t errorPosition);

// The cursor shown again, the screen kept as it stands, exit status 0.
[[noreturn]] void EndProgram();

}  // namespace brindlex
