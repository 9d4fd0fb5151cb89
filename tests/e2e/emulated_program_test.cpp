// The cross-built program on the emulated processor (qemu-user), in a real terminal: one whole
// cycle with the entries 640 and 480, whose height 434 (not 435) holds only when every rounding
// step gives the bits it gives on x86-64, then "n" and the end. Only a cross build has an
// emulator; natively the same cycle is ResultScreenTest's.
//
// The same cycle checks a program unpacked from a release archive, named with its emulator (if
// any) in BRINDLEX_PACKAGED_PROGRAM, words split at blanks:
//   BRINDLEX_PACKAGED_PROGRAM="qemu-aarch64 -L /usr/aarch64-linux-gnu /tmp/x/bin/brindlex-calc"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The emulator starts the program more slowly than the processor itself.
constexpr std::chrono::seconds EmulatedTimeout(30);

void ExpectTheCycle(const std::vector<std::string>& command) {
  TmuxSession session(command);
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

TEST(EmulatedProgramTest, SixFortyByFourEightyCycleEndsWithStatusZero) {
  if (Emulator.empty()) GTEST_SKIP() << "a native build: no emulator";
  std::vector<std::string> command = Words(Emulator);
  command.push_back(BRINDLEX_CALC_PATH);
  ExpectTheCycle(command);
}

TEST(PackagedProgramTest, SixFortyByFourEightyCycleEndsWithStatusZero) {
  const char* packaged = std::getenv("BRINDLEX_PACKAGED_PROGRAM");
  if (packaged == nullptr || *packaged == '\0') GTEST_SKIP() << "no BRINDLEX_PACKAGED_PROGRAM";
  ExpectTheCycle(Words(packaged));
}

}  // namespace
}  // namespace brindlex::testing
