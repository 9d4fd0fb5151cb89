// The terminal taken over and given back exactly as it was found: its settings (stty -g),
// auto-wrap on, the cursor shown, no alternate screen, the screen and the cursor where the
// program left them (the endings from outside are in endings_test.cpp). The program draws on the
// terminal itself, never on standard output, and without a terminal it says so and fails.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e/e2e_programs.h"
#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/run_process.h"
#include "support/pane/tmux_session.h"

namespace brindlex::testing {
namespace {

TEST(TerminalRestoreTest, RawWhileRunningAndGivenBackAtTheEnd) {
  TmuxSession session({Calculator});
  ASSERT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
  const std::string running = TerminalFlags(session);
  for (const char* flag : {"-icanon", "-echo", "-isig", "-iexten", "-ixon", "-ixoff", "-icrnl",
                           "-istrip", "-opost", "cs8", "-parenb"}) {
    EXPECT_TRUE(HasFlag(running, flag)) << flag << " missing in\n" << running;
  }
  EXPECT_NE(running.find("min = 1; time = 0;"), std::string::npos) << running;
  session.SendText("640\r480\r");
  ASSERT_TRUE(session.WaitForText(QuestionRow)) << session.Screen();
  session.SendText("n");
  ASSERT_EQ(EndMismatch(session, 0), "");
  // The screen stays; the shell goes on at column 1 below the question.
  EXPECT_EQ(session.Rows()[15], QuestionRow);
  EXPECT_EQ(session.Modes().cursorRow, 17);
  EXPECT_EQ(session.Modes().cursorColumn, 1);
}

TEST(TerminalRestoreTest, RedirectedStandardOutputReceivesNothing) {
  PaneOptions options;
  options.standardOutputFile = "stdout";
  TmuxSession session({Calculator}, options);
  ASSERT_EQ(TypeTheCycle(session), "");
  EXPECT_NE(session.Screen().find(ResultRow), std::string::npos);
  session.SendText("n");
  ASSERT_EQ(EndMismatch(session, 0), "");
  EXPECT_EQ(session.ReadFile("stdout"), "");
}

TEST(TerminalRestoreTest, WithoutTerminalOneLineOnStandardErrorAndStatusOne) {
  ProcessOptions options;
  options.newSession = true;  // no controlling terminal; standard input is /dev/null
  const ProcessResult result = RunProcess({Calculator}, options);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "");
  ASSERT_FALSE(result.errors.empty());
  EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << result.errors;
  EXPECT_NE(result.errors.find("terminal"), std::string::npos) << result.errors;
}

class DescriptorLimitTest : public ::testing::TestWithParam<int> {};

// With almost no descriptors allowed (ulimit -n 4 or 5: the terminal takes the fourth), the
// wake-up pipe cannot be made: the program says so in one line, on a terminal left as it was,
// and fails.
TEST_P(DescriptorLimitTest, SaysThatThePipeFailedAndLeavesTheTerminal) {
#ifdef BRINDLEX_SANITIZED
  // The sanitizers' runtime tests whether memory can be read by writing it to a pipe of its
  // own; without descriptors it takes an object's type information for unreadable and stops the
  // program before its own pipe is tried.
  GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
#endif
  const std::string limit = std::to_string(GetParam());
  PaneOptions options;
  options.width = 120;  // the line whole on one row
  TmuxSession session({"sh", "-c", "ulimit -n " + limit + "; exec \"$0\"", Calculator}, options);
  ASSERT_EQ(EndMismatch(session, 1), "");
  EXPECT_EQ(session.Rows()[0],
            "brindlex-calc: needs a terminal (cannot make the wake-up pipe: Too many open files)");
  EXPECT_EQ(session.Rows()[1], "");
}

INSTANTIATE_TEST_SUITE_P(Limits, DescriptorLimitTest, ::testing::Values(4, 5));

// Keys typed before the program takes the terminal over are its first keys: entering raw mode
// must not flush them.
TEST(TerminalRestoreTest, KeysTypedBeforeTheStartAreKept) {
  TmuxSession session(HeldBackStart("stty raw -echo", Calculator));
  ASSERT_EQ(TypeBeforeTheStart(session, "640\r480\r"), "");
  EXPECT_TRUE(session.WaitForText(ResultRow)) << session.Screen();
}

// A SIGWINCH without a change of size (the size is read once and kept; the screen is only
// repainted) and a continue without a stop change nothing that is shown.
TEST(HarmlessSignalTest, ProgramGoesOnAsBefore) {
  TmuxSession session({RenderDriver, "{folder}", "14", "2"});
  const ExpectedScreen first = ReadDriverScreen(session, 1);
  ASSERT_EQ(AwaitShown(session, first), "");
  const int pid = session.ProgramPid();
  ASSERT_EQ(kill(pid, SIGWINCH), 0);
  ASSERT_EQ(kill(pid, SIGCONT), 0);
  EXPECT_EQ(AwaitShown(session, first), "");
  session.SendText("n");
  EXPECT_EQ(AwaitShown(session, ReadDriverScreen(session, 2)), "");
  session.SendText("n");
  EXPECT_EQ(EndMismatch(session, 0), "");
}

}  // namespace
}  // namespace brindlex::testing
