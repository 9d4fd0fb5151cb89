// The console's output operations with their check points, and the run-time error report.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "console/keyboard.h"
#include "console/output.h"
#include "console/session.h"
#include "support/doubles/screen_text.h"
#include "support/doubles/scripted_terminal.h"

namespace brindlex::testing {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { StartConsoleServices(terminal_); }

  // Runs `operation`, which must end the program; returns the exit status.
  template <typename Operation>
  int Ending(Operation operation) {
    try {
      operation();
    } catch (const ProgramEnded& ended) {
      return ended.status;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
  }
  std::string Row(int row) const { return RowsOf(terminal_.Shown())[row - 1]; }

  ScriptedTerminal terminal_;
};

TEST_F(ConsoleTest, ResultLineNumbersCarryTheirSpaces) {
  WriteText(" Resize image to width");
  WriteNumber(145, 460);
  WriteText(", height");
  WriteNumber(434, 478);
  EXPECT_EQ(RowsOf(Screen())[0].substr(0, 40), " Resize image to width 145 , height 434 ");
  EXPECT_EQ(Screen().cursorColumn, 41);
}

// A number that does not fit into the rest of the row starts the next one.
TEST_F(ConsoleTest, NumbersObeyTheLineFitRule) {
  PlaceText(Screen(), std::string(77, '.'));
  WriteNumber(145, 460);
  EXPECT_EQ(Screen().cursorRow, 2);
  EXPECT_EQ(Screen().cursorColumn, 6);
  EXPECT_EQ(RowsOf(Screen())[1].substr(0, 5), " 145 ");
}

TEST_F(ConsoleTest, PendingFaultIsReportedBeforeTheNumber) {
  WriteText(" Resize image to width");
  RecordFault(DivisionByZeroError);
  EXPECT_EQ(Ending([] { WriteNumber(145, 460); }), 0);
  EXPECT_EQ(Row(1), PaddedRows({" Resize image to width"})[0]);
  EXPECT_EQ(Row(2), PaddedRows({"Error 11 at pgm-ctr: 460"})[0]);
  EXPECT_EQ(terminal_.Shown().cursorRow, 2);
  EXPECT_EQ(terminal_.Shown().cursorColumn, 25);
  EXPECT_TRUE(terminal_.Shown().cursorVisible);
  EXPECT_EQ(PendingFault(), 0) << "the report takes the fault";
}

TEST_F(ConsoleTest, ValueWithoutATextIsErrorSix) {
  for (const Single x :
       {std::numeric_limits<Single>::infinity(), -std::numeric_limits<Single>::infinity(),
        std::numeric_limits<Single>::quiet_NaN()}) {
    SetUp();
    WriteText("x");
    EXPECT_EQ(Ending([x] { WriteNumber(x, 460); }), 0);
    EXPECT_EQ(Row(1), PaddedRows({"x"})[0]) << "nothing of the number is written";
    EXPECT_EQ(Row(2), PaddedRows({"Error 6 at pgm-ctr: 460"})[0]);
  }
}

TEST_F(ConsoleTest, ReportNamesThePendingFaultAndLeavesOutAZeroPosition) {
  RecordFault(OverflowError);
  EXPECT_EQ(Ending([] { RunTimeError(5, 0); }), 0);
  EXPECT_EQ(Row(2), PaddedRows({"Error 6"})[0]);
  EXPECT_EQ(terminal_.Shown().cursorColumn, 8);
}

// The report on the bottom row scrolls like any line.
TEST_F(ConsoleTest, ReportOnTheBottomRowScrolls) {
  for (int row = 1; row < 25; ++row) EndLine(Screen());
  PlaceText(Screen(), "last");
  EXPECT_EQ(Ending([] { RunTimeError(11, 460); }), 0);
  EXPECT_EQ(Row(24), PaddedRows({"last"})[0]);
  EXPECT_EQ(Row(25), PaddedRows({"Error 11 at pgm-ctr: 460"})[0]);
}

// With a break request pending, the output operations write nothing and end the program.
TEST_F(ConsoleTest, BreakCheckPointsWriteNothing) {
  struct Case {
    const char* name;
    void (*operation)();
  };
  const Case cases[] = {
      {"WriteText", [] { WriteText("hello"); }},
      {"WriteNumber", [] { WriteNumber(145, 460); }},
      {"WriteNumber with a fault pending",
       [] {
         RecordFault(DivisionByZeroError);
         WriteNumber(145, 460);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PlaceText(Screen(), "ab");
    terminal_.Interrupt();
    EXPECT_EQ(Ending(c.operation), 0);
    EXPECT_EQ(RowsOf(terminal_.Shown()), PaddedRows({"ab"}));
  }
}

// Ctrl+\ typed while the program was writing is seen by the next output operation.
TEST_F(ConsoleTest, BreakKeyTypedDuringOutputIsSeenAtTheNextWrite) {
  WriteText("one");
  terminal_.Type("\x1c");
  EXPECT_EQ(Ending([] { WriteText("two"); }), 0);
  EXPECT_EQ(RowsOf(terminal_.Shown()), PaddedRows({"one"}));
}

// The break is still there for the next check point.
TEST_F(ConsoleTest, PlacingAndEndingLinesDoNotLookForABreak) {
  terminal_.Interrupt();
  PlaceText(Screen(), "ab");
  EndLine(Screen());
  ClearScreen(Screen());
  EXPECT_EQ(Ending([] { CheckBreak(); }), 0);
}

// A start after a whole dialogue has run leaves nothing of it: the session equals a fresh one,
// field by field (a field added to the session is compared too), and no break is pending.
TEST(ConsoleSessionTest, AStartAfterARunEqualsAFreshSession) {
  ScriptedTerminal first;
  // One cycle that ends at "n" with keys typed behind it, which stay in the queue.
  first.Type("640\r480\rnxyz");
  EXPECT_EQ(RunCalculator(first), 0);
  RecordFault(DivisionByZeroError);
  consoleSession.breakRequested = true;
  const ConsoleSession fresh;
  ASSERT_FALSE(consoleSession.keyQueue.Empty());
  ASSERT_NE(consoleSession.entryLine, fresh.entryLine);
  ASSERT_NE(consoleSession.pendingFault, fresh.pendingFault);

  ScriptedTerminal second(40, 10);
  StartConsole(second);
  ConsoleSession expected;
  expected.terminal = &second;
  expected.screen = MakeScreen(40, 10);
  EXPECT_TRUE(consoleSession == expected);
}

}  // namespace
}  // namespace brindlex::testing
