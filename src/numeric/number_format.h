#pragma once
// The console number format: how WriteNumber shows a Single. A sign character ("-" or a space),
// at most 7 significant digits in fixed or exponent notation, then one space: " 145 ",
// "-.5 ", " 1.234568E+7 ". At most 14 characters.

#include <optional>
#include <string>

#include "numeric/single.h"

namespace brindlex {

// The text of x; nothing for an infinity or a NaN, which have no text.
std::optional<std::string> FormatNumber(Single x);

}  // namespace brindlex
