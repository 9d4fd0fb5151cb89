#include "console/poll_key.h"

#include "console/keyboard.h"

namespace brindlex {

Text PollKey() {
  if (!KeyReady()) return Text();
  const KeyCode key = ReadKey();
  if (key.character != 0) return Text(1, static_cast<char>(key.character));
  return Text{'\0', static_cast<char>(key.scan)};
}

// A Text keeps its length, so == compares the lengths and every code, 0 included.
bool TextEquals(const Text& a, const Text& b) { return a == b; }

}  // namespace brindlex
