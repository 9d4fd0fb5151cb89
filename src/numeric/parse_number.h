#pragma once
// The numeric entry syntax: the number that the start of a text spells. Never fails on the
// text; the only fault is an overflow while a power of ten is built (entries below 1E-4915).

#include <string>

#include "numeric/extended.h"

namespace brindlex {

// The value of the number at the start of text. When fault is not Fault::None the caller
// records it; value is then zero with the number's sign, and is stored like any other.
ExtendedResult ParseNumber(const std::string& text);

}  // namespace brindlex
