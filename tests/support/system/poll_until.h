#pragma once
// Waiting for what a test cannot be told about (a pane's screen, a file, a process's state):
// the condition is looked at again after short sleeps.

#include <chrono>
#include <thread>

namespace brindlex::testing {

// True as soon as `condition()` holds; false once `timeout` has passed without it.
template <class Condition>
bool PollUntil(std::chrono::milliseconds timeout, Condition condition,
               std::chrono::milliseconds interval = std::chrono::milliseconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(interval);
  }
}

}  // namespace brindlex::testing
