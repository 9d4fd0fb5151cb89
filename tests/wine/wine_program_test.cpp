// brindlex-calc.exe under wine, in a tmux pane whose terminal wine's console draws on: the
// 640 by 480 cycle cell for cell, the editing keys, both answers, the break through Ctrl+C (the
// console's CTRL_C_EVENT) and error 11. Every ending leaves the terminal's settings as they
// were, the cursor shown and status 0. Its command line without a console: the batch's table
// of lines, and the null device, which is no terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/run_process.h"
#include "support/pane/tmux_session.h"
#include "support/reference/batch_cases.h"

namespace brindlex::testing {
namespace {

// wine starts a program more slowly than the system does, the first time in a prefix most.
constexpr std::chrono::seconds WineTimeout(30);

// Light grey on black reaches the pane as the terminal's default colours from wine's console.
constexpr OutputColours WineColours = OutputColours::DefaultToo;

std::vector<std::string> WineCalculator() {
  return {"env", "WINEDEBUG=-all", "wine", BRINDLEX_WINDOWS_PROGRAM};
}

// The host's path as wine's drive Z: names it.
std::string WindowsPath(const std::string& path) {
  std::string windows = "Z:";
  for (const char c : path) windows += c == '/' ? '\\' : c;
  return windows;
}

std::string Shown(const TmuxSession& session, const ExpectedScreen& model) {
  return AwaitShown(session, model, WineTimeout, WineColours);
}

// Ended with status 0 and the terminal given back. wine's console host, a process of its own,
// puts the terminal's settings back just after the program has ended, so they are read from
// outside until they are back (or the time is up) rather than right after the end.
std::string EndedWithZero(const TmuxSession& session) {
  if (!session.WaitForExit(WineTimeout)) return "still running on\n" + session.Screen();
  const std::optional<int> status = session.ExitStatus();
  if (status != 0) {
    return "status " + (status ? std::to_string(*status) : std::string("unknown")) + "\n";
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    std::string wrong = GivenBackMismatch(session, SettingsNow(session));
    if (wrong.empty() || std::chrono::steady_clock::now() >= deadline) return wrong;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The whole cycle, then "n": every cell of the result screen, its colours and the cursor, and
// after the end the same screen left in place.
TEST(WineProgramTest, SixFortyByFourEightyCycleCellForCellThenNEnds) {
  TmuxSession session(WineCalculator());
  ASSERT_EQ(Shown(session, AtWidthPrompt()), "");
  ASSERT_EQ(TypeTheCycle(session, WineTimeout), "");
  EXPECT_EQ(Shown(session, ResultOf640By480()), "");

  session.SendText("n");
  ASSERT_EQ(EndedWithZero(session), "");
  EXPECT_EQ(Mismatch(session, Ended(ResultOf640By480()), WineColours), "");
}

// Backspace and Left erase one character, Esc the whole line; the numbers typed after them are
// the ones taken. Each key arrives on its own, as typed.
TEST(WineProgramTest, BackspaceLeftAndEscEditTheEntry) {
  TmuxSession session(WineCalculator());
  ASSERT_EQ(Shown(session, AtWidthPrompt()), "");
  session.SendText("6");
  session.SendText("9");
  ASSERT_EQ(Shown(session, AtWidthPrompt("69")), "");
  session.SendBytes("\x7f");
  ASSERT_EQ(Shown(session, AtWidthPrompt("6")), "");
  session.SendText("41");
  ASSERT_EQ(Shown(session, AtWidthPrompt("641")), "");
  session.SendBytes("\x1b[D");  // Left
  ASSERT_EQ(Shown(session, AtWidthPrompt("64")), "");
  session.SendText("0\r");
  ASSERT_TRUE(session.WaitForText(HeightRow, WineTimeout)) << session.Screen();
  session.SendText("123");
  ASSERT_EQ(Shown(session, AtHeightPrompt("640", "123")), "");
  session.SendBytes("\x1b");  // Esc alone, which wine's console gives no character
  ASSERT_EQ(Shown(session, AtHeightPrompt("640")), "");
  session.SendText("480\r");
  EXPECT_EQ(Shown(session, ResultOf640By480()), "");
  session.SendText("n");
  EXPECT_EQ(EndedWithZero(session), "");
}

// "y" begins the next cycle on a cleared screen, which runs to the same result.
TEST(WineProgramTest, YStartsAgain) {
  TmuxSession session(WineCalculator());
  ASSERT_EQ(TypeTheCycle(session, WineTimeout), "");
  session.SendText("y");
  ASSERT_EQ(Shown(session, AtWidthPrompt()), "");
  ASSERT_EQ(TypeTheCycle(session, WineTimeout), "");
  EXPECT_EQ(Shown(session, ResultOf640By480()), "");
  session.SendText("N");
  EXPECT_EQ(EndedWithZero(session), "");
}

// Ctrl+C in the number entry is the console's CTRL_C_EVENT, the break: the program ends at
// once, without a message, with the entry left on the screen.
TEST(WineProgramTest, CtrlCInTheEntryEndsTheProgram) {
  TmuxSession session(WineCalculator());
  ASSERT_EQ(Shown(session, AtWidthPrompt()), "");
  session.SendText("64");
  ASSERT_EQ(Shown(session, AtWidthPrompt("64")), "");
  session.SendBytes("\x03");
  ASSERT_EQ(EndedWithZero(session), "");
  EXPECT_EQ(Mismatch(session, Ended(AtWidthPrompt("64")), WineColours), "");
}

// A zero height divides by zero: the result line ends with the report, and the program ends.
TEST(WineProgramTest, ZeroHeightReportsErrorEleven) {
  TmuxSession session(WineCalculator());
  ASSERT_EQ(Shown(session, AtWidthPrompt()), "");
  session.SendText("100\r0\r");
  ASSERT_EQ(EndedWithZero(session), "");
  EXPECT_EQ(Mismatch(session, FaultReportOf("100", "0", "Error 11 at pgm-ctr: 460"), WineColours),
            "");
}

// A console program's written lines end in CR LF: read as LF, to compare with a POSIX system's.
std::string WithLineFeeds(std::string text) {
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);
  return text;
}

// The batch's lines, the same table as the native program's: standard input from a file, both
// outputs to pipes, no console at all.
class WineBatchTableTest : public ::testing::TestWithParam<BatchCase> {};

TEST_P(WineBatchTableTest, StatusOutputAndErrors) {
  const BatchCase& c = GetParam();
  ProcessOptions options;
  options.newSession = true;
  options.input = c.input;
  options.timeout = WineTimeout;
  std::vector<std::string> command = WineCalculator();
  command.push_back("-");
  const ProcessResult result = RunProcess(command, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(WithLineFeeds(result.output), c.output);
  EXPECT_EQ(WithLineFeeds(result.errors), c.errors);
}

INSTANTIATE_TEST_SUITE_P(Batch, WineBatchTableTest, ::testing::ValuesIn(BatchCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The null device is no console: with standard input from NUL and both outputs into one pipe,
// the program writes in pieces, its warning before its result, as to any file or pipe; a
// console would have them line by line, the result first.
TEST(WineCommandLineTest, TheNullDeviceIsNoTerminal) {
  ProcessOptions options;
  options.newSession = true;
  options.timeout = WineTimeout;
  const ProcessResult result =
      RunProcess({"env", "WINEDEBUG=-all", "wine", "cmd", "/c",
                  WindowsPath(BRINDLEX_WINDOWS_PROGRAM) + " 640 480 <NUL 2>&1"},
                 options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(WithLineFeeds(result.output),
            "brindlex-calc: warning: 434 lines exceed 346, the waterfall runs longer than 13.7 s\n"
            "145 434\n");
}

}  // namespace
}  // namespace brindlex::testing
