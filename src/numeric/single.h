#pragma once
// Single: the type of every numeric value the dialogue holds.

#include <limits>

namespace brindlex {

using Single = float;
static_assert(std::numeric_limits<Single>::is_iec559 && sizeof(Single) == 4,
              "Single must be IEEE 754 single precision");

}  // namespace brindlex
