// The calculator end to end in a real terminal: the screens of the dialogue cell for cell, the
// cursor, the answers, the error report, type-ahead and the break key, read back from a tmux
// pane of 80 by 25.

#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_programs.h"
#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/tmux_session.h"
#include "support/system/process_probe.h"

namespace brindlex::testing {
namespace {

// Waits for the end and checks that it was the program's own, with status 0.
void ExpectEndedWithZero(const TmuxSession& session, int pid) {
  EXPECT_EQ(EndMismatch(session, 0), "");
  EXPECT_TRUE(ProcessGone(pid));
}

// One cycle with its cursor at every step, the passed-over keys of the answer wait, a second
// cycle without the warning after "Y", and the end on "N".
TEST(DialogueFlowTest, TwoCyclesCellForCellAndTheEnd) {
  TmuxSession session({Calculator});
  ASSERT_EQ(AwaitShown(session, AtWidthPrompt()), "");
  session.SendText("640");
  ASSERT_EQ(AwaitShown(session, AtWidthPrompt("640")), "");
  session.SendText("\r");
  ASSERT_EQ(AwaitShown(session, AtHeightPrompt("640")), "");
  session.SendText("480\r");
  ASSERT_EQ(AwaitShown(session, ResultOf640By480()), "");

  // "x", Up, F1 and Enter are passed over; "Y" starts again.
  session.SendBytes("x\x1b[A\x1bOP\rY");
  ASSERT_EQ(AwaitShown(session, AtWidthPrompt()), "");
  session.SendText("1920\r1080\r");
  const ExpectedScreen second = ResultOf1920By1080();
  ASSERT_EQ(AwaitShown(session, second), "");

  const int pid = session.ProgramPid();
  session.SendText("N");
  ExpectEndedWithZero(session, pid);
  // Nothing more is written; the cursor is shown where the program left it.
  EXPECT_EQ(Mismatch(session, Ended(second)), "");
}

struct FaultCase {
  const char* name;
  const char* width;
  const char* height;
  const char* report;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
  *out << fault.width << " by " << fault.height;
}

class ErrorReportTest : public ::testing::TestWithParam<FaultCase> {};

// A fault in the computation stops the result line after its first text; the report stands on
// the next row with the cursor right after it, and the program ends with status 0.
TEST_P(ErrorReportTest, ReportFollowsTheUnfinishedResultLine) {
  const FaultCase& fault = GetParam();
  TmuxSession session({Calculator});
  ASSERT_EQ(AwaitShown(session, AtWidthPrompt()), "");
  const int pid = session.ProgramPid();
  session.SendText(std::string(fault.width) + "\r" + fault.height + "\r");
  ExpectEndedWithZero(session, pid);
  EXPECT_EQ(Mismatch(session, FaultReportOf(fault.width, fault.height, fault.report)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ErrorReportTest,
    ::testing::Values(FaultCase{"ZeroHeight", "100", "0", "Error 11 at pgm-ctr: 460"},
                      FaultCase{"WidthBeyondSingle", "1E39", "480", "Error 6 at pgm-ctr: 460"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Keys sent the moment the program is started, before its first prompt can have appeared,
// are taken in order: the width first, then the height, Enter included.
TEST(TypeAheadTest, KeysSentRightAfterTheStartAreTakenInOrder) {
  TmuxSession session({Calculator});
  session.SendText("640\r480\r");
  EXPECT_EQ(AwaitShown(session, ResultOf640By480()), "");
}

// Keys typed while the terminal is still in the shell's ordinary (cooked) mode, before the
// program has taken it over: the terminal has turned each Enter into a line feed by then, and
// has echoed the keys. They still answer the prompts, Enter included.
TEST(TypeAheadTest, KeysTypedInTheShellsModeBeforeTheStartAnswerThePrompts) {
  TmuxSession session(HeldBackStart("", Calculator));
  ASSERT_EQ(TypeBeforeTheStart(session, "640\r480\r"), "");
  EXPECT_EQ(AwaitShown(session, ResultOf640By480()), "");
}

// "y" typed while the rest of the cycle is still being written restarts as soon as the answer
// wait begins.
TEST(TypeAheadTest, AnswerTypedWithTheHeightRestarts) {
  TmuxSession session({Calculator});
  ASSERT_EQ(AwaitShown(session, AtWidthPrompt()), "");
  session.SendText("640\r");
  ASSERT_TRUE(session.WaitForText(HeightRow)) << session.Screen();
  session.SendText("480\ry");
  EXPECT_EQ(AwaitShown(session, AtWidthPrompt()), "");
}

// Ctrl+\ is the break key: during the entry the program ends at once, with status 0, and what
// was typed stays on the screen, the cursor after it.
TEST(BreakKeyTest, DuringTheEntryEndsAtOnce) {
  TmuxSession session({Calculator});
  ASSERT_EQ(AwaitShown(session, AtWidthPrompt()), "");
  session.SendText("12");
  ASSERT_EQ(AwaitShown(session, AtWidthPrompt("12")), "");
  const int pid = session.ProgramPid();
  session.SendBytes("\x1c");
  ExpectEndedWithZero(session, pid);
  EXPECT_EQ(Mismatch(session, AtWidthPrompt("12")), "");
}

// At the question the break waits for the next key, which it swallows: even "y" ends the
// program, and no new cycle begins.
TEST(BreakKeyTest, AtTheQuestionTheNextKeyEndsTheProgram) {
  TmuxSession session({Calculator});
  ASSERT_EQ(AwaitShown(session, AtWidthPrompt()), "");
  session.SendText("640\r480\r");
  ASSERT_EQ(AwaitShown(session, ResultOf640By480()), "");
  const int pid = session.ProgramPid();
  session.SendBytes("\x1c");
  session.SendText("y");
  ExpectEndedWithZero(session, pid);
  EXPECT_EQ(Mismatch(session, Ended(ResultOf640By480())), "");
}

}  // namespace
}  // namespace brindlex::testing
