#pragma once
// The calculator dialogue: one cycle from the title to " Start again ? ", repeated on "y".

namespace brindlex {

// The program's own behaviour on the console; ends the program, never returns.
[[noreturn]] void RunDialogue();

}  // namespace brindlex
