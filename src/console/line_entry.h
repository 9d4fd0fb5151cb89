#pragma once
// Prompted number entry: the prompt, a one-line editor, and the number the line starts with.

#include "numeric/extended.h"
#include "text/text.h"

namespace brindlex {

// The entry line of the latest prompt: at most 255 codes.
inline constexpr std::size_t EntryCapacity = 255;
const Text& EntryLine();

// Fills the entry line from the keyboard: Enter ends, Backspace and Left erase the last
// character, Esc erases all, every other key appends its character code (0 for keys without
// one), at most EntryCapacity.
void EditLine();

// PlaceText of the prompt, then "?" and " ", EditLine, EndLine, ParseNumber. A fault of the
// conversion is recorded; the value is returned for the caller to store as a Single.
Extended PromptNumber(const Text& prompt);

}  // namespace brindlex
