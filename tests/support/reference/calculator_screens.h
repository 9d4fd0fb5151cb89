#pragma once
// The calculator's screens written out by hand, for every test and benchmark that checks what
// the program shows: in-process, in a tmux pane, in the benchmark's pseudo-terminal. They are
// stated here independently of the dialogue's own texts, so that a wrong text in the program
// shows as a difference rather than being copied into the expectation. Rows hold what the
// program writes, trailing blanks included; a pane drops those. Standard library only, so the
// benchmarks that stand outside the program can take them too.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace brindlex::testing {

inline constexpr std::string_view TitleText = "an imperfect Brindlex calculator by Mivad";
inline constexpr std::string_view WidthPrompt = " Original image width ? ";
inline constexpr std::string_view HeightPrompt = " Original image height ? ";
inline constexpr std::string_view WarningText = " WARNING! - your waterfall exeeds 13.7s ";
// The start of the result row, all that stands when the computation faults.
inline constexpr std::string_view ResultStart = " Resize image to width";
inline constexpr std::string_view ResultOf640By480Text = " Resize image to width 145 , height 434 ";
inline constexpr std::string_view ResultOf1920By1080Text =
    " Resize image to width 145 , height 326 ";
inline constexpr std::string_view MirrorText =
    " Mirror, save as TMPBRXIN.BMP and run it through BRINDLEX.BAT";
inline constexpr std::string_view RenameText =
    " Then rename BRINDOUT.WAV to TEST.PMW and place in \\KORVEX\\PRECODED folder.";
inline constexpr std::string_view QuestionText = " Start again ? ";

// A whole screen: its rows from the top (rows not listed are blank) and the cursor, 1-based.
struct ExpectedScreen {
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = false;
  std::vector<std::string> rows;
};

// `row` without its trailing blanks, as a terminal shows it.
inline std::string_view VisibleText(std::string_view row) {
  const std::size_t end = row.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : row.substr(0, end + 1);
}

inline void AppendRows(ExpectedScreen& screen, std::initializer_list<std::string_view> rows) {
  for (std::string_view row : rows) screen.rows.emplace_back(row);
}

// The title, and the width prompt with `typed` after it; the cursor shown right behind.
inline ExpectedScreen AtWidthPrompt(std::string_view typed = "") {
  const std::string entry = std::string(WidthPrompt) + std::string(typed);
  return {4, static_cast<int>(entry.size()) + 1, true, {"", std::string(TitleText), "", entry}};
}

// `width` entered; the height prompt with `typed` after it.
inline ExpectedScreen AtHeightPrompt(std::string_view width, std::string_view typed = "") {
  ExpectedScreen screen = AtWidthPrompt(width);
  const std::string entry = std::string(HeightPrompt) + std::string(typed);
  screen.rows.push_back(entry);
  screen.cursorRow = 5;
  screen.cursorColumn = static_cast<int>(entry.size()) + 1;
  return screen;
}

// After the entries 640 and 480: the warning, the result 145 by 434, the two instructions and
// the question; the cursor (hidden) at column 1 below the question, on row 17.
inline ExpectedScreen ResultOf640By480() {
  ExpectedScreen screen = AtHeightPrompt("640", "480");
  AppendRows(screen, {"", WarningText, "", ResultOf640By480Text, "", MirrorText, "", RenameText, "",
                      "", QuestionText, ""});
  screen.cursorRow = 17;
  screen.cursorColumn = 1;
  screen.cursorVisible = false;
  return screen;
}

// After the entries 1920 and 1080 (height 326): no warning, everything two rows higher.
inline ExpectedScreen ResultOf1920By1080() {
  ExpectedScreen screen = AtHeightPrompt("1920", "1080");
  AppendRows(screen, {"", ResultOf1920By1080Text, "", MirrorText, "", RenameText, "", "",
                      QuestionText, ""});
  screen.cursorRow = 15;
  screen.cursorColumn = 1;
  screen.cursorVisible = false;
  return screen;
}

// A fault in the first cycle: the result row stops after its first text and the report
// stands on the next row, the cursor right behind it. The program has ended: the cursor shows.
inline ExpectedScreen FaultReportOf(std::string_view width, std::string_view height,
                                    std::string_view report) {
  ExpectedScreen screen = AtHeightPrompt(width, height);
  AppendRows(screen, {"", ResultStart, report});
  screen.cursorRow = 8;
  screen.cursorColumn = static_cast<int>(report.size()) + 1;
  return screen;
}

// `screen` as the program leaves it when it ends: the same rows, the cursor shown.
inline ExpectedScreen Ended(ExpectedScreen screen) {
  screen.cursorVisible = true;
  return screen;
}

}  // namespace brindlex::testing
