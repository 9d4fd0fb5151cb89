#pragma once
// The screens that the render driver (tests/tools/render_driver.cpp) writes after each sequence,
// and their comparison with what a tmux pane shows.

#include <chrono>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace brindlex::testing {

struct DriverModel {
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorVisible = false;
  std::vector<std::string> rows;  // as the pane should show them, trailing blanks dropped
};

// Waits for <folder>/model-<sequence> and reads it; no rows when it never came.
DriverModel ReadDriverModel(const TmuxSession& session, int sequence);

// Empty when the pane shows `model` (rows in the output colour, cursor position and
// visibility); else what differs.
std::string Mismatch(const TmuxSession& session, const DriverModel& model);

// Polls until the pane shows `model` or the time is up; returns the last mismatch.
std::string AwaitShown(const TmuxSession& session, const DriverModel& model,
                       std::chrono::milliseconds timeout = PaneTimeout);

}  // namespace brindlex::testing
