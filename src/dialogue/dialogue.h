#pragma once
// The calculator dialogue: one cycle from the title to " Start again ? ", repeated on "y".

#include "console/console.h"

namespace brindlex {

// The program's own behaviour on `console`; ends the program, never returns.
[[noreturn]] void RunDialogue(Console& console);

}  // namespace brindlex
