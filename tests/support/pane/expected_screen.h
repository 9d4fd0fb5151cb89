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

// Which cells must be in the output colour: those tmux reports as drawn (it leaves out the blank
// tail of a row that was erased or never written, whose colours are then the terminal's), or
// every cell of the pane, blank or not, where a cell tmux does not report counts as wrong: the
// check for terminals whose erasing does not take the output colour.
enum class CellsChecked { Drawn, Every };

// Empty when the pane shows `model` (rows in the output colour, cursor position and
// visibility); else what differs.
std::string Mismatch(const TmuxSession& session, const ExpectedScreen& model,
                     OutputColours colours = OutputColours::Explicit,
                     CellsChecked cells = CellsChecked::Drawn);

// Polls until the pane shows `model` or the time is up; returns the last mismatch.
std::string AwaitShown(const TmuxSession& session, const ExpectedScreen& model,
                       std::chrono::milliseconds timeout = PaneTimeout,
                       OutputColours colours = OutputColours::Explicit,
                       CellsChecked cells = CellsChecked::Drawn);

}  // namespace brindlex::testing
