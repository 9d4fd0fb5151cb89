// brindlex-calc.exe under wine, in a tmux pane whose terminal wine's console draws on: the
// 640 by 480 cycle cell for cell, the editing keys, both answers, the break through Ctrl+C (the
// console's CTRL_C_EVENT) and error 11. Every ending leaves the terminal's settings as they
// were, the cursor shown and status 0.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/tmux_session.h"

namespace brindlex::testing {
namespace {

// wine starts a program more slowly than the system does, the first time in a prefix most.
constexpr std::chrono::seconds WineTimeout(30);

// Light grey on black reaches the pane as the terminal's default colours from wine's console.
constexpr OutputColours WineColours = OutputColours::DefaultToo;

std::vector<std::string> WineCalculator() {
  return {"env", "WINEDEBUG=-all", "wine", BRINDLEX_WINDOWS_PROGRAM};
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

}  // namespace
}  // namespace brindlex::testing
