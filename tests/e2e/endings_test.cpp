// How the calculator ends from outside its dialogue, in a real terminal: by every signal that
// ends a process, by SIGINT as the break request, stopped and continued, resized, and with its
// terminal gone. Every ending gives the terminal back exactly as it was found, and the
// process is gone afterwards.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "e2e/e2e_programs.h"
#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/tmux_session.h"
#include "support/system/poll_until.h"
#include "support/system/process_figures.h"
#include "support/system/process_probe.h"
#include "support/system/pseudo_terminal.h"
#include "support/system/signal_defaults.h"

namespace brindlex::testing {
namespace {

// The width prompt with "64" typed.
ExpectedScreen TypingTheWidth() {
  return AtWidthPrompt("64");
}

// Where the program waits when something happens to it from outside.
enum class Where { Entry, Question };

std::string NameOf(Where where) {
  return where == Where::Entry ? "DuringTheEntry" : "AtTheQuestion";
}

// Brings the program to `where` and returns the screen it then shows: "64" typed into the width
// entry, or the result of 640 by 480 and the question.
ExpectedScreen Reach(TmuxSession& session, Where where) {
  EXPECT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
  if (where == Where::Entry) {
    session.SendText("64");
    EXPECT_EQ(AwaitShown(session, TypingTheWidth()), "");
    return TypingTheWidth();
  }
  session.SendText("640\r480\r");
  EXPECT_EQ(AwaitShown(session, ResultOf640By480()), "");
  return ResultOf640By480();
}

// One signal sent from outside while the program waits at `where`, the keys typed after it, and
// the status the shell must then see.
struct SignalEnding {
  std::string name;
  int signal;
  Where where;
  int status;
  const char* keysAfter = "";
};

void PrintTo(const SignalEnding& ending, std::ostream* out) {
  *out << ending.name << NameOf(ending.where);
}

// Every signal whose default action ends a process (the system's own answer, not a list of
// ours, asked once by the build: tests/tools/signal_endings), the crash signals among them, dies
// by its signal (status 128 + n), in the entry and at the question alike. SIGINT is the break
// request: in the entry the program ends at once, with status 0; at the question it is acted on
// at the next key, which it swallows ("y" ends the program instead of starting again).
std::vector<SignalEnding> SignalEndings() {
  std::vector<SignalEnding> endings;
  for (const int signal : SignalsEndingByDefault(SignalEndingsFile)) {
    if (signal == SIGINT) continue;
    for (const Where where : {Where::Entry, Where::Question}) {
      endings.push_back({SignalName(signal), signal, where, 128 + signal});
    }
  }
  endings.push_back({"INT", SIGINT, Where::Entry, 0});
  endings.push_back({"INT", SIGINT, Where::Question, 0, "y"});
  return endings;
}

// The list the build wrote is the system's own answer, whole: read as it stands, not through
// the reader above, which would ask the system itself where the file is no such list.
TEST(SignalEndingsFileTest, HoldsWhatTheSystemSays) {
  std::ifstream in(SignalEndingsFile);
  ASSERT_TRUE(in) << SignalEndingsFile;
  std::vector<int> written;
  for (int signal = 0; in >> signal;) written.push_back(signal);
  EXPECT_TRUE(in.eof()) << "only numbers in " << SignalEndingsFile;
  EXPECT_EQ(written, SignalsEndingByDefault());
}

class SignalEndingTest : public ::testing::TestWithParam<SignalEnding> {};

// However it ends, the terminal is given back, the screen and the cursor stay where the program
// left them (the line typed so far stays too), and the process is gone.
TEST_P(SignalEndingTest, GivesTheTerminalBackAndEndsWithItsStatus) {
  const SignalEnding& ending = GetParam();
  TmuxSession session({Calculator});
  const ExpectedScreen shown = Reach(session, ending.where);
  ASSERT_FALSE(HasFailure());
  const int pid = session.ProgramPid();

  ASSERT_EQ(kill(pid, ending.signal), 0);
  session.SendText(ending.keysAfter);
  ASSERT_EQ(EndMismatch(session, ending.status), "");
  EXPECT_TRUE(ProcessGone(pid));
  EXPECT_EQ(Mismatch(session, Ended(shown)), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndingTest, ::testing::ValuesIn(SignalEndings()),
                         [](const ::testing::TestParamInfo<SignalEnding>& info) {
                           return info.param.name + NameOf(info.param.where);
                         });

// Signals that the program was started with ignored (here by the shell's trap, as nohup does
// for SIGHUP, and as some callers do for SIGPIPE) stay ignored, in the entry and at the
// question: the program goes on as if none had come.
TEST(IgnoredSignalTest, StaysIgnoredInTheEntryAndAtTheQuestion) {
  const int ignored[] = {SIGHUP, SIGPIPE, SIGALRM, SIGUSR1, SIGTERM};
  TmuxSession session({"sh", "-c", "trap '' HUP PIPE ALRM USR1 TERM; exec \"$0\"", Calculator});
  Reach(session, Where::Entry);
  ASSERT_FALSE(HasFailure());
  const int pid = session.ProgramPid();
  for (const int signal : ignored) ASSERT_EQ(kill(pid, signal), 0);
  session.SendText("0\r480\r");
  ASSERT_EQ(AwaitShown(session, ResultOf640By480()), "");
  for (const int signal : ignored) ASSERT_EQ(kill(pid, signal), 0);
  session.SendText("n");
  EXPECT_EQ(EndMismatch(session, 0), "");
}

// Stopped (as by Ctrl+Z in a shell, here a minimal job-control shell) by `signal` and continued,
// `stops` times. With `typedWhileStopped`, keys typed after `fg`, before the program runs again.
// With `background`, the first continue is a shell's bg: the program, continued behind the job in
// front, must not take the terminal, so it stops again with SIGTTOU (as the system stops a
// background job that changes the terminal's settings), and the shell's fg then continues it.
struct StopCase {
  const char* name;
  Where where;
  int stops;
  int signal = SIGTSTP;
  const char* typedWhileStopped = "";
  bool background = false;
};

void PrintTo(const StopCase& stop, std::ostream* out) {
  *out << stop.name;
}

// In the entry and at the question, stopped twice: each time the terminal is given back, and
// continued, the program is in raw mode again and repaints at once what the shell drew over it;
// then it goes on where it was. Keys typed while it is stopped go through the shell's settings,
// which turn each Enter into a line feed; they still end the entries. SIGTTIN and SIGTTOU sent
// from outside stop it in the same way as SIGTSTP, and the shell sees which stopped it.
const StopCase StopCases[] = {
    {"DuringTheEntry", Where::Entry, 2},
    {"AtTheQuestion", Where::Question, 2},
    {"KeysTypedWhileStopped", Where::Entry, 1, SIGTSTP, "0\r480\r"},
    {"TtinDuringTheEntry", Where::Entry, 1, SIGTTIN},
    {"TtinAtTheQuestion", Where::Question, 1, SIGTTIN},
    {"TtouDuringTheEntry", Where::Entry, 1, SIGTTOU},
    {"TtouAtTheQuestion", Where::Question, 1, SIGTTOU},
    {"ContinuedInTheBackground", Where::Entry, 1, SIGTSTP, "", true},
};

class StopAndContinueTest : public ::testing::TestWithParam<StopCase> {};

// Waits for the job shell's record of stop `number` and checks it: stopped by `signal`, the
// terminal in the shell's settings, auto-wrap on and the cursor shown.
void ExpectGivenBackWhileStopped(TmuxSession& session, int number, int signal) {
  const std::string suffix = std::to_string(number);
  ASSERT_TRUE(session.WaitForFile("stopped-" + suffix));
  EXPECT_EQ(session.ReadFile("signal-" + suffix), std::to_string(signal));
  EXPECT_EQ(session.ReadFile("stopped-" + suffix), session.SettingsBefore() + "\n");
  const PaneModes modes = session.Modes();
  EXPECT_TRUE(modes.cursorVisible);
  EXPECT_TRUE(modes.autoWrap);
}

TEST_P(StopAndContinueTest, GivesBackWhileStoppedAndGoesOnWhenContinued) {
  const StopCase& stopCase = GetParam();
  const std::string typed = stopCase.typedWhileStopped;
  TmuxSession session({JobShell, "{folder}", Calculator});
  const ExpectedScreen shown = Reach(session, stopCase.where);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(session.WaitForFile("job-pid"));
  const int job = std::stoi(session.ReadFile("job-pid"));

  for (int stop = 1; stop <= stopCase.stops; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    const std::string number = std::to_string(stop);
    ASSERT_EQ(kill(job, stopCase.signal), 0);
    ExpectGivenBackWhileStopped(session, stop, stopCase.signal);
    ASSERT_FALSE(HasFatalFailure());

    session.SendText(typed);
    if (stopCase.background) {
      std::ofstream(session.PathOf("continue-" + number)) << "bg";
      ExpectGivenBackWhileStopped(session, stop + 1, SIGTTOU);
      ASSERT_FALSE(HasFatalFailure());
      std::ofstream(session.PathOf("continue-" + std::to_string(stop + 1))).put('\n');
      ASSERT_TRUE(session.WaitForFile("continued-" + std::to_string(stop + 1)));
    } else {
      // The job shell's "[1]+ Stopped" and "$ fg" are painted over.
      std::ofstream(session.PathOf("continue-" + number)).put('\n');
      ASSERT_TRUE(session.WaitForFile("continued-" + number));
    }
    if (typed.empty()) {
      EXPECT_EQ(AwaitShown(session, shown), "");
      EXPECT_TRUE(HasFlag(TerminalFlags(session), "-icanon"));
    }
  }

  // The rest of the cycle: the width 640 and the height 480 (unless typed while stopped), then
  // "n" at the question ends it.
  if (stopCase.where == Where::Entry && typed.empty()) session.SendText("0\r480\r");
  ASSERT_TRUE(session.WaitForText(QuestionRow)) << session.Screen();
  EXPECT_EQ(session.Rows()[8], ResultRow);
  session.SendText("n");
  EXPECT_EQ(EndMismatch(session, 0), "");
}

INSTANTIATE_TEST_SUITE_P(JobControl, StopAndContinueTest, ::testing::ValuesIn(StopCases),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                           return std::string(info.param.name);
                         });

// Pairs of SIGTSTP and SIGCONT at each gap; the program gets this long after each pair to
// finish the stop or the continue before its state is read.
constexpr int PairsPerGap = 50;
constexpr std::chrono::milliseconds Settle(20);

void SpinFor(std::chrono::microseconds gap) {
  const auto until = std::chrono::steady_clock::now() + gap;
  while (std::chrono::steady_clock::now() < until) {
  }
}

class StopContinueGapTest : public ::testing::TestWithParam<int> {};

// A stop followed by a continue, as a job-control tool or a supervisor sends them (here the
// job shell leaves the terminal to the job), at any gap, the continue perhaps arriving while the
// program is still giving the terminal back: the program never stays stopped. Once they are
// over, it is in raw mode and its screen whole, and it goes on. A stopped job is seen in /proc
// (state T); a stuck one is continued again, so that every pair of the row is counted.
TEST_P(StopContinueGapTest, NeverLeavesTheProgramStopped) {
  const std::chrono::microseconds gap(GetParam());
  TmuxSession session({JobShell, "--hands-off", "{folder}", Calculator});
  const ExpectedScreen shown = Reach(session, Where::Entry);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(session.WaitForFile("job-pid"));
  const int job = std::stoi(session.ReadFile("job-pid"));

  int stuck = 0;
  for (int pair = 0; pair < PairsPerGap; ++pair) {
    ASSERT_EQ(kill(job, SIGTSTP), 0);
    SpinFor(gap);
    ASSERT_EQ(kill(job, SIGCONT), 0);
    std::this_thread::sleep_for(Settle);
    const std::optional<ProcessStat> stat = ReadStat(job);
    ASSERT_TRUE(stat.has_value()) << "the program ended";
    if (stat->state == "T") {
      ++stuck;
      kill(job, SIGCONT);
      std::this_thread::sleep_for(Settle);
    }
  }
  EXPECT_EQ(stuck, 0) << "of " << PairsPerGap << " pairs " << gap.count() << " us apart";
  EXPECT_EQ(AwaitShown(session, shown), "");
  EXPECT_TRUE(HasFlag(TerminalFlags(session), "-icanon"));
  session.SendText("0\r480\r");
  ASSERT_EQ(AwaitShown(session, ResultOf640By480()), "");
  session.SendText("n");
  EXPECT_EQ(EndMismatch(session, 0), "");
}

INSTANTIATE_TEST_SUITE_P(Gaps, StopContinueGapTest,
                         ::testing::Values(0, 20, 50, 100, 200, 400, 5000),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Microseconds";
                         });

struct ResizeCase {
  const char* name;
  int width;
  int height;
};

void PrintTo(const ResizeCase& resize, std::ostream* out) {
  *out << resize.name;
}

class WindowResizeTest : public ::testing::TestWithParam<std::tuple<ResizeCase, Where>> {};

// The size is read once and kept; a change of the window's size, in the entry or at the
// question, makes the program repaint everything at once. Shrunk (the terminal cuts and moves
// what it showed), a key typed meanwhile, and grown back to its first size, the window shows
// exactly what an undisturbed run shows, every row, every cell's colour and the cursor; and
// the rest of the cycle goes on as in an undisturbed run.
TEST_P(WindowResizeTest, TheScreenIsWholeAgainOnceTheWindowIsBack) {
  const auto& [resize, where] = GetParam();
  TmuxSession session({Calculator});
  Reach(session, where);
  ASSERT_FALSE(HasFailure());

  session.Resize(resize.width, resize.height);
  // In the entry the key is the width's last digit; at the question one that answers nothing.
  session.SendText(where == Where::Entry ? "0" : "x");
  session.Resize(80, 25);
  ASSERT_EQ(AwaitShown(session, where == Where::Entry ? AtWidthPrompt("640") : ResultOf640By480()),
            "");

  if (where == Where::Entry) {
    session.SendText("\r480\r");
    ASSERT_EQ(AwaitShown(session, ResultOf640By480()), "");
  }
  session.SendText("n");
  ASSERT_EQ(EndMismatch(session, 0), "");
  EXPECT_EQ(Mismatch(session, Ended(ResultOf640By480())), "");
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowResizeTest,
                         ::testing::Combine(::testing::Values(ResizeCase{"Smaller", 40, 10},
                                                              ResizeCase{"Narrower", 20, 25},
                                                              ResizeCase{"Shorter", 80, 3},
                                                              ResizeCase{"Larger", 120, 40}),
                                            ::testing::Values(Where::Entry, Where::Question)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  NameOf(std::get<1>(info.param));
                         });

// Something that wakes the waiting program (a signal, a standard input that is always ready)
// and where it waits then. Whatever woke it, it falls asleep again at once and stays so: the
// wake is taken out of the wake pipe, and the wait watches the terminal and that pipe only.
struct WakeCase {
  const char* name;
  const char* start;           // the shell's words before the program, "" for none
  std::optional<Where> where;  // nullopt: at the first prompt
  int signal;                  // 0: none
};

void PrintTo(const WakeCase& wake, std::ostream* out) {
  *out << wake.name;
}

const WakeCase WakeCases[] = {
    {"ResizeDuringTheEntry", "", Where::Entry, SIGWINCH},
    {"ResizeAtTheQuestion", "", Where::Question, SIGWINCH},
    {"ContinueAtTheQuestion", "", Where::Question, SIGCONT},
    // A stop that cannot stop (the pane's process group is orphaned): taken over again at once.
    {"StopThatCannotStop", "", Where::Entry, SIGTSTP},
    {"BreakAtTheQuestion", "", Where::Question, SIGINT},
    {"HarmlessSignal", "", Where::Question, SIGCHLD},
    {"InputFromDevNull", "exec \"$0\" </dev/null", std::nullopt, 0},
    {"InputFromAClosedPipe", "exec \"$0\" < <(:)", std::nullopt, 0},
};

class WakeTest : public ::testing::TestWithParam<WakeCase> {};

// Asleep within a second of the wake, and its processor time then stays the same for a while.
TEST_P(WakeTest, AsleepAgainAtOnce) {
  const WakeCase& wake = GetParam();
  TmuxSession session(*wake.start == '\0'
                          ? std::vector<std::string>{Calculator}
                          : std::vector<std::string>{"bash", "-c", wake.start, Calculator});
  if (wake.where) {
    Reach(session, *wake.where);
  } else {
    EXPECT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
  }
  ASSERT_FALSE(HasFailure());
  const int pid = session.ProgramPid();
  ASSERT_TRUE(AwaitAsleep(pid));
  if (wake.signal != 0) {
    ASSERT_EQ(kill(pid, wake.signal), 0);
  }

  ASSERT_TRUE(AwaitAsleep(pid, std::chrono::seconds(1))) << "not asleep within a second";
  const std::uint64_t before = SampleProcessor(pid).nanoseconds;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::uint64_t after = SampleProcessor(pid).nanoseconds;
  ASSERT_NE(after, 0u) << "gone";
  EXPECT_EQ(after, before) << "ran while it waited";
}

INSTANTIATE_TEST_SUITE_P(Wakes, WakeTest, ::testing::ValuesIn(WakeCases),
                         [](const ::testing::TestParamInfo<WakeCase>& info) {
                           return std::string(info.param.name);
                         });

// A descriptor of the test's own on the terminal side of `pty` (the program's side is not the
// test's to keep open); -1 when it cannot be had.
int OpenTerminalSide(const PseudoTerminal& pty) {
  return open(ptsname(pty.Master()), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

std::optional<termios> TerminalSettings(const PseudoTerminal& pty) {
  const int terminal = OpenTerminalSide(pty);
  if (terminal < 0) return std::nullopt;
  termios settings{};
  const bool read = tcgetattr(terminal, &settings) == 0;
  close(terminal);
  if (!read) return std::nullopt;
  return settings;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// How soon an ending must be over on a terminal that does not read, and how long the test
// waits at most to say how late it was.
constexpr std::chrono::milliseconds PromptEnd(500);
constexpr std::chrono::milliseconds LateEndCap(5000);

// A terminal that does not read (here the master side of a pseudo-terminal that nobody reads),
// and a first frame far larger than its buffer (2048 by 2048 cells on a terminal without
// background-colour erase, so every blank is drawn): the program sleeps in its write. Then the
// terminal's output is suspended as well (as by XOFF), so that not even the few bytes that the
// kernel's spare buffers may still take get through. SIGTERM still ends the program at once,
// by the signal, and the terminal has its settings back; the leave bytes, which find no room,
// are given up after a short wait.
TEST(FullTerminalTest, TermEndsAtOnceAndGivesTheSettingsBack) {
  PseudoTerminal pty(2048, 2048);
  ASSERT_TRUE(pty.Opened());
  termios found{};
  ASSERT_EQ(tcgetattr(pty.Terminal(), &found), 0);
  StartOptions options;
  options.environment = {"TERM=brindlex-undescribed"};  // no description: no bce
  const pid_t pid = StartOnTerminal(pty, {Calculator}, options);
  ASSERT_GT(pid, 0);
  // Raw mode taken, and asleep in the write of the first frame.
  ASSERT_TRUE(PollUntil(ProcessTimeout, [&] {
    const std::optional<termios> now = TerminalSettings(pty);
    return now && (now->c_lflag & ICANON) == 0;
  }));
  ASSERT_TRUE(AwaitAsleep(pid));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(ReadStat(pid).value_or(ProcessStat{}).state, "S");
  const int suspender = OpenTerminalSide(pty);
  ASSERT_GE(suspender, 0);
  ASSERT_EQ(tcflow(suspender, TCOOFF), 0);

  ASSERT_EQ(kill(pid, SIGTERM), 0);
  const auto sent = std::chrono::steady_clock::now();
  int status = 0;
  const bool ended = PollUntil(
      LateEndCap, [&] { return waitpid(pid, &status, WNOHANG) == pid; },
      std::chrono::milliseconds(5));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - sent);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "still there " << LateEndCap.count() << " ms after SIGTERM";
  EXPECT_LE(took, PromptEnd) << "ended " << took.count() << " ms after SIGTERM";
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  const std::optional<termios> after = TerminalSettings(pty);
  ASSERT_TRUE(after.has_value());
  EXPECT_TRUE(SameSettings(*after, found));
  close(suspender);
}

// The terminal goes away while the program waits at `where`; with `hangUpIgnored`, SIGHUP is
// ignored (as under nohup), so that only the terminal itself can tell.
struct HangUpCase {
  Where where;
  bool hangUpIgnored;
};

void PrintTo(const HangUpCase& hangUp, std::ostream* out) {
  *out << NameOf(hangUp.where) << (hangUp.hangUpIgnored ? "HangUpIgnored" : "");
}

const HangUpCase HangUpCases[] = {
    {Where::Entry, false},
    {Where::Entry, true},
    {Where::Question, false},
    {Where::Question, true},
};

// How long the waiting program is watched for wake-ups. The program's only timed wait is the
// key decoder's lone-Esc deadline (40 ms), set only while a partial sequence is held, and none
// is held here: otherwise it waits without a limit. The window catches any timer that fires at
// least once in 1.1 s, a poll loop with a timeout of a second included.
constexpr std::chrono::milliseconds WakeWindow(1100);

class TerminalGoneTest : public ::testing::TestWithParam<HangUpCase> {};

// The terminal goes away (the tmux server, and with it the pane, is killed) while the program
// waits: it ends, as by a hang-up, and writes nothing anywhere. Until then it slept: nothing woke
// it while nothing happened. How soon it ends and what its waits cost are figures of
// bench/ending_bench.
TEST_P(TerminalGoneTest, EndsSilentlyAndSleptUntilThen) {
  const HangUpCase& hangUp = GetParam();
  const std::string start = "exec \"$0\" 2>{folder}/errors";
  TmuxSession session(
      {"sh", "-c", hangUp.hangUpIgnored ? "trap '' HUP; " + start : start, Calculator});
  Reach(session, hangUp.where);
  ASSERT_FALSE(HasFailure());
  const int pid = session.ProgramPid();

  ASSERT_TRUE(AwaitAsleep(pid));
  const std::optional<std::uint64_t> wokenBefore = TimesWoken(pid);
  std::this_thread::sleep_for(WakeWindow);
  const std::optional<std::uint64_t> wokenAfter = TimesWoken(pid);
  ASSERT_TRUE(wokenBefore && wokenAfter);
  EXPECT_EQ(*wokenAfter, *wokenBefore) << "woken while it waited";

  session.CloseTerminal();
  EXPECT_TRUE(AwaitProcessGone(pid)) << "still there after the terminal went away";
  EXPECT_EQ(session.ReadFile("errors"), "");
}

INSTANTIATE_TEST_SUITE_P(Waits, TerminalGoneTest, ::testing::ValuesIn(HangUpCases),
                         [](const ::testing::TestParamInfo<HangUpCase>& info) {
                           return NameOf(info.param.where) +
                                  (info.param.hangUpIgnored ? "HangUpIgnored" : "");
                         });

}  // namespace
}  // namespace brindlex::testing
