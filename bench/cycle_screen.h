#pragma once
// The cycle that the performance benchmark drives (640 and 480 typed, through to the restart
// question), the screen it leaves, and the fewest bytes that draw it. The floor program builds
// its output from the same pieces, so its traffic is the minimum by construction and shows
// that the benchmark counts right.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/reference/calculator_screens.h"

namespace brindlex::bench {

inline constexpr int ScreenWidth = 80;
inline constexpr int ScreenHeight = 25;

using testing::HeightPrompt;
using testing::VisibleText;
using testing::WidthPrompt;
inline constexpr std::string_view RestartQuestion = testing::QuestionText;

// Rows 1 to 17 after the cycle, and the cursor's row below the question; the rows below stay
// empty.
inline const std::vector<std::string> CycleRows = testing::ResultOf640By480().rows;
inline const int CycleCursorRow = testing::ResultOf640By480().cursorRow;

// The keys of one cycle, typed one at a time, each waited for by the program: a flush point
// each, and one more at the answer wait.
inline constexpr std::string_view CycleKeys = "640\r480\r";
inline constexpr std::size_t CycleFlushPoints = CycleKeys.size() + 1;

// The sequences a program needs: the output colour and auto-wrap off once, the cursor shown
// for the entries and hidden for the answer wait, the screen erased once per cycle.
inline constexpr std::string_view SetColour = "\x1b[37;40m";
inline constexpr std::string_view AutoWrapOff = "\x1b[?7l";
inline constexpr std::string_view ShowCursor = "\x1b[?25h";
inline constexpr std::string_view HideCursor = "\x1b[?25l";
inline constexpr std::string_view EraseScreen = "\x1b[2J";

// The shorter way to column 1 of row `target` from (`row`, `column`): a carriage return
// (unless already in column 1) and line feeds when the target lies below, or a
// cursor-position sequence. Row 0 means the position is unknown, as when the program has just
// taken the screen over. Line feeds count as written: no output post-processing is assumed.
inline std::string RowStartMove(int row, int column, int target) {
  std::string position = "\x1b[" + std::to_string(target) + "H";
  if (row == 0 || target <= row) return position;
  std::string feeds = (column == 1 ? "" : "\r") + std::string(target - row, '\n');
  return feeds.size() <= position.size() ? feeds : position;
}

// The bytes of the minimum, by kind, for the benchmark's table.
struct TrafficFloor {
  std::size_t setUp = 0;   // colour, auto-wrap off
  std::size_t cursor = 0;  // shown once, hidden once
  std::size_t erase = 0;   // the screen cleared once
  std::size_t text = 0;    // each row's visible text once
  std::size_t moves = 0;   // one move per row start that the previous output does not reach
  std::size_t Total() const { return setUp + cursor + erase + text + moves; }
};

// The minimum for the whole cycle from the program's start. The cursor ends on column 1 of the
// row below the question, so that row start counts as a move too.
inline TrafficFloor CycleTrafficFloor() {
  TrafficFloor floor;
  floor.setUp = SetColour.size() + AutoWrapOff.size();
  floor.cursor = ShowCursor.size() + HideCursor.size();
  floor.erase = EraseScreen.size();
  int row = 0;
  int column = 0;
  for (int index = 1; index <= static_cast<int>(CycleRows.size()); ++index) {
    const std::string_view text = VisibleText(CycleRows[index - 1]);
    if (text.empty() && index != CycleCursorRow) continue;
    floor.moves += RowStartMove(row, column, index).size();
    floor.text += text.size();
    row = index;
    column = static_cast<int>(text.size()) + 1;
  }
  return floor;
}

}  // namespace brindlex::bench
