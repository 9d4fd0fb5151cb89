#pragma once
// The break request: the one piece of console state that a signal handler writes. It stands
// alone so that the system edge can raise it without calling into the console services.

#include <atomic>

namespace brindlex {

// Set by Ctrl+\ (through the key decoder) and by SIGINT; read and cleared only by CheckBreak.
inline std::atomic<bool> breakRequested{false};

static_assert(std::atomic<bool>::is_always_lock_free, "RaiseBreak runs in a signal handler");

// Async-signal-safe.
inline void RaiseBreak() { breakRequested.store(true, std::memory_order_relaxed); }

}  // namespace brindlex
