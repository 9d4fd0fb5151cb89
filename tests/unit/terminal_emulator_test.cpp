// The terminal emulator's lenient kind, which the benchmarks wait on: what full-screen programs
// and wine's console send that a renderer never does is followed or skipped, never faulted,
// while the strict kind that the renderer's tests use records each of those bytes as a fault.

#include "support/reference/terminal_emulator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace brindlex::testing {
namespace {

struct LenientCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;  // the first rows as Row() gives them
  int cursorRow;
  int cursorColumn;
  bool cursorVisible = true;
};

void PrintTo(const LenientCase& c, std::ostream* out) {
  *out << c.name;
}

class LenientTerminalTest : public ::testing::TestWithParam<LenientCase> {};

TEST_P(LenientTerminalTest, ShowsWhatATerminalWouldAndTheStrictOneFaults) {
  const LenientCase& c = GetParam();
  TerminalEmulator lenient = TerminalEmulator::Lenient(20, 4);
  lenient.Feed(c.bytes);
  for (std::size_t row = 0; row < c.rows.size(); ++row) {
    EXPECT_EQ(lenient.Row(static_cast<int>(row) + 1), c.rows[row]) << "row " << row + 1;
  }
  EXPECT_EQ(lenient.CursorRow(), c.cursorRow);
  EXPECT_EQ(lenient.CursorColumn(), c.cursorColumn);
  EXPECT_EQ(lenient.CursorVisible(), c.cursorVisible);
  EXPECT_TRUE(lenient.Faults().empty());

  TerminalEmulator strict(20, 4);
  strict.Feed(c.bytes);
  EXPECT_FALSE(strict.Faults().empty());
}

INSTANTIATE_TEST_SUITE_P(
    TerminalEmulator, LenientTerminalTest,
    ::testing::Values(
        // A title string and modes of several kinds at once (the unknown ones skipped), then
        // text placed with CR, LF and TAB, and one character erased by ECH.
        LenientCase{"StringsModesAndControls",
                    "\x1b]0;a title\x07\x1b[?1049;25l\x1b[>4;1m\x1b[Hab\r\ncd\tX\x1b[2;2H\x1b[X",
                    {"ab", "c       X"},
                    2,
                    2,
                    false},
        // Moves by rows and to a row, BS, ESC E on the last row (a scroll), an escape with an
        // intermediate byte, HVP.
        LenientCase{"MovesAndEscapes",
                    "\x1b[3dx\x1b[Ay\x1b[2E\bz\x1b"
                    "Ew\x1b(B\x1b[1;5fv",
                    {" y  v", "x", "z", "w"},
                    1,
                    6},
        // Characters beyond ASCII show as '?', and so do bytes that are no character; a
        // character cut short shows nothing.
        LenientCase{"Utf8", "\xc3\xa9\xff\x80z\xe2\x82q\x80", {"?zq?"}, 1, 5},
        // Scrolls by SU and by a line feed on the last row; ESC c starts afresh.
        LenientCase{"ScrollsAndReset",
                    "\x1b[4;1Hbottom\x1b[S\n\x1b[2;1Hkept\x1b"
                    "c\x1b[3;3Hnew",
                    {"", "", "  new", ""},
                    3,
                    6}),
    [](const ::testing::TestParamInfo<LenientCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindlex::testing
