// The renderer in a real terminal emulator: what tmux shows after each frame must be exactly
// the model, cell for cell, with the cursor where the model has it.

#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_programs.h"
#include "support/pane/dialogue_screens.h"
#include "support/pane/expected_screen.h"
#include "support/pane/pane_steps.h"
#include "support/pane/tmux_session.h"

namespace brindlex::testing {
namespace {

struct RenderCase {
  const char* name;
  int width;
  int height;
  const char* locale;
  unsigned seed;
  int sequences;
  // TERM for the driver; empty: tmux's own, whose description has no bce, so that blanks are
  // drawn. xterm's has it, so that the renderer erases (tmux erases in the current colour).
  const char* term = "";
};

void PrintTo(const RenderCase& run, std::ostream* out) {
  *out << run.name;
}

class RandomScreensTest : public ::testing::TestWithParam<RenderCase> {};

// Seeded random operations on the model (see render_driver.cpp), each sequence followed by one
// flush; the pane must show the model after every one of them.
TEST_P(RandomScreensTest, PaneShowsTheModelAfterEveryFrame) {
  const RenderCase& run = GetParam();
  PaneOptions options;
  options.width = run.width;
  options.height = run.height;
  options.locale = run.locale;
  if (*run.term != '\0') options.environment = {std::string("TERM=") + run.term};
  TmuxSession session(
      {RenderDriver, "{folder}", std::to_string(run.seed), std::to_string(run.sequences)}, options);
  for (int sequence = 1; sequence <= run.sequences; ++sequence) {
    const ExpectedScreen model = ReadDriverScreen(session, sequence);
    ASSERT_FALSE(model.rows.empty()) << "no model for sequence " << sequence << "\n"
                                     << session.Screen();
    ASSERT_EQ(AwaitShown(session, model), "") << "after sequence " << sequence;
    session.SendText("n");
  }
  EXPECT_EQ(EndMismatch(session, 0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RandomScreensTest,
    ::testing::Values(RenderCase{"Standard", 80, 25, "C.UTF-8", 1, 40},
                      RenderCase{"StandardAgain", 80, 25, "C.UTF-8", 2, 40},
                      RenderCase{"Erasing", 80, 25, "C.UTF-8", 8, 40, "xterm-256color"},
                      RenderCase{"ErasingTiny", 7, 3, "C.UTF-8", 9, 60, "xterm-256color"},
                      RenderCase{"AsciiGlyphs", 80, 25, "C", 3, 30},
                      RenderCase{"FortyColumns", 40, 25, "C.UTF-8", 4, 30},
                      RenderCase{"Large", 132, 43, "C.UTF-8", 5, 20},
                      // Every write nears the bottom-right cell, every text scrolls.
                      RenderCase{"Tiny", 7, 3, "C.UTF-8", 6, 60},
                      RenderCase{"OneRow", 12, 1, "C.UTF-8", 7, 40}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

// The dialogue's screen after the entries 640 and 480, drawn by the program itself.
TEST(ResultScreenTest, ShowsTheSeventeenRowsCellForCell) {
  TmuxSession session({BRINDLEX_CALC_PATH});
  ASSERT_EQ(TypeTheCycle(session), "");
  // The answer wait: the cursor hidden at column 1 below the question, every cell in the output
  // colour.
  const ExpectedScreen screen = ResultOf640By480();
  EXPECT_EQ(Mismatch(session, screen), "");

  session.SendText("n");
  ASSERT_EQ(EndMismatch(session, 0), "");
  // Nothing more written, the cursor shown where it stood.
  EXPECT_EQ(Mismatch(session, Ended(screen)), "");
}

}  // namespace
}  // namespace brindlex::testing
