#pragma once
// Waiting for a process that a test started in a pane to end or to fall asleep, as /proc tells
// (support/system/process_figures.h reads the figures).

#include <chrono>

#include "support/pane/tmux_session.h"

namespace brindlex::testing {

// True when the process has ended: gone, or a zombie that nobody has reaped yet.
bool ProcessGone(int pid);

// Polls until the process has ended; false when `timeout` passes first.
bool AwaitProcessGone(int pid, std::chrono::milliseconds timeout = PaneTimeout);

// Polls until the process sleeps (blocked in a wait, state S); false when it ends or `timeout`
// passes first.
bool AwaitAsleep(int pid, std::chrono::milliseconds timeout = PaneTimeout);

}  // namespace brindlex::testing
