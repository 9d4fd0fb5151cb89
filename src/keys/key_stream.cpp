/*
 * Feed and Expire hand the decoder one shared vector for its events, Take drains that vector
 * through an index, and WaitLimit turns the decoder's deadline into a wait.
 */
#include "keys/key_stream.h"

#include <algorithm>
#include <optional>

namespace brindlex {

void KeyStream::Feed(std::string_view bytes, std::int64_t nowMilliseconds) {
  decoder_.Feed(bytes, nowMilliseconds, events_);
}

void KeyStream::Expire(std::int64_t nowMilliseconds) {
  decoder_.Expire(nowMilliseconds, events_);
}

std::size_t KeyStream::Take(KeyEvent* keys, std::size_t capacity) {
  const std::size_t count = std::min(capacity, events_.size() - next_);
  std::copy_n(events_.begin() + static_cast<std::ptrdiff_t>(next_), count, keys);
  next_ += count;
  // Five events taken three at a time leave next_ at 3, then 5; only then do both reset.
  if (next_ == events_.size()) {
    events_.clear();
    next_ = 0;
  }
  return count;
}

int KeyStream::WaitLimit(std::int64_t nowMilliseconds, int timeoutMilliseconds) const {
  const std::optional<std::int64_t> deadline = decoder_.Deadline();
  if (!deadline) return timeoutMilliseconds;
  // At most a second: the deadline is never further away than the lone-Esc timeout.
  const int left = static_cast<int>(std::clamp<std::int64_t>(*deadline - nowMilliseconds, 0, 1000));
  // A plain min would let -1, meaning no limit, win over 40 ms left.
  return timeoutMilliseconds < 0 ? left : std::min(left, timeoutMilliseconds);
}

}  // namespace brindlex
