#pragma once
// A host's bytes on their way to keys: the key decoder and the events it has decided that the
// console has not yet taken. An edge of bytes (the POSIX terminal, the tests' scripted one)
// feeds it and hands the console keys; only it knows about a held partial sequence and its
// deadline, so the console needs no clock.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "keys/key_code.h"
#include "keys/key_decoder.h"

namespace brindlex {

class KeyStream {
 public:
  explicit KeyStream(KeyDecoder decoder = KeyDecoder()) : decoder_(std::move(decoder)) {}

  // Bytes that arrived at nowMilliseconds.
  void Feed(std::string_view bytes, std::int64_t nowMilliseconds);

  // Decides a held partial sequence whose deadline has passed by nowMilliseconds (a lone ESC
  // becomes Esc).
  void Expire(std::int64_t nowMilliseconds);

  // True when decided events wait to be taken.
  bool HasKeys() const { return next_ < events_.size(); }

  // Moves up to `capacity` waiting events into `keys`, in the order typed; returns how many.
  std::size_t Take(KeyEvent* keys, std::size_t capacity);

  // How long a wait that starts at nowMilliseconds may last when the caller allows
  // `timeoutMilliseconds` (negative: no limit): no longer than until a held partial sequence
  // must be decided. Negative only when neither limits it, so an idle program never wakes.
  int WaitLimit(std::int64_t nowMilliseconds, int timeoutMilliseconds) const;

 private:
  KeyDecoder decoder_;
  std::vector<KeyEvent> events_;  // kept from call to call to spare an allocation per key
  std::size_t next_ = 0;          // the first of events_ not yet taken
};

}  // namespace brindlex
