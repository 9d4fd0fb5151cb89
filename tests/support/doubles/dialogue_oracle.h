#pragma once
// The calculator run in-process on a scripted terminal, as the oracle for what the real program
// must show after the same bytes were typed into it; and a model screen as a tmux pane shows it.

#include <string_view>

#include "screen/screen.h"
#include "support/reference/calculator_screens.h"

namespace brindlex::testing {

struct OracleRun {
  ConsoleScreen screen;  // as last presented: what the terminal must show
  bool ended = false;    // the program ended (answer, break or report) instead of waiting
  int status = 0;        // its exit status, when it ended
};

// A fresh calculator on a width-by-height terminal, `bytes` typed ahead, run until it waits for
// a key that will never come or ends.
OracleRun RunDialogueOn(std::string_view bytes, int width = 80, int height = 25);

// `screen` as a UTF-8 pane shows it: code 0 blank, codes outside 32..126 as their code page 437
// glyphs, trailing blanks dropped; with the cursor.
ExpectedScreen PaneViewOf(const ConsoleScreen& screen);

}  // namespace brindlex::testing
