#include "text/utf8.h"

#include <cassert>

namespace brindlex {

// The lead byte carries the length (0xxxxxxx, 110xxxxx, 1110xxxx, 11110xxx) and the highest
// bits; each continuation byte (10xxxxxx) six more.
void AppendUtf8(std::string& out, char32_t codePoint) {
  assert(codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF));
  const auto continuation = [&](int shift) {
    out.push_back(static_cast<char>(0x80 | ((codePoint >> shift) & 0x3F)));
  };
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    continuation(0);
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    continuation(6);
    continuation(0);
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    continuation(12);
    continuation(6);
    continuation(0);
  }
}

}  // namespace brindlex
