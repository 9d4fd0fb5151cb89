#pragma once
// What /proc tells about a process that a test started in a pane.

#include <chrono>
#include <optional>

#include "support/pane/tmux_session.h"

namespace brindlex::testing {

// True when the process has ended: gone, or a zombie that nobody has reaped yet.
bool ProcessGone(int pid);

// Polls until the process has ended; false when `timeout` passes first.
bool AwaitProcessGone(int pid, std::chrono::milliseconds timeout = PaneTimeout);

// Polls until the process sleeps (blocked in a wait, state S); false when it ends or `timeout`
// passes first.
bool AwaitAsleep(int pid, std::chrono::milliseconds timeout = PaneTimeout);

// How often the process has been put on a processor so far: its context switches, voluntary
// and involuntary, over all its threads; nothing once it is gone. It stays the same for as long
// as nothing wakes the process.
std::optional<long> TimesWoken(int pid);

// What the process has read and written so far, from /proc/<pid>/io: the bytes that its reads
// returned, and how many write calls it made. Nothing once it is gone.
struct ProcessIo {
  long bytesRead = 0;
  long writeCalls = 0;
};
std::optional<ProcessIo> IoOf(int pid);

}  // namespace brindlex::testing
