#pragma once
// The calculator's rows as an 80 by 25 pane shows them (trailing blanks dropped), for finding
// them on the pane; whole screens are the ones in calculator_screens.h.

#include <string>

#include "support/reference/calculator_screens.h"

namespace brindlex::testing {

inline const std::string TitleRow{VisibleText(TitleText)};
inline const std::string WidthRow{VisibleText(WidthPrompt)};
inline const std::string HeightRow{VisibleText(HeightPrompt)};
// The result of the entries 640 and 480.
inline const std::string ResultRow{VisibleText(ResultOf640By480Text)};
inline const std::string QuestionRow{VisibleText(QuestionText)};

}  // namespace brindlex::testing
