#pragma once
// The break request: the one piece of console state that a signal handler writes. It stands
// alone so that the system edge can raise it without calling into the console services.

#include <atomic>

namespace brindlex {

// Set by Ctrl+\ (through the key decoder) and by SIGINT; read and cleared only by CheckBreak.
// An int, not a bool: a signal handler may only touch lock-free atomics, and some compilers
// (riscv64's) build byte-sized atomics from word-sized ones through libatomic, while every
// target has lock-free word-sized ones.
inline std::atomic<int> breakRequested{0};

static_assert(std::atomic<int>::is_always_lock_free, "RaiseBreak runs in a signal handler");

// Async-signal-safe.
inline void RaiseBreak() {
  breakRequested.store(1, std::memory_order_relaxed);
}

}  // namespace brindlex
