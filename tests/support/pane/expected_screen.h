#pragma once
// A screen that a tmux pane should show, and the comparison with what it shows: the rows, the
// output colour in every cell, the cursor. The render driver (tests/tools/render_driver.cpp)
// writes one after each of its sequences.

#include <chrono>
#include <string>
#include <vector>

#include "support/pane/tmux_session.h"
#include "support/reference/calculator_screens.h"

namespace brindlex::testing {

// The rows of `model` as a pane of `height` rows shows them: trailing blanks dropped, blank
// rows below the last one given.
std::vector<std::string> PaneRows(const ExpectedScreen& model, int height = 25);

// Waits for <folder>/model-<sequence> and reads it; no rows when it never came.
ExpectedScreen ReadDriverScreen(const TmuxSession& session, int sequence);

// Empty when the pane shows `model` (rows in the output colour, cursor position and
// visibility); else what differs.
std::string Mismatch(const TmuxSession& session, const ExpectedScreen& model);

// Polls until the pane shows `model` or the time is up; returns the last mismatch.
std::string AwaitShown(const TmuxSession& session, const ExpectedScreen& model,
                       std::chrono::milliseconds timeout = PaneTimeout);

}  // namespace brindlex::testing
