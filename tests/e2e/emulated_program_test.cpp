// The cross-built program on the emulated processor (qemu-user), in a real terminal: one whole
// cycle with the entries 640 and 480, whose height 434 (not 435) holds only when every rounding
// step gives the bits it gives on x86-64, then "n" and the end. Only a cross build has an
// emulator; natively the same cycle is ResultScreenTest's.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/tmux_session.h"

namespace brindlex::testing {
namespace {

const std::string Emulator = BRINDLEX_EMULATOR;

// The emulator's words, then the program.
std::vector<std::string> EmulatedCalculator() {
  std::vector<std::string> command;
  std::istringstream words(Emulator);
  for (std::string word; words >> word;) command.push_back(word);
  command.push_back(BRINDLEX_CALC_PATH);
  return command;
}

// The emulator starts the program more slowly than the processor itself.
constexpr std::chrono::seconds EmulatedTimeout(30);

TEST(EmulatedProgramTest, SixFortyByFourEightyCycleEndsWithStatusZero) {
  if (Emulator.empty()) GTEST_SKIP() << "a native build: no emulator";
  TmuxSession session(EmulatedCalculator());
  ASSERT_EQ(TypeTheCycle(session, EmulatedTimeout), "");
  const ExpectedScreen result = ResultOf640By480();
  EXPECT_EQ(session.Rows(), PaneRows(result)) << session.Screen();

  session.SendText("n");
  ASSERT_EQ(EndMismatch(session, 0, EmulatedTimeout), "");
  EXPECT_EQ(session.Rows(), PaneRows(result)) << session.Screen();
  const PaneModes ended = session.Modes();
  EXPECT_EQ(ended.cursorRow, result.cursorRow);
  EXPECT_EQ(ended.cursorColumn, result.cursorColumn);
}

}  // namespace
}  // namespace brindlex::testing
