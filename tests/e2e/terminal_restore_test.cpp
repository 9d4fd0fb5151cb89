// Every ending gives the terminal back exactly as it was found: its settings (stty -g), auto-wrap
// on, the cursor shown, no alternate screen, the screen and the cursor where the program left
// them. The program draws on the terminal itself, never on standard output, and without a
// terminal it says so and fails.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/process_probe.h"
#include "support/pane/run_process.h"
#include "support/pane/tmux_session.h"

namespace brindlex::testing {
namespace {

const std::string Calculator = BRINDLEX_CALC_PATH;
const std::string RenderDriver = std::string(BRINDLEX_TOOLS_DIR) + "/render_driver";
const std::string JobShell = std::string(BRINDLEX_TOOLS_DIR) + "/job_shell";

// The terminal's flags as `stty -a` names them, read from outside the pane.
std::string FlagsOf(const TmuxSession& session) {
  return RunProcess({"stty", "-F", session.PaneTty(), "-a"}).output;
}

bool HasFlag(const std::string& flags, const std::string& flag) {
  std::istringstream words(flags);
  for (std::string word; words >> word;) {
    if (word == flag) return true;
  }
  return false;
}

TEST(TerminalRestoreTest, RawWhileRunningAndGivenBackAtTheEnd) {
  TmuxSession session({Calculator});
  ASSERT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
  const std::string running = FlagsOf(session);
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

struct EndingCase {
  const char* name;
  int signal;
};

void PrintTo(const EndingCase& ending, std::ostream* out) {
  *out << ending.name;
}

class SignalEndingTest : public ::testing::TestWithParam<EndingCase> {};

// Ended by a signal in the middle of its run, the program gives the terminal back and dies by
// that same signal; the screen keeps what it showed and the cursor stays where it was.
TEST_P(SignalEndingTest, GivesTheTerminalBackAndDiesByTheSignal) {
  const EndingCase& ending = GetParam();
  TmuxSession session({RenderDriver, "{folder}", "11", "3"});
  ExpectedScreen model = ReadDriverScreen(session, 1);
  ASSERT_EQ(AwaitShown(session, model), "");
  session.SendText("n");
  model = ReadDriverScreen(session, 2);
  ASSERT_EQ(AwaitShown(session, model), "");

  ASSERT_EQ(kill(session.ProgramPid(), ending.signal), 0);
  ASSERT_EQ(EndMismatch(session, 128 + ending.signal), "");
  EXPECT_EQ(Mismatch(session, Ended(model)), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndingTest,
                         ::testing::Values(EndingCase{"Term", SIGTERM},
                                           EndingCase{"Hangup", SIGHUP},
                                           EndingCase{"Quit", SIGQUIT}, EndingCase{"Segv", SIGSEGV},
                                           EndingCase{"Bus", SIGBUS}, EndingCase{"Fpe", SIGFPE},
                                           EndingCase{"Ill", SIGILL}, EndingCase{"Abort", SIGABRT}),
                         [](const ::testing::TestParamInfo<EndingCase>& info) {
                           return std::string(info.param.name);
                         });

// A resize (read once, never followed) and a continue without a stop change nothing.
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

// SIGINT is the break request: while a number is typed, the program ends at once, with status 0
// and no message, the line typed so far left on the screen.
TEST(InterruptTest, EndsTheEntryAtOnce) {
  TmuxSession session({Calculator});
  ASSERT_TRUE(session.WaitForText(WidthRow));
  session.SendText("64");
  ASSERT_TRUE(session.WaitForText(WidthRow + " 64"));
  ASSERT_EQ(kill(session.ProgramPid(), SIGINT), 0);
  ASSERT_EQ(EndMismatch(session, 0), "");
  EXPECT_EQ(session.Rows()[3], WidthRow + " 64");
  EXPECT_EQ(session.Rows()[4], "");
}

// Stopped (as by Ctrl+Z in a shell, here a minimal job-control shell), the program gives the
// terminal back; continued, it is in raw mode again and repaints what the shell drew over,
// at once, and goes on where it was.
TEST(StopAndContinueTest, GivesBackWhileStoppedAndRepaintsWhenContinued) {
  TmuxSession session({JobShell, "{folder}", RenderDriver, "{folder}", "12", "3"});
  ExpectedScreen model = ReadDriverScreen(session, 1);
  ASSERT_EQ(AwaitShown(session, model), "");
  ASSERT_TRUE(session.WaitForFile("job-pid"));
  const int job = std::stoi(session.ReadFile("job-pid"));
  const std::string before = session.SettingsBefore();

  for (int stop = 1; stop <= 2; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    ASSERT_EQ(kill(job, SIGTSTP), 0);
    const std::string stopped = "stopped-" + std::to_string(stop);
    ASSERT_TRUE(session.WaitForFile(stopped));
    EXPECT_EQ(session.ReadFile(stopped), before + "\n");
    const PaneModes modes = session.Modes();
    EXPECT_TRUE(modes.cursorVisible);
    EXPECT_TRUE(modes.autoWrap);

    // The job shell draws over the screen, then continues the job.
    std::ofstream(session.PathOf("continue-" + std::to_string(stop))).put('\n');
    EXPECT_EQ(AwaitShown(session, model), "");
    EXPECT_TRUE(HasFlag(FlagsOf(session), "-icanon"));

    session.SendText("n");
    model = ReadDriverScreen(session, stop + 1);
    ASSERT_EQ(AwaitShown(session, model), "");
  }
  session.SendText("n");
  EXPECT_EQ(EndMismatch(session, 0), "");
}

// A terminal that goes away while the program waits (here with SIGHUP ignored, so that only the
// terminal itself can tell): the program ends, as by a hang-up, and writes nothing anywhere.
TEST(HangUpTest, EndsWhenTheTerminalGoesAway) {
  TmuxSession session(
      {"sh", "-c", "trap '' HUP; exec \"$0\" {folder} 13 3 2>{folder}/errors", RenderDriver});
  ASSERT_EQ(AwaitShown(session, ReadDriverScreen(session, 1)), "");
  const int pid = session.ProgramPid();
  session.CloseTerminal();
  EXPECT_TRUE(AwaitProcessGone(pid));
  EXPECT_EQ(session.ReadFile("errors"), "");
}

}  // namespace
}  // namespace brindlex::testing
