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

// How the pane shows the output colour, light grey on black: as SGR 37 and 40, or (from a
// console that leaves the terminal's defaults in place for it, as wine's does) also as the
// default colours.
enum class OutputColours { Explicit, DefaultToo };

// Empty when the pane shows `model` (rows in the output colour, cursor position and
// visibility); else what differs.
std::string Mismatch(const TmuxSession& session, const ExpectedScreen& model,
                     OutputColours colours = OutputColours::Explicit);

// Polls until the pane shows `model` or the time is up; returns the last mismatch.
std::string AwaitShown(const TmuxSession& session, const ExpectedScreen& model,
                       std::chrono::milliseconds timeout = PaneTimeout,
                       OutputColours colours = OutputColours::Explicit);

}  // namespace brindlex::testing
