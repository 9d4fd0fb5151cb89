// The console's output operations with their check points, and the run-time error report.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/doubles/screen_text.h"
#include "support/doubles/scripted_console.h"

namespace brindlex::testing {
namespace {

// The second argument never shows here; it is the position an error report would name. The text
// takes 22 columns, " 145 " five, ", height" eight and " 434 " five: 40 in all, which leaves the
// cursor at column 41.
TEST(ConsoleTest, ResultLineNumbersCarryTheirSpaces) {
  ScriptedConsole run;
  Console& console = run.console;
  console.WriteText(" Resize image to width");
  console.WriteNumber(145, 460);
  console.WriteText(", height");
  console.WriteNumber(434, 478);
  EXPECT_EQ(RowsOf(console.Screen())[0].substr(0, 40), " Resize image to width 145 , height 434 ");
  EXPECT_EQ(console.Screen().cursorColumn, 41);
}

// A number that does not fit into the rest of the row starts the next one.
TEST(ConsoleTest, NumbersObeyTheLineFitRule) {
  ScriptedConsole run;
  Console& console = run.console;
  // The dots leave fewer than the five columns that " 145 " needs, so the number moves whole to
  // row 2, its leading space included, and the cursor stops at column 6.
  console.PlaceText(std::string(77, '.'));
  console.WriteNumber(145, 460);
  EXPECT_EQ(console.Screen().cursorRow, 2);
  EXPECT_EQ(console.Screen().cursorColumn, 6);
  EXPECT_EQ(RowsOf(console.Screen())[1].substr(0, 5), " 145 ");
}

// The fault is recorded first and surfaces only at the next number, whose 460 becomes the position
// in the report. The unfinished text keeps row 1, and the 24 characters of the report leave the
// cursor at column 25.
TEST(ConsoleTest, PendingFaultIsReportedBeforeTheNumber) {
  ScriptedConsole run;
  Console& console = run.console;
  console.WriteText(" Resize image to width");
  console.RecordFault(DivisionByZeroError);
  EXPECT_EQ(run.Ending([&] { console.WriteNumber(145, 460); }), 0);
  EXPECT_EQ(run.ShownRow(1), PaddedRows({" Resize image to width"})[0]);
  EXPECT_EQ(run.ShownRow(2), PaddedRows({"Error 11 at pgm-ctr: 460"})[0]);
  EXPECT_EQ(run.terminal.Shown().cursorRow, 2);
  EXPECT_EQ(run.terminal.Shown().cursorColumn, 25);
  EXPECT_TRUE(run.terminal.Shown().cursorVisible);
  EXPECT_EQ(console.PendingFault(), 0) << "the report takes the fault";
}

TEST(ConsoleTest, ValueWithoutATextIsErrorSix) {
  for (const Single x :
       {std::numeric_limits<Single>::infinity(), -std::numeric_limits<Single>::infinity(),
        std::numeric_limits<Single>::quiet_NaN()}) {
    // Each value needs its own console, because the failed write ends the program.
    ScriptedConsole run;
    run.console.WriteText("x");
    EXPECT_EQ(run.Ending([&] { run.console.WriteNumber(x, 460); }), 0);
    EXPECT_EQ(run.ShownRow(1), PaddedRows({"x"})[0]) << "nothing of the number is written";
    EXPECT_EQ(run.ShownRow(2), PaddedRows({"Error 6 at pgm-ctr: 460"})[0]);
  }
}

// The recorded overflow, error 6, wins over the 5 passed in. Position 0 drops the whole " at
// pgm-ctr:" part, so seven characters leave the cursor at column 8. The report stands on row 2
// even though row 1 is empty.
TEST(ConsoleTest, ReportNamesThePendingFaultAndLeavesOutAZeroPosition) {
  ScriptedConsole run;
  run.console.RecordFault(OverflowError);
  EXPECT_EQ(run.Ending([&] { run.console.RunTimeError(5, 0); }), 0);
  EXPECT_EQ(run.ShownRow(2), PaddedRows({"Error 6"})[0]);
  EXPECT_EQ(run.terminal.Shown().cursorColumn, 8);
}

// The report on the bottom row scrolls like any line.
TEST(ConsoleTest, ReportOnTheBottomRowScrolls) {
  ScriptedConsole run;
  // 24 line ends bring the cursor from row 1 to row 25.
  for (int row = 1; row < 25; ++row) run.console.EndLine();
  run.console.PlaceText("last");
  EXPECT_EQ(run.Ending([&] { run.console.RunTimeError(11, 460); }), 0);
  EXPECT_EQ(run.ShownRow(24), PaddedRows({"last"})[0]);
  EXPECT_EQ(run.ShownRow(25), PaddedRows({"Error 11 at pgm-ctr: 460"})[0]);
}

// With a break request pending, the output operations write nothing and end the program.
TEST(ConsoleTest, BreakCheckPointsWriteNothing) {
  struct Case {
    const char* name;
    void (*operation)(Console&);
  };
  const Case cases[] = {
      {"WriteText", [](Console& console) { console.WriteText("hello"); }},
      {"WriteNumber", [](Console& console) { console.WriteNumber(145, 460); }},
      {"WriteNumber with a fault pending",
       [](Console& console) {
         // The break goes before the fault: no error report may appear either.
         console.RecordFault(DivisionByZeroError);
         console.WriteNumber(145, 460);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole run;
    // Placed before the interrupt, as the mark that must remain alone on the screen.
    run.console.PlaceText("ab");
    run.terminal.Interrupt();
    EXPECT_EQ(run.Ending([&] { c.operation(run.console); }), 0);
    EXPECT_EQ(RowsOf(run.terminal.Shown()), PaddedRows({"ab"}));
  }
}

// Ctrl+\ typed while the program was writing is seen by the next output operation.
TEST(ConsoleTest, BreakKeyTypedDuringOutputIsSeenAtTheNextWrite) {
  ScriptedConsole run;
  run.console.WriteText("one");
  run.terminal.Type("\x1c");
  EXPECT_EQ(run.Ending([&] { run.console.WriteText("two"); }), 0);
  EXPECT_EQ(RowsOf(run.terminal.Shown()), PaddedRows({"one"}));
}

// The break is still there for the next check point.
TEST(ConsoleTest, PlacingAndEndingLinesDoNotLookForABreak) {
  // The first three calls run outside Ending, so a break check in one of them would throw out of
  // the test and fail it.
  ScriptedConsole run;
  run.terminal.Interrupt();
  run.console.PlaceText("ab");
  run.console.EndLine();
  run.console.ClearScreen();
  EXPECT_EQ(run.Ending([&] { run.console.CheckBreak(); }), 0);
}

}  // namespace
}  // namespace brindlex::testing
