#pragma once
// What /proc tells about a process that a test started in a pane.

#include <optional>

namespace brindlex::testing {

// True when the process has ended: gone, or a zombie that nobody has reaped yet.
bool ProcessGone(int pid);

// The processor time the process has used so far, user and system, in clock ticks; nothing
// once it is gone.
std::optional<long> ProcessorTicks(int pid);

}  // namespace brindlex::testing
