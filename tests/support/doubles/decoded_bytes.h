#pragma once
// What the terminal decoder makes of a whole byte string: the oracle that the key-record
// translations (the Windows console's, a browser's) are held against, key for key.

#include <string_view>
#include <vector>

#include "keys/key_code.h"
#include "keys/key_decoder.h"

namespace brindlex {

// The events of `bytes` once they are all in and the Esc timeout is over.
inline std::vector<KeyEvent> DecodedBytes(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<KeyEvent> events;
  decoder.Feed(bytes, 0, events);
  decoder.Expire(KeyDecoder::EscTimeoutMilliseconds + 1, events);
  return events;
}

}  // namespace brindlex
