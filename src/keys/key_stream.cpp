#include "keys/key_stream.h"

#include <algorithm>
#include <optional>

namespace brindlex {

// Room for what one feed can give: a key per byte and the keys of a sequence broken off.
KeyStream::KeyStream(KeyDecoder decoder)
    : decoder_(std::move(decoder)), decided_(2 * MaxFeed + 8) {}

std::size_t KeyStream::Wanted(const KeyQueue& keys) const {
  if (HasKeys()) return 0;
  return std::min(keys.Room(), MaxFeed);
}

void KeyStream::Feed(std::string_view bytes, std::int64_t nowMilliseconds) {
  events_.clear();
  decoder_.Feed(bytes, nowMilliseconds, events_);
  Keep();
}

void KeyStream::Expire(std::int64_t nowMilliseconds) {
  events_.clear();
  decoder_.Expire(nowMilliseconds, events_);
  Keep();
}

// Never full: Wanted let in no more bytes than its room takes.
void KeyStream::Keep() {
  for (const KeyEvent& event : events_) decided_.Push(event);
}

void KeyStream::MoveInto(KeyQueue& keys) {
  decided_.MoveInto(keys);
}

int KeyStream::WaitLimit(std::int64_t nowMilliseconds) const {
  const std::optional<std::int64_t> deadline = decoder_.Deadline();
  if (!deadline) return -1;
  // At most a second: the deadline is never further away than the lone-Esc timeout.
  return static_cast<int>(std::clamp<std::int64_t>(*deadline - nowMilliseconds, 0, 1000));
}

}  // namespace brindlex
