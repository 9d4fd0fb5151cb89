// The terminal's size comes from outside (any program can set a pseudo-terminal's): up to the
// largest the program serves the dialogue runs in it; beyond that the program refuses in one
// line, before it takes the terminal over, and the terminal is left as it was.

#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_programs.h"
#include "support/pane/dialogue_screens.h"
#include "support/pane/pane_steps.h"
#include "support/pane/tmux_session.h"

namespace brindlex::testing {
namespace {

struct SizeCase {
  int columns;
  int rows;
  bool served;
};

void PrintTo(const SizeCase& size, std::ostream* out) {
  *out << size.columns << " by " << size.rows;
}

class TerminalSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The pane stays 80 by 25; the size the program reads is the one stty gives the terminal.
TEST_P(TerminalSizeTest, ServedUpToTheBoundAndRefusedInOneLineBeyond) {
  const SizeCase& size = GetParam();
  PaneOptions options;
  options.width = 120;  // a refusal whole on one row
  const std::string setSize =
      "stty rows " + std::to_string(size.rows) + " cols " + std::to_string(size.columns);
  TmuxSession session({"sh", "-c", setSize + " && exec \"$0\"", Calculator}, options);
  if (size.served) {
    ASSERT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
    EXPECT_EQ(session.Rows()[1], TitleRow);
    session.SendBytes("\x1c");  // the break key
    EXPECT_EQ(EndMismatch(session, 0), "");
    return;
  }
  ASSERT_EQ(EndMismatch(session, 1), "");
  EXPECT_EQ(session.Rows()[0], "brindlex-calc: needs a terminal (the window is " +
                                   std::to_string(size.columns) + " by " +
                                   std::to_string(size.rows) + " cells, more than 2048 by 2048)");
  EXPECT_EQ(session.Rows()[1], "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalSizeTest,
                         ::testing::Values(SizeCase{2048, 2048, true}, SizeCase{2048, 25, true},
                                           SizeCase{2049, 25, false}, SizeCase{80, 2049, false},
                                           SizeCase{65535, 65535, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.columns) + "By" +
                                  std::to_string(info.param.rows);
                         });

// A size, a limit on the address space (ulimit -v, in KiB) and whether the program runs in it.
struct MemoryCase {
  int columns;
  int rows;
  int limitKiB;
  bool served;
};

void PrintTo(const MemoryCase& memory, std::ostream* out) {
  *out << memory.columns << " by " << memory.rows << " in " << memory.limitKiB << " KiB";
}

class ScreenMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

// Everything a frame needs, the screen's cells and the bytes of the largest frame, is taken
// before the terminal is: with too little memory for it, the program says so in one line, on a
// terminal left exactly as it was, and fails. An 80 by 25 run stays far below 20 MB; a 2048 by
// 2048 one (here without background-colour erase, as tmux is, so that a repaint draws every
// cell) needs some 50 MB, and the limits just below that once let it take the terminal and run
// out in raw mode, in the first frame.
TEST_P(ScreenMemoryTest, TooLittleForTheScreenIsToldBeforeTheTerminalIsTaken) {
#ifdef BRINDLEX_SANITIZED
  GTEST_SKIP() << "the sanitizers' runtime reserves far more address space than any limit here";
#endif
  const MemoryCase& memory = GetParam();
  PaneOptions options;
  options.width = 120;
  const std::string setSize =
      "stty rows " + std::to_string(memory.rows) + " cols " + std::to_string(memory.columns);
  const std::string limit = "ulimit -v " + std::to_string(memory.limitKiB);
  TmuxSession session({"sh", "-c", setSize + " && " + limit + " && exec \"$0\"", Calculator},
                      options);
  if (memory.served) {
    ASSERT_TRUE(session.WaitForText(WidthRow)) << session.Screen();
    session.SendBytes("\x1c");
    EXPECT_EQ(EndMismatch(session, 0), "");
    return;
  }
  ASSERT_EQ(EndMismatch(session, 1), "");
  EXPECT_EQ(session.Rows()[0],
            "brindlex-calc: needs a terminal (not enough memory for its screen)");
  EXPECT_EQ(session.Rows()[1], "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenMemoryTest,
                         ::testing::Values(MemoryCase{80, 25, 20000, true},
                                           MemoryCase{2048, 2048, 20000, false},
                                           MemoryCase{2048, 2048, 44000, false},
                                           MemoryCase{2048, 2048, 48000, false},
                                           MemoryCase{2048, 2048, 96000, true}),
                         [](const auto& info) {
                           return std::to_string(info.param.columns) + "By" +
                                  std::to_string(info.param.rows) + "In" +
                                  std::to_string(info.param.limitKiB) + "KiB";
                         });

}  // namespace
}  // namespace brindlex::testing
