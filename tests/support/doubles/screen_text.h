#pragma once
// Screens written out as rows of text, for comparing a whole screen in one assertion.

#include <string>
#include <vector>

#include "screen/screen.h"

namespace brindlex::testing {

// The rows of `screen` as text; code 0 shows as a space.
std::vector<std::string> RowsOf(const ConsoleScreen& screen);

// `rows` padded with spaces to `width` and with blank rows to `height`.
std::vector<std::string> PaddedRows(std::vector<std::string> rows, int width = 80, int height = 25);

}  // namespace brindlex::testing
