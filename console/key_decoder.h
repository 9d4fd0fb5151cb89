#pragma once
// The key decoder: terminal bytes (and the passing of time, for a lone Esc) in, KeyCodes and
// break requests out. Pure: no I/O, no clock of its own.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/key_code.h"

namespace brindlex {

struct KeyEvent {
  enum class Kind : std::uint8_t { Key, Break } kind = Kind::Key;
  KeyCode key;  // for Kind::Key
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

class KeyDecoder {
 public:
  // eraseCharacter: the tty's VERASE, decoded as Backspace like 127.
  explicit KeyDecoder(std::uint8_t eraseCharacter = 127);

  // Decodes bytes that arrived at time nowMilliseconds; complete events are appended to
  // `events` in the order typed. A trailing partial sequence is held until more bytes come or
  // its deadline passes.
  void Feed(std::string_view bytes, std::int64_t nowMilliseconds, std::vector<KeyEvent>& events);

  // Decides a held partial sequence whose deadline has passed (a lone ESC becomes Esc).
  void Expire(std::int64_t nowMilliseconds, std::vector<KeyEvent>& events);

  // When a partial sequence is held: the time at which Expire must be called.
  std::optional<std::int64_t> Deadline() const;

 private:
  // Implementation state: see key_decoder.cpp.
  struct State;
  std::uint8_t eraseCharacter_;
  std::vector<std::uint8_t> pending_;  // bytes of a sequence not yet complete, bounded
  std::int64_t pendingSince_ = 0;
};

}  // namespace brindlex
