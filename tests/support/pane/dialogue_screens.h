#pragma once
// The calculator's screens as an 80 by 25 pane shows them, written out from the dialogue's own
// texts, for end-to-end tests of the real program.

#include <string>
#include <vector>

#include "support/pane/expected_screen.h"

namespace brindlex::testing {

inline const std::string TitleRow = "an imperfect Brindlex calculator by Mivad";
inline const std::string WidthRow = " Original image width ?";
inline const std::string HeightRow = " Original image height ?";
// The result of the entries 640 and 480.
inline const std::string ResultRow = " Resize image to width 145 , height 434";
inline const std::string MirrorRow =
    " Mirror, save as TMPBRXIN.BMP and run it through BRINDLEX.BAT";
inline const std::string RenameRow =
    " Then rename BRINDOUT.WAV to TEST.PMW and place in \\KORVEX\\PRECODED folder.";
inline const std::string QuestionRow = " Start again ?";

// `rows` (trailing blanks dropped) with blank rows up to the 25th, and the cursor.
ExpectedScreen PaneScreen(std::vector<std::string> rows, int cursorRow, int cursorColumn,
                          bool cursorVisible);

// The first prompt with `typed` after it, the cursor shown right behind.
ExpectedScreen AtWidthPrompt(const std::string& typed = "");

// After the entries 640 and 480: the warning, the result 145 by 434, the two instructions and
// the question; the cursor (hidden) at column 1 of row 17.
ExpectedScreen ResultOf640By480();

}  // namespace brindlex::testing
