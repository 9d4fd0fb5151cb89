// How the calculator ends from outside its dialogue, in a real terminal: by the ending signals,
// by a crash signal, by SIGINT as the break request, stopped and continued, resized, and with
// its terminal gone. Every ending gives the terminal back exactly as it was found, and the
// process is gone afterwards.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/process_probe.h"
#include "support/pane/signal_defaults.h"
#include "support/pane/tmux_session.h"

namespace brindlex::testing {
namespace {

const std::string Calculator = BRINDLEX_CALC_PATH;
const std::string JobShell = std::string(BRINDLEX_TOOLS_DIR) + "/job_shell";

// The width prompt with "64" typed.
ExpectedScreen TypingTheWidth() {
  return AtWidthPrompt("64");
}

enum class Phase { Entry, Answer };

std::string NameOf(Phase phase) {
  return phase == Phase::Entry ? "Entry" : "Answer";
}

void PrintTo(Phase phase, std::ostream* out) {
  *out << NameOf(phase);
}

// Brings the program to the phase and returns the screen it then shows.
ExpectedScreen ReachPhase(TmuxSession& session, Phase phase) {
  EXPECT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
  if (phase == Phase::Entry) {
    session.SendText("64");
    EXPECT_EQ(AwaitShown(session, TypingTheWidth()), "");
    return TypingTheWidth();
  }
  session.SendText("640\r480\r");
  EXPECT_EQ(AwaitShown(session, ResultOf640By480()), "");
  return ResultOf640By480();
}

// Every signal whose default action ends a process, but SIGINT, the break request.
std::vector<int> EndingSignals() {
  std::vector<int> signals = SignalsEndingByDefault();
  std::erase(signals, SIGINT);
  return signals;
}

class EndingBySignalTest : public ::testing::TestWithParam<std::tuple<int, Phase>> {};

// Every signal that ends a process by default, sent from outside during the entry and at the
// question: the terminal is given back (its settings exactly as before, the cursor shown,
// auto-wrap on), the screen and the cursor stay where the program left them, and the shell
// sees the signal's status, 128 + n.
TEST_P(EndingBySignalTest, GivesTheTerminalBackAndDiesByTheSignal) {
  const auto& [signal, phase] = GetParam();
  TmuxSession session({Calculator});
  const ExpectedScreen shown = ReachPhase(session, phase);
  ASSERT_FALSE(HasFailure());
  const int pid = session.ProgramPid();

  ASSERT_EQ(kill(pid, signal), 0);
  ASSERT_EQ(EndMismatch(session, 128 + signal), "");
  EXPECT_TRUE(ProcessGone(pid));
  EXPECT_EQ(Mismatch(session, Ended(shown)), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingBySignalTest,
                         ::testing::Combine(::testing::ValuesIn(EndingSignals()),
                                            ::testing::Values(Phase::Entry, Phase::Answer)),
                         [](const auto& info) {
                           return SignalName(std::get<0>(info.param)) + "During" +
                                  NameOf(std::get<1>(info.param));
                         });

// Signals that the program was started with ignored (here by the shell's trap, as nohup does
// for SIGHUP) stay ignored, in the entry and at the question: the program goes on as if none
// had come.
TEST(EndingBySignalTest, SignalsIgnoredAtTheStartStayIgnored) {
  const int ignored[] = {SIGHUP, SIGPIPE, SIGALRM, SIGUSR1, SIGTERM};
  TmuxSession session({"sh", "-c", "trap '' HUP PIPE ALRM USR1 TERM; exec \"$0\"", Calculator});
  ReachPhase(session, Phase::Entry);
  ASSERT_FALSE(HasFailure());
  const int pid = session.ProgramPid();
  for (const int signal : ignored) ASSERT_EQ(kill(pid, signal), 0);
  session.SendText("0\r480\r");
  ASSERT_EQ(AwaitShown(session, ResultOf640By480()), "");
  for (const int signal : ignored) ASSERT_EQ(kill(pid, signal), 0);
  session.SendText("n");
  EXPECT_EQ(EndMismatch(session, 0), "");
}

// SIGINT is the break request (the entry ends at once: terminal_restore_test.cpp). At the
// question it is acted on at the next key, which it swallows: "y" ends the program instead of
// starting again.
TEST(BreakBySignalTest, AtTheQuestionTheNextKeyEndsTheProgram) {
  TmuxSession session({Calculator});
  const ExpectedScreen shown = ReachPhase(session, Phase::Answer);
  ASSERT_FALSE(HasFailure());
  const int pid = session.ProgramPid();
  ASSERT_EQ(kill(pid, SIGINT), 0);
  session.SendText("y");
  ASSERT_EQ(EndMismatch(session, 0), "");
  EXPECT_EQ(Mismatch(session, Ended(shown)), "");
}

// Under the job shell: "64" typed into the width entry, then the program stopped (as by Ctrl+Z)
// and the shell holding the terminal.
void StopDuringTheEntry(TmuxSession& session) {
  ASSERT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
  session.SendText("64");
  ASSERT_EQ(AwaitShown(session, TypingTheWidth()), "");
  ASSERT_TRUE(session.WaitForFile("job-pid"));
  const int job = std::stoi(session.ReadFile("job-pid"));
  ASSERT_EQ(kill(job, SIGTSTP), 0);
  ASSERT_TRUE(session.WaitForFile("stopped-1"));
}

// Once "0", Enter, "480", Enter have been typed: the result of 640 by 480, then "n" ends it.
void ExpectTheCycleEnds(TmuxSession& session) {
  ASSERT_TRUE(session.WaitForText(QuestionRow)) << session.Screen();
  EXPECT_EQ(session.Rows()[8], ResultRow);
  session.SendText("n");
  EXPECT_EQ(EndMismatch(session, 0), "");
}

// Stopped during the entry the program gives the terminal back; continued, it repaints what the
// shell drew over it, and the typing goes on into the same entry.
TEST(JobControlTest, DuringTheEntryRepaintsAndTheEntryGoesOn) {
  TmuxSession session({JobShell, "{folder}", Calculator});
  ASSERT_NO_FATAL_FAILURE(StopDuringTheEntry(session));
  EXPECT_EQ(session.ReadFile("stopped-1"), session.SettingsBefore() + "\n");
  EXPECT_TRUE(session.Modes().cursorVisible);
  std::ofstream(session.PathOf("continue-1")).put('\n');
  // The job shell's "[1]+ Stopped" and "$ fg" are painted over.
  ASSERT_TRUE(session.WaitForFile("continued-1"));
  EXPECT_EQ(AwaitShown(session, TypingTheWidth()), "");

  session.SendText("0\r480\r");
  ExpectTheCycleEnds(session);
}

// Keys typed while the program is stopped (after `fg`, before it runs again) go through the
// shell's settings, which turn each Enter into a line feed; they still end the entries.
TEST(JobControlTest, KeysTypedWhileStoppedReadAsTyped) {
  TmuxSession session({JobShell, "{folder}", Calculator});
  ASSERT_NO_FATAL_FAILURE(StopDuringTheEntry(session));
  session.SendText("0\r480\r");
  std::ofstream(session.PathOf("continue-1")).put('\n');
  ExpectTheCycleEnds(session);
}

struct ResizeCase {
  const char* name;
  int width;
  int height;
};

void PrintTo(const ResizeCase& resize, std::ostream* out) {
  *out << resize.name;
}

class WindowResizeTest : public ::testing::TestWithParam<std::tuple<ResizeCase, Phase>> {};

// The size is read once and kept; a change of the window's size, in the entry or at the
// question, makes the program repaint everything at once. Shrunk (the terminal cuts and moves
// what it showed), a key typed meanwhile, and grown back to its first size, the window shows
// exactly what an undisturbed run shows, every row, every cell's colour and the cursor; and
// the rest of the cycle goes on as in an undisturbed run.
TEST_P(WindowResizeTest, TheScreenIsWholeAgainOnceTheWindowIsBack) {
  const auto& [resize, phase] = GetParam();
  TmuxSession session({Calculator});
  ReachPhase(session, phase);
  ASSERT_FALSE(HasFailure());

  session.Resize(resize.width, resize.height);
  // In the entry the key is the width's last digit; at the question one that answers nothing.
  session.SendText(phase == Phase::Entry ? "0" : "x");
  session.Resize(80, 25);
  ASSERT_EQ(AwaitShown(session, phase == Phase::Entry ? AtWidthPrompt("640") : ResultOf640By480()),
            "");

  if (phase == Phase::Entry) {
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
                                            ::testing::Values(Phase::Entry, Phase::Answer)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "During" +
                                  NameOf(std::get<1>(info.param));
                         });

class TerminalGoneTest : public ::testing::TestWithParam<std::tuple<Phase, bool>> {};

// The terminal goes away (the tmux server, and with it the pane, is killed) while the program
// waits: it ends, as by a hang-up, also when SIGHUP is ignored and only the terminal itself can
// tell. Until then it slept: nothing woke it while nothing happened. How soon it ends and what
// its waits cost are figures of bench/ending_bench.
TEST_P(TerminalGoneTest, EndsAndSleptUntilThen) {
  const auto& [phase, hangUpIgnored] = GetParam();
  TmuxSession session(
      {"sh", "-c", hangUpIgnored ? "trap '' HUP; exec \"$0\"" : "exec \"$0\"", Calculator});
  ReachPhase(session, phase);
  ASSERT_FALSE(HasFailure());
  const int pid = session.ProgramPid();

  ASSERT_TRUE(AwaitAsleep(pid));
  const std::optional<long> wokenBefore = TimesWoken(pid);
  // Long enough for any timer a waiting program might set to come round.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::optional<long> wokenAfter = TimesWoken(pid);
  ASSERT_TRUE(wokenBefore && wokenAfter);
  EXPECT_EQ(*wokenAfter, *wokenBefore) << "woken while it waited";

  session.CloseTerminal();
  EXPECT_TRUE(AwaitProcessGone(pid)) << "still there after the terminal went away";
}

INSTANTIATE_TEST_SUITE_P(Waits, TerminalGoneTest,
                         ::testing::Combine(::testing::Values(Phase::Entry, Phase::Answer),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return "During" + NameOf(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "HangUpIgnored" : "");
                         });

}  // namespace
}  // namespace brindlex::testing
