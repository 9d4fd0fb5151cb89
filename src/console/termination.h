#pragma once
// The check points, the run-time error report and the one end of the program. Every ending of
// the dialogue comes through EndProgram, so the terminal is given back in one place.

#include <cstdint>

#include "console/break_request.h"

namespace brindlex {

// A check point for the break request. It takes input in first, without waiting: a break key
// typed while the program was busy is still in the terminal. A break discards the waiting keys
// and ends the program without a message.
void CheckBreak();

// A check point for the deferred arithmetic fault: a pending one is reported here, at
// errorPosition.
void CheckFault(std::int32_t errorPosition);

// A pending fault is the one reported, whatever errorNumber says: it came first. The report is
// one line of its own, "Error <number>" and " at pgm-ctr: <position>" unless the position is
// 0, left without a line end, with the cursor shown again.
[[noreturn]] void RunTimeError(int errorNumber, std::int32_t errorPosition);

// The screen is kept as it stands, the cursor shown; exit status 0.
[[noreturn]] void EndProgram();

}  // namespace brindlex
