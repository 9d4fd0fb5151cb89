/*
 * Builds the expected screens of the dialogue from its reference texts, each filled up with blank
 * rows to 25.
 */
#include "support/pane/dialogue_screens.h"

namespace brindlex::testing {

ExpectedScreen PaneScreen(std::vector<std::string> rows, int cursorRow, int cursorColumn,
                          bool cursorVisible) {
  rows.resize(25);
  return ExpectedScreen{cursorRow, cursorColumn, cursorVisible, std::move(rows)};
}

ExpectedScreen AtWidthPrompt(const std::string& typed) {
  // With nothing typed the separating blank is left out, because expected rows carry no trailing
  // blanks. The cursor follows the entry: column 25 when empty, 28 after "640".
  return PaneScreen({"", TitleRow, "", typed.empty() ? WidthRow : WidthRow + " " + typed}, 4,
                    25 + static_cast<int>(typed.size()), true);
}

ExpectedScreen ResultOf640By480() {
  return PaneScreen({"", TitleRow, "", WidthRow + " 640", HeightRow + " 480", "",
                     " WARNING! - your waterfall exeeds 13.7s", "", ResultRow, "", MirrorRow, "",
                     RenameRow, "", "", QuestionRow},
                    17, 1, false);
}

}  // namespace brindlex::testing
