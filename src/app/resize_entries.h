#pragma once
// The resize for scripts: a width and a height given as text, read by the entry syntax, stored
// and computed exactly as in one dialogue cycle, on fresh values and without the console, and
// the command line's texts for its result, its fault and its warning.

#include <string>

#include "dialogue/resize.h"
#include "numeric/fault.h"

namespace brindlex {

struct EntriesResize {
  ResizeValues values;
  // The first fault, as the dialogue would report it, and the step where it arose (reading or
  // storing an entry, or a step of the computation).
  ResizeFault fault;
  bool exceedsMaxLines = false;
};

// The two entries through the same StoreEntry, ComputeResize and ExceedsMaxLines as a first
// dialogue cycle. The first fault is the one the dialogue's report would name; the steps after
// it run as they do there.
EntriesResize ResizeEntries(const std::string& width, const std::string& height);

// "145 434": the target width and height in the console number format, without its padding.
// Only for a resize without a fault.
std::string ResultText(const EntriesResize& resize);

// "error 11 (division by zero) in the aspect, width / height": the error number, the kind of
// fault and where it arose. Only for a resize with a fault.
std::string FaultText(const EntriesResize& resize);

// "warning: 434 lines exceed 346, ...": for a resize whose height exceeds MaxLines.
std::string WarningLineText(const EntriesResize& resize);

}  // namespace brindlex
