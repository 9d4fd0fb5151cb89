#pragma once
// Waiting for a process that a test or a benchmark started to end or to fall asleep, as /proc
// tells (process_figures.h reads the figures), and the status it ended with.

#include <chrono>

namespace brindlex::testing {

// Long enough for any process on a loaded machine; a wait that takes it has failed.
inline constexpr std::chrono::milliseconds ProcessTimeout = std::chrono::seconds(10);

// True when the process has ended: gone, or a zombie that nobody has reaped yet.
bool ProcessGone(int pid);

// Polls until the process has ended; false when `timeout` passes first.
bool AwaitProcessGone(int pid, std::chrono::milliseconds timeout = ProcessTimeout);

// Polls until the process sleeps (blocked in a wait, state S); false when it ends or `timeout`
// passes first.
bool AwaitAsleep(int pid, std::chrono::milliseconds timeout = ProcessTimeout);

// A wait status (waitpid's) as a shell gives it: the exit status, 128 + n for an end by signal
// n, -1 for neither.
int ShellStatus(int waitStatus);

}  // namespace brindlex::testing
