#include "console/poll_key.h"

#include <algorithm>

#include "console/keyboard.h"

namespace brindlex {

Text PollKey() {
  if (!KeyReady()) return Text();
  const KeyCode key = ReadKey();
  if (key.character != 0) return Text(1, static_cast<char>(key.character));
  return Text{'\0', static_cast<char>(key.scan)};
}

bool TextEquals(const Text& a, const Text& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace brindlex
