// The cross-built program on the emulated processor (qemu-user), in a real terminal: one whole
// cycle with the entries 640 and 480, whose height 434 (not 435) holds only when every rounding
// step gives the bits it gives on x86-64, then "n" and the end. Only a cross build has an
// emulator; natively the same cycle is ResultScreenTest's.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/tmux_session.h"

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
  ASSERT_TRUE(session.WaitForText(" Original image width ?", EmulatedTimeout)) << session.Screen();
  session.SendText("640\r");
  ASSERT_TRUE(session.WaitForText(" Original image height ?", EmulatedTimeout)) << session.Screen();
  session.SendText("480\r");
  ASSERT_TRUE(session.WaitForText(" Start again ?", EmulatedTimeout)) << session.Screen();

  std::vector<std::string> rows = {
      "",
      "an imperfect Brindlex calculator by Mivad",
      "",
      " Original image width ? 640",
      " Original image height ? 480",
      "",
      " WARNING! - your waterfall exeeds 13.7s",
      "",
      " Resize image to width 145 , height 434",
      "",
      " Mirror, save as TMPBRXIN.BMP and run it through BRINDLEX.BAT",
      "",
      " Then rename BRINDOUT.WAV to TEST.PMW and place in \\KORVEX\\PRECODED folder.",
      "",
      "",
      " Start again ?",
  };
  rows.resize(25);
  EXPECT_EQ(session.Rows(), rows) << session.Screen();

  session.SendText("n");
  ASSERT_TRUE(session.WaitForExit(EmulatedTimeout)) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  EXPECT_EQ(session.Rows(), rows) << session.Screen();
  const PaneModes ended = session.Modes();
  EXPECT_EQ(ended.cursorRow, 17);
  EXPECT_EQ(ended.cursorColumn, 1);
  EXPECT_TRUE(ended.cursorVisible);
  EXPECT_EQ(session.SettingsAfter(), session.SettingsBefore());
}

}  // namespace
}  // namespace brindlex::testing
