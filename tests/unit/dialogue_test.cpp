// The whole calculator run in-process: keys from a script, the screen the program leaves behind.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/doubles/screen_text.h"
#include "support/doubles/scripted_console.h"
#include "support/reference/calculator_screens.h"

namespace brindlex::testing {
namespace {

struct Outcome {
  std::optional<int> status;  // nothing when the program still waits for a key
  ConsoleScreen screen;
};

// Types `keys` ahead, then each of `later` when the program waits; runs to the end.
Outcome RunWith(const std::string& keys, std::vector<std::string> later = {}) {
  ScriptedConsole run;
  run.terminal.Type(keys);
  for (std::string& chunk : later) run.terminal.TypeLater(std::move(chunk));
  const std::optional<int> status = run.RunCalculator();
  EXPECT_TRUE(run.terminal.Ended());
  return {status, run.terminal.Shown()};
}

// The program ended with status 0 and left `expected`, the cursor given back.
void ExpectEndedOn(const Outcome& run, const ExpectedScreen& expected) {
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(RowsOf(run.screen), PaddedRows(expected.rows));
  EXPECT_EQ(run.screen.cursorRow, expected.cursorRow);
  EXPECT_EQ(run.screen.cursorColumn, expected.cursorColumn);
  EXPECT_TRUE(run.screen.cursorVisible) << "the cursor is given back at every ending";
}

TEST(Dialogue, SixFortyByFourEightyGivesTheSeventeenRows) {
  ExpectEndedOn(RunWith("640\r480\r", {"n"}), ResultOf640By480());
}

TEST(Dialogue, NoWarningPutsEverythingTwoRowsHigher) {
  ExpectEndedOn(RunWith("1920\r1080\r", {"n"}), ResultOf1920By1080());
}

TEST(Dialogue, NegativeHeightTakesTheSignPosition) {
  const Outcome run = RunWith("-640\r480\r", {"n"});
  EXPECT_EQ(RowsOf(run.screen)[6].substr(0, 40), std::string(ResultStart) + " 145 , height-435 ");
}

// In a narrow window a text or number that fits a row but not the rest of the current one
// starts on a fresh row whole; only a text longer than a row is cut at the edge.
TEST(Dialogue, ANarrowWindowPutsWhatDoesNotFitOnTheNextRow) {
  struct Case {
    int width;
    std::vector<std::string> resultRows;  // from the row that begins the result line
  };
  const Case cases[] = {
      {30, {" Resize image to width 145", ", height 434"}},
      {35, {" Resize image to width 145 , height", " 434"}},
      {25, {" Resize image to width", " 145 , height 434"}},
      {22, {" Resize image to width", " 145 , height 434"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    ScriptedConsole run(c.width, 25);
    run.terminal.Type("640\r480\r");
    run.terminal.TypeLater("n");
    EXPECT_EQ(run.RunCalculator(), 0);
    const std::vector<std::string> rows = RowsOf(run.terminal.Shown());
    std::size_t first = 0;
    while (first < rows.size() && rows[first].rfind(ResultStart, 0) != 0) ++first;
    ASSERT_LT(first + c.resultRows.size(), rows.size()) << "no result line";
    for (std::size_t i = 0; i < c.resultRows.size(); ++i) {
      std::string expected = c.resultRows[i];
      expected.resize(static_cast<std::size_t>(c.width), ' ');
      EXPECT_EQ(rows[first + i], expected);
    }
  }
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
      {"100\r0\r", "100", "0", "Error 11 at pgm-ctr: 460"},           // division by zero
      {"0\r100\r", "0", "100", "Error 11 at pgm-ctr: 460"},           // quarter aspect zero
      {"0\r0\r", "0", "0", "Error 11 at pgm-ctr: 460"},               // zero by zero
      {"1E39\r480\r", "1E39", "480", "Error 6 at pgm-ctr: 460"},      // entry beyond a Single
      {"1E39\r0\r", "1E39", "0", "Error 6 at pgm-ctr: 460"},          // the first fault wins
      {"1E30\r1E-30\r", "1E30", "1E-30", "Error 6 at pgm-ctr: 460"},  // aspect overflows
      {"1E38\r.1\r", "1E38", ".1", "Error 6 at pgm-ctr: 460"},
      {"1\r1E37\r", "1", "1E37", "Error 6 at pgm-ctr: 460"},  // target height overflows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ExpectEndedOn(RunWith(c.keys), FaultReportOf(c.width, c.height, c.report));
  }
}

// After a fault the cycle works on the values the previous cycle left, so the warning rows
// come back exactly when the previous cycle had them.
TEST(Dialogue, ZeroHeightAfterAWarningCycleRepeatsTheWarning) {
  ExpectedScreen expected = AtHeightPrompt("640", "0");
  AppendRows(expected, {"", WarningText, "", ResultStart, "Error 11 at pgm-ctr: 460"});
  expected.cursorRow = 10;
  expected.cursorColumn = 25;
  ExpectEndedOn(RunWith("640\r480\ry640\r0\r"), expected);
}

TEST(Dialogue, CapitalYStartsAgainWithTheTitleOnRowTwo) {
  ExpectEndedOn(RunWith("640\r480\rY1920\r1080\r", {"N"}), ResultOf1920By1080());
}

// Keys that are no answer change nothing; "n" ends without writing anything more.
TEST(Dialogue, AnswerWaitPassesOverOtherKeys) {
  ScriptedConsole run;
  run.terminal.Type("640\r480\r");
  run.terminal.TypeLater("x\x1b[A\x1bOP");
  run.terminal.TypeLater("n");
  EXPECT_EQ(run.RunCalculator(), 0);
  const Outcome before = RunWith("640\r480\r", {"n"});
  EXPECT_EQ(RowsOf(run.terminal.Shown()), RowsOf(before.screen));
  EXPECT_EQ(run.terminal.Shown().cursorRow, 17);
  EXPECT_EQ(run.terminal.Shown().cursorColumn, 1);
}

// The answer wait takes a key's text as an answer only when it is one of the four letters, the
// same length and the same codes: a key of code 0 and a scan code that equals a letter's code
// is two codes long and no answer, and neither is the empty text of no key.
TEST(Dialogue, AnswerWaitTakesOnlyTheFourLetters) {
  enum class Then { NewCycle, End, PassedOver };
  struct Case {
    const char* name;
    std::string key;
    Then then;
  };
  const Case cases[] = {
      {"y", "y", Then::NewCycle},
      {"Y", "Y", Then::NewCycle},
      {"n", "n", Then::End},
      {"N", "N", Then::End},
      {"no key at all", "", Then::PassedOver},
      {"Alt+2: code 0 and the scan code 0x79, the code of y",
       "\x1b"
       "2",
       Then::PassedOver},
      {"Alt+F7: code 0 and the scan code 0x6E, the code of n", "\x1b[18;3~", Then::PassedOver},
      {"Alt+Y: code 0 and the scan code of the Y key", "\x1by", Then::PassedOver},
      {"a space", " ", Then::PassedOver},
      {"another letter", "x", Then::PassedOver},
      {"Ctrl+Y", "\x19", Then::PassedOver},
  };
  const ExpectedScreen question = ResultOf640By480();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole run;
    run.terminal.Type("640\r480\r" + c.key);
    const std::optional<int> status = run.RunCalculator();
    const ConsoleScreen& shown = run.terminal.Shown();
    switch (c.then) {
      case Then::NewCycle:
        EXPECT_EQ(status, std::nullopt);
        EXPECT_EQ(RowsOf(shown), PaddedRows(AtWidthPrompt().rows));
        break;
      case Then::End:
        EXPECT_EQ(status, 0);
        EXPECT_EQ(RowsOf(shown), PaddedRows(question.rows));
        break;
      case Then::PassedOver:
        EXPECT_EQ(status, std::nullopt);
        EXPECT_EQ(RowsOf(shown), PaddedRows(question.rows));
        EXPECT_EQ(shown.cursorRow, question.cursorRow);
        EXPECT_EQ(shown.cursorColumn, question.cursorColumn);
        break;
    }
  }
}

// A break request during the answer wait ends the program at the next key, even a "y".
TEST(Dialogue, BreakAtTheQuestionEndsAtTheNextKey) {
  ScriptedConsole run;
  run.terminal.Type("640\r480\r");
  run.terminal.InterruptLater();
  run.terminal.TypeLater("y");
  EXPECT_EQ(run.RunCalculator(), 0);
  EXPECT_EQ(run.ShownRow(16).substr(0, 15), QuestionText) << "no new cycle began";
}

// Ctrl+\ during the entry ends the program at once: what was echoed stays, the keys still
// waiting (the "0" typed just before the break among them) are dropped with the line.
TEST(Dialogue, BreakKeyDuringEntryEndsAtOnce) {
  const Outcome run = RunWith("64", {std::string("0\x1c") + "\r480\r"});
  ExpectEndedOn(run, AtWidthPrompt("64"));
}

}  // namespace
}  // namespace brindlex::testing
