#pragma once
// A host's bytes on their way to keys: the key decoder and the few keys it has decided that the
// console had no room for yet. An edge of bytes (the POSIX terminal, the tests' scripted one)
// feeds it only as many bytes as the console's queue has room for, so the rest waits in the
// host; only it knows about a held partial sequence and its deadline, so the console needs no
// clock.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "keys/key_code.h"
#include "keys/key_decoder.h"
#include "keys/key_queue.h"

namespace brindlex {

class KeyStream {
 public:
  // Bytes fed at most in one go: as many as the console's queue holds, so none is held back
  // for want of room here.
  static constexpr std::size_t MaxFeed = 1024;

  explicit KeyStream(KeyDecoder decoder = KeyDecoder());

  // How many bytes may be fed now, for keys that go to `keys`: none while decided keys still
  // wait here, else as many as `keys` has room for (one key at most per byte, but for the one
  // or two that a broken-off sequence gives back), at most MaxFeed.
  std::size_t Wanted(const KeyQueue& keys) const;

  // Bytes that arrived at nowMilliseconds; no more than Wanted said.
  void Feed(std::string_view bytes, std::int64_t nowMilliseconds);

  // Decides a held partial sequence whose deadline has passed by nowMilliseconds (a lone ESC
  // becomes Esc).
  void Expire(std::int64_t nowMilliseconds);

  // True when decided keys (or a break) wait to be moved.
  bool HasKeys() const { return !decided_.Empty() || decided_.BreakWaiting(); }

  // Moves the decided keys into `keys`, in the order typed, while it has room.
  void MoveInto(KeyQueue& keys);

  // How long a wait that starts at nowMilliseconds may last: until a held partial sequence must
  // be decided. Negative when nothing is held, so an idle program never wakes.
  int WaitLimit(std::int64_t nowMilliseconds) const;

 private:
  void Keep();

  KeyDecoder decoder_;
  std::vector<KeyEvent> events_;  // the decoder's output, kept from call to call for its room
  KeyQueue decided_;
};

}  // namespace brindlex
