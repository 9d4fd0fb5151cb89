#pragma once
// The terminal settings the program runs under, made from the settings it found.

#include <termios.h>

namespace brindlex {

// `found` with every byte delivered as typed, at once and unechoed: no line editing, no signals
// from Ctrl+C, Ctrl+Z or Ctrl+\, no flow control, CR kept as 13, eight bits; output verbatim.
// The control characters (VERASE and the rest) are kept, so that they can still be read.
termios RawModeOf(const termios& found);

}  // namespace brindlex
