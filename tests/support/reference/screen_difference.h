#pragma once
// What a terminal emulator shows held against the console screen a renderer drew it from.

#include <string>

#include "screen/renderer.h"
#include "screen/screen.h"
#include "support/reference/terminal_emulator.h"

namespace brindlex::testing {

// How a terminal whose erases leave `erase` clears its cells.
TerminalEmulator::Erases ErasesOf(EraseColour erase);

// The first difference between what `terminal` shows and what `screen` holds (cells drawn with
// `glyphs`, light grey on black, cursor cell and visibility), or an empty text when they agree.
// Blank cells are compared by background only: the foreground of a space is not seen.
std::string DescribeDifference(const TerminalEmulator& terminal, const ConsoleScreen& screen,
                               GlyphSet glyphs);

}  // namespace brindlex::testing
