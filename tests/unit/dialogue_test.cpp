// The whole calculator run in-process: keys from a script, the screen the program leaves behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/doubles/scripted_terminal.h"
#include "support/doubles/screen_text.h"

namespace brindlex::testing {
namespace {

const std::string Title = "an imperfect Brindlex calculator by Mivad";
const std::string Warning = " WARNING! - your waterfall exeeds 13.7s ";
const std::string Mirror = " Mirror, save as TMPBRXIN.BMP and run it through BRINDLEX.BAT";
const std::string Rename =
    " Then rename BRINDOUT.WAV to TEST.PMW and place in \\KORVEX\\PRECODED folder.";
const std::string Question = " Start again ? ";

// 1920 by 1080: height 326, no warning rows.
const std::vector<std::string> NoWarningScreen = {
    "", Title, "", " Original image width ? 1920", " Original image height ? 1080", "",
    " Resize image to width 145 , height 326 ", "", Mirror, "", Rename, "", "", Question, ""};

struct Outcome {
  int status;
  ConsoleScreen screen;
};

// Types `keys` ahead, then each of `later` when the program waits; runs to the end.
Outcome RunWith(const std::string& keys, std::vector<std::string> later = {}) {
  ScriptedTerminal terminal;
  terminal.Type(keys);
  for (std::string& chunk : later) terminal.TypeLater(std::move(chunk));
  const int status = RunCalculator(terminal);
  EXPECT_TRUE(terminal.Ended());
  return {status, terminal.Shown()};
}

void ExpectScreen(const Outcome& run, std::vector<std::string> rows, int cursorRow, int cursorColumn) {
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(RowsOf(run.screen), PaddedRows(std::move(rows)));
  EXPECT_EQ(run.screen.cursorRow, cursorRow);
  EXPECT_EQ(run.screen.cursorColumn, cursorColumn);
  EXPECT_TRUE(run.screen.cursorVisible) << "the cursor is given back at every ending";
}

TEST(Dialogue, SixFortyByFourEightyGivesTheSeventeenRows) {
  ExpectScreen(RunWith("640\r480\r", {"n"}),
               {"", Title, "", " Original image width ? 640", " Original image height ? 480", "",
                Warning, "", " Resize image to width 145 , height 434 ", "", Mirror, "", Rename, "",
                "", Question, ""},
               17, 1);
}

TEST(Dialogue, NoWarningPutsEverythingTwoRowsHigher) {
  ExpectScreen(RunWith("1920\r1080\r", {"n"}),
               NoWarningScreen, 15, 1);
}

TEST(Dialogue, NegativeHeightTakesTheSignPosition) {
  const Outcome run = RunWith("-640\r480\r", {"n"});
  EXPECT_EQ(RowsOf(run.screen)[6].substr(0, 40), " Resize image to width 145 , height-435 ");
}

// A fault in the first cycle: the report follows the unfinished result line; nothing after it.
TEST(Dialogue, ArithmeticFaultsAreReportedAtTheFirstNumber) {
  struct Case {
    const char* keys;
    const char* width;
    const char* height;
    const char* report;
  };
  const Case cases[] = {
      {"100\r0\r", "100", "0", "Error 11 at pgm-ctr: 460"},    // division by zero
      {"0\r100\r", "0", "100", "Error 11 at pgm-ctr: 460"},    // quarter aspect zero
      {"0\r0\r", "0", "0", "Error 11 at pgm-ctr: 460"},        // zero by zero
      {"1E39\r480\r", "1E39", "480", "Error 6 at pgm-ctr: 460"},  // entry beyond a Single
      {"1E39\r0\r", "1E39", "0", "Error 6 at pgm-ctr: 460"},   // the first fault wins
      {"1E30\r1E-30\r", "1E30", "1E-30", "Error 6 at pgm-ctr: 460"},  // aspect overflows
      {"1E38\r.1\r", "1E38", ".1", "Error 6 at pgm-ctr: 460"},
      {"1\r1E37\r", "1", "1E37", "Error 6 at pgm-ctr: 460"},   // target height overflows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string report = c.report;
    ExpectScreen(RunWith(c.keys),
                 {"", Title, "", std::string(" Original image width ? ") + c.width,
                  std::string(" Original image height ? ") + c.height, "",
                  " Resize image to width", report},
                 8, static_cast<int>(report.size()) + 1);
  }
}

// After a fault the cycle works on the values the previous cycle left, so the warning rows
// come back exactly when the previous cycle had them.
TEST(Dialogue, ZeroHeightAfterAWarningCycleRepeatsTheWarning) {
  ExpectScreen(RunWith("640\r480\ry640\r0\r"),
               {"", Title, "", " Original image width ? 640", " Original image height ? 0", "",
                Warning, "", " Resize image to width", "Error 11 at pgm-ctr: 460"},
               10, 25);
}

TEST(Dialogue, CapitalYStartsAgainWithTheTitleOnRowTwo) {
  ExpectScreen(RunWith("640\r480\rY1920\r1080\r", {"N"}),
               NoWarningScreen, 15, 1);
}

// Keys that are no answer change nothing; "n" ends without writing anything more.
TEST(Dialogue, AnswerWaitPassesOverOtherKeys) {
  ScriptedTerminal terminal;
  terminal.Type("640\r480\r");
  terminal.TypeLater("x\x1b[A\x1bOP");
  terminal.TypeLater("n");
  EXPECT_EQ(RunCalculator(terminal), 0);
  const Outcome before = RunWith("640\r480\r", {"n"});
  EXPECT_EQ(RowsOf(terminal.Shown()), RowsOf(before.screen));
  EXPECT_EQ(terminal.Shown().cursorRow, 17);
  EXPECT_EQ(terminal.Shown().cursorColumn, 1);
}

// A break request during the answer wait ends the program at the next key, even a "y".
TEST(Dialogue, BreakAtTheQuestionEndsAtTheNextKey) {
  ScriptedTerminal terminal;
  terminal.Type("640\r480\r");
  terminal.InterruptLater();
  terminal.TypeLater("y");
  EXPECT_EQ(RunCalculator(terminal), 0);
  EXPECT_EQ(RowsOf(terminal.Shown())[15].substr(0, 15), Question) << "no new cycle began";
}

// Ctrl+\ during the entry ends the program at once: what was echoed stays, the keys still
// waiting (the "0" typed just before the break among them) are dropped with the line.
TEST(Dialogue, BreakKeyDuringEntryEndsAtOnce) {
  const Outcome run = RunWith("64", {std::string("0\x1c") + "\r480\r"});
  ExpectScreen(run, {"", Title, "", " Original image width ? 64"}, 4, 27);
}

}  // namespace
}  // namespace brindlex::testing
