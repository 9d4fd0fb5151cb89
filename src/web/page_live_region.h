#pragma once
// Hands the lines that LiveLines finds to the page's script, which puts them in the live region
// (a line a screen reader says), names the entry field by the question and gives it the entry.

#include <vector>

#include "web/live_lines.h"

namespace brindlex {

void TellPage(const std::vector<LiveLine>& lines);

}  // namespace brindlex
