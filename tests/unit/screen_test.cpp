/*
 * Runs the screen functions on small in-memory screens and compares cursor, pending wrap, scroll
 * count and cell contents with what is expected. Fixed scripts are lists of steps that Apply turns
 * into calls on a fresh screen, with the outcome checked once, after the last step. Random scripts
 * make the same calls on a ConsoleScreen and on a PaperScreen that started from the same state,
 * and compare the two after each step. Two short tests cover what a clear leaves alone and the
 * smallest screen size.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/doubles/screen_text.h"
#include "support/reference/paper_screen.h"

namespace brindlex::testing {
namespace {

// One step of a script run on a fresh screen.
struct Step {
  // The kind decides which of the other fields count: Place reads text, Fit reads length, At reads
  // row and column, and the rest read none of them.
  enum Kind { Place, End, Clear, Fit, Back, At } kind;
  Text text = {};
  std::size_t length = 0;   // Fit
  int row = 0, column = 0;  // At: puts the cursor there directly
};

Step PlaceStep(Text text) {
  return {Step::Place, std::move(text)};
}
Step EndStep() {
  return {Step::End};
}
Step ClearStep() {
  return {Step::Clear};
}
Step FitStep(std::size_t length) {
  return {Step::Fit, {}, length};
}
Step BackStep() {
  return {Step::Back};
}
// The empty text and the zero only fill the places ahead of row and column, because the braces set
// the members in order of declaration.
Step AtStep(int row, int column) {
  return {Step::At, {}, 0, row, column};
}

void Apply(ConsoleScreen& screen, const Step& step) {
  switch (step.kind) {
    case Step::Place:
      PlaceText(screen, step.text);
      break;
    case Step::End:
      EndLine(screen);
      break;
    case Step::Clear:
      ClearScreen(screen);
      break;
    case Step::Fit:
      FitLine(screen, step.length);
      break;
    case Step::Back:
      MoveCursorBack(screen);
      break;
    case Step::At:
      // Only the position is written. A pending wrap would survive this step, so the scripts use
      // At as their first step, before anything can set the flag.
      screen.cursorRow = step.row;
      screen.cursorColumn = step.column;
      break;
  }
}

struct ScriptCase {
  const char* name;
  struct {
    int width, height;
  } size;
  std::vector<Step> steps;
  // The state after the last step, with rows and columns counted from 1. While wrapPending is true
  // the cursor already stands at column 1 of the bottom row, although the full row there has not
  // yet moved up.
  struct {
    int row, column;
    bool wrapPending;
    std::uint64_t scrolls;
  } outcome;
  std::vector<std::string> rows;  // the rows that matter, top first; empty: not checked
};

// Cursor, pending wrap, scroll count and contents after each script, on a 10 by 4 screen and on
// 80 by 25. Rows not listed must be blank.
TEST(ScreenModel, ScriptsLeaveTheExpectedScreen) {
  // Exactly one row on the narrow screen: placed from column 1 it fills the row and brings the
  // wrap into play without a character left over.
  const std::string ten = "ABCDEFGHIJ";
  const std::string eighty(80, '=');
  // Index 22 is row 23. The text is placed on row 25, and the line end after it scrolls twice,
  // once for the waiting wrap and once for itself: 25 - 2 = 23.
  std::vector<std::string> eightyOnRow23(25);
  eightyOnRow23[22] = eighty;
  // A full row above the bottom moves the cursor down at once; on the bottom row the scroll waits
  // for the next character or line end, and stepping back cancels it. Fit ends the line when
  // column + length - 1 passes the width: from column 8 of 10, length 3 ends at 10 and stays,
  // while length 4 would end at 11 and moves. Length 0, a length above the width and a pending
  // scroll all leave the cursor alone.
  const std::vector<ScriptCase> cases = {
      {"empty text changes nothing", {10, 4}, {AtStep(2, 3), PlaceStep("")}, {2, 3, false, 0}, {}},
      {"empty text keeps a pending scroll pending",
       {10, 4},
       {AtStep(4, 1), PlaceStep(ten), PlaceStep("")},
       {4, 1, true, 0},
       {"", "", "", ten}},
      {"full row then line end in the middle leaves one empty row",
       {10, 4},
       {AtStep(2, 1), PlaceStep(ten), EndStep(), PlaceStep("x")},
       {4, 2, false, 0},
       {"", ten, "", "x"}},
      {"full row then line end on the bottom row leaves one empty row",
       {10, 4},
       {AtStep(4, 1), PlaceStep(ten), EndStep()},
       {4, 1, false, 2},
       {"", ten, "", ""}},
      {"full row then line end on 80 columns",
       {80, 25},
       {AtStep(25, 1), PlaceStep(eighty), EndStep()},
       {25, 1, false, 2},
       eightyOnRow23},
      {"text ending bottom right waits with its scroll",
       {10, 4},
       {AtStep(4, 8), PlaceStep("xyz")},
       {4, 1, true, 0},
       {"", "", "", "       xyz"}},
      {"next character takes the waiting scroll, exactly once",
       {10, 4},
       {AtStep(4, 8), PlaceStep("xyz"), PlaceStep("q")},
       {4, 2, false, 1},
       {"", "", "       xyz", "q"}},
      {"line end takes the waiting scroll, then its own",
       {10, 4},
       {AtStep(4, 8), PlaceStep("xyz"), EndStep()},
       {4, 1, false, 2},
       {"", "       xyz", "", ""}},
      {"text longer than a row wraps without a line end",
       {10, 4},
       {PlaceStep(ten + ten + "12345")},
       {3, 6, false, 0},
       {ten, ten, "12345"}},
      {"text longer than a row on the bottom row scrolls as it wraps",
       {10, 4},
       {AtStep(4, 1), PlaceStep(ten + "12345")},
       {4, 6, false, 1},
       {"", "", ten, "12345"}},
      {"text of many rows on the bottom row",
       {10, 4},
       {AtStep(4, 1), PlaceStep(ten + ten + ten)},
       {4, 1, true, 2},
       {"", ten, ten, ten}},
      {"control codes take one cell each and end no line",
       {10, 4},
       {PlaceStep("\r\n\t\b\a\x1b"
                  "A")},
       {1, 8, false, 0},
       {"\r\n\t\b\a\x1b"
        "A"}},
      {"clear after a full bottom row leaves no pending scroll",
       {10, 4},
       {AtStep(4, 1), PlaceStep(ten), ClearStep(), PlaceStep("a")},
       {1, 2, false, 0},
       {"a"}},
      {"fit: text that just fits stays", {10, 4}, {AtStep(2, 8), FitStep(3)}, {2, 8, false, 0}, {}},
      {"fit: one more ends the line", {10, 4}, {AtStep(2, 8), FitStep(4)}, {3, 1, false, 0}, {}},
      {"fit: on the bottom row the line end scrolls",
       {10, 4},
       {AtStep(4, 8), FitStep(4)},
       {4, 1, false, 1},
       {}},
      {"fit: a text longer than a row stays where it is",
       {10, 4},
       {AtStep(2, 8), FitStep(11)},
       {2, 8, false, 0},
       {}},
      {"fit: a row-long text from column 2 moves",
       {10, 4},
       {AtStep(2, 2), FitStep(10)},
       {3, 1, false, 0},
       {}},
      {"fit: empty text never ends a line",
       {10, 4},
       {AtStep(2, 10), FitStep(0)},
       {2, 10, false, 0},
       {}},
      {"fit: never while a scroll is pending",
       {10, 4},
       {AtStep(4, 1), PlaceStep(ten), FitStep(5)},
       {4, 1, true, 0},
       {}},
      {"fit at column 78: the number moves to the next row",
       {80, 25},
       {AtStep(3, 78), FitStep(5), PlaceStep(" 145 ")},
       {4, 6, false, 0},
       {"", "", "", " 145 "}},
      {"fit at column 76: the number ends the row and wraps",
       {80, 25},
       {AtStep(3, 76), FitStep(5), PlaceStep(" 145 ")},
       {4, 1, false, 0},
       {"", "", std::string(75, ' ') + " 145 "}},
      {"back out of a pending wrap to the bottom-right cell",
       {10, 4},
       {AtStep(4, 1), PlaceStep(ten), BackStep()},
       {4, 10, false, 0},
       {"", "", "", ten}},
      {"back in the middle of a row", {10, 4}, {AtStep(2, 5), BackStep()}, {2, 4, false, 0}, {}},
      {"back from column 1 to the end of the row above",
       {10, 4},
       {AtStep(3, 1), BackStep()},
       {2, 10, false, 0},
       {}},
      {"back at the top-left cell stays", {10, 4}, {BackStep()}, {1, 1, false, 0}, {}},
      {"erasing the bottom-right character scrolls nothing",
       {10, 4},
       {AtStep(4, 1), PlaceStep(ten), BackStep(), PlaceStep(" "), BackStep()},
       {4, 10, false, 0},
       {"", "", "", "ABCDEFGHI "}},
  };
  for (const ScriptCase& c : cases) {
    // The checks below do not stop the test, so one run can report several cases; the name tells
    // them apart.
    SCOPED_TRACE(c.name);
    ConsoleScreen screen = MakeScreen(c.size.width, c.size.height);
    for (const Step& step : c.steps) Apply(screen, step);
    EXPECT_EQ(screen.cursorRow, c.outcome.row);
    EXPECT_EQ(screen.cursorColumn, c.outcome.column);
    EXPECT_EQ(screen.wrapPending, c.outcome.wrapPending);
    EXPECT_EQ(screen.scrollCount, c.outcome.scrolls);
    // The cases without rows are about the cursor and the counters alone. For the others the
    // listed rows are padded to the full screen size, so a stray character elsewhere fails too.
    if (!c.rows.empty()) {
      EXPECT_EQ(RowsOf(screen), PaddedRows(c.rows, c.size.width, c.size.height));
    }
  }
}

TEST(ScreenModel, ClearKeepsCursorVisibilityAndScrollCount) {
  ConsoleScreen screen = MakeScreen(10, 4);
  screen.cursorVisible = true;
  // On the bottom row of four the line end has to scroll, which gives the clear a count other than
  // zero to preserve.
  screen.cursorRow = 4;
  EndLine(screen);
  ClearScreen(screen);
  EXPECT_TRUE(screen.cursorVisible);
  EXPECT_EQ(screen.scrollCount, 1u);
}

// Random scripts against the paper-roll model, which keeps no pending-wrap flag at all: a
// pending wrap there is a cursor one line below the window.
TEST(ScreenModel, AgreesWithThePaperRollModel) {
  struct Size {
    int width, height;
  };
  // The one-column and one-row sizes are the edge cases: with one column each character fills a
  // row, and with one row each wrap is on the bottom row.
  const std::vector<Size> sizes = {{10, 4}, {80, 25}, {1, 1}, {1, 3}, {3, 1}, {40, 25}};
  // The fixed seed gives the same scripts on each run, so a failure can be repeated. Adding or
  // removing a draw anywhere changes all the scripts after it.
  std::mt19937 random(20240611);
  for (const Size size : sizes) {
    for (int run = 0; run < 40; ++run) {
      ConsoleScreen screen = MakeScreen(size.width, size.height);
      // Random contents make a row that was moved or blanked wrongly show up, which a blank screen
      // would hide.
      for (Cell& cell : screen.cells) cell = {static_cast<std::uint8_t>(random())};
      screen.cursorRow = 1 + static_cast<int>(random() % size.height);
      screen.cursorColumn = 1 + static_cast<int>(random() % size.width);
      // Built only after the cells and the cursor are set, so that both models start from the same
      // state.
      PaperScreen paper(screen);
      // Each step is added before it is carried out, so the last entry of a failure message is the
      // step that broke the agreement. The numbers are text lengths.
      std::string trace;
      for (int step = 0; step < 60; ++step) {
        // Half of the steps place text. A clear needs kind 8 and a further one-in-four draw, about
        // one step in 40; the other draws of kind 8 and all of kind 9 scroll.
        const unsigned kind = random() % 10;
        // On 10 columns the usual length is 0 to 11 and the long one 0 to 31, so empty texts,
        // exact rows and texts one past a row all occur.
        if (kind < 5) {
          // Short texts mostly, sometimes several rows long, any code.
          const std::size_t length =
              random() % 4 == 0 ? random() % (3 * size.width + 2) : random() % (size.width + 2);
          Text text;
          for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(random()));
          trace += "P" + std::to_string(length) + " ";
          PlaceText(screen, text);
          paper.Place(text);
        } else if (kind == 5) {
          trace += "E ";
          EndLine(screen);
          paper.EndLine();
        } else if (kind == 6) {
          // The range runs from 0 to one more than the width, which takes in the empty text, a
          // whole row and a text too long for any row.
          const std::size_t length = random() % (size.width + 2);
          trace += "F" + std::to_string(length) + " ";
          FitLine(screen, length);
          paper.Fit(length);
        } else if (kind == 7) {
          trace += "B ";
          MoveCursorBack(screen);
          paper.Back();
        } else if (kind == 8 && random() % 4 == 0) {
          trace += "C ";
          ClearScreen(screen);
          paper.Clear();
        } else {
          trace += "S ";
          // The fixed scripts have no step for a bare scroll, so this is the place where it is
          // called directly, at times while a wrap is pending.
          Scroll(screen);
          paper.Scroll();
        }
        const ConsoleScreen expected = paper.View();
        // The first difference ends the whole test, remaining sizes included, since later steps
        // would start from states that already differ.
        ASSERT_EQ(screen.cells, expected.cells)
            << size.width << "x" << size.height << ": " << trace;
        ASSERT_EQ(screen.cursorRow, expected.cursorRow) << trace;
        ASSERT_EQ(screen.cursorColumn, expected.cursorColumn) << trace;
        ASSERT_EQ(screen.wrapPending, expected.wrapPending) << trace;
        ASSERT_EQ(screen.scrollCount, expected.scrollCount) << trace;
      }
    }
  }
}

TEST(ScreenModel, MakeScreenGivesAtLeastOneCell) {
  // Zero and a negative number are each raised to 1, so that even then there is a cell for the
  // cursor to stand on.
  const ConsoleScreen screen = MakeScreen(0, -3);
  EXPECT_EQ(screen.width, 1);
  EXPECT_EQ(screen.height, 1);
  EXPECT_EQ(screen.cells.size(), 1u);
}

}  // namespace
}  // namespace brindlex::testing
