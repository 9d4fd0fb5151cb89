#pragma once
// Text: a counted sequence of 8-bit character codes. Any code may occur, 0 included;
// std::string keeps the count, so nothing is terminated.

#include <string>

namespace brindlex {

using Text = std::string;

}  // namespace brindlex
