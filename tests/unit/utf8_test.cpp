#include "text/utf8.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <uchar.h>  // c32rtomb: WebAssembly's C++ library has no <cuchar> to bring it

#include <climits>
#include <cwchar>
#include <string>
#include <string_view>

namespace brindlex {
namespace {

std::string Utf8Of(char32_t codePoint) {
  std::string out;
  AppendUtf8(out, codePoint);
  return out;
}

// The first and last code point of every length, and the edges of the surrogate gap.
TEST(Utf8, LengthBoundaries) {
  struct Case {
    char32_t codePoint;
    std::string bytes;
  };
  const Case cases[] = {
      {0x00, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD7FF, "\xED\x9F\xBF"},
      {0xE000, "\xEE\x80\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8Of(c.codePoint), c.bytes) << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

// Appends to what is there, and leaves it alone.
TEST(Utf8, AppendsAfterTheText) {
  std::string out = "a";
  AppendUtf8(out, U'\u2592');
  AppendUtf8(out, U'b');
  EXPECT_EQ(out,
            "a\xE2\x96\x92"
            "b");
}

#ifndef _WIN32
// Every scalar value against the C library's own conversion in a UTF-8 locale (the POSIX
// locale objects; Windows' C library has no UTF-8 locale to compare with).
TEST(Utf8, EveryScalarValueMatchesTheCLibrary) {
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 == locale_t{}) GTEST_SKIP() << "no C.UTF-8 locale";
  const locale_t previous = uselocale(utf8);
  int mismatches = 0;
  std::string encoded;  // one text for all the code points, refilled for each
  for (char32_t codePoint = 0; codePoint <= 0x10FFFF && mismatches < 10; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t length = c32rtomb(bytes, codePoint, &state);
    const bool converted = length != static_cast<std::size_t>(-1);
    encoded.clear();
    AppendUtf8(encoded, codePoint);
    if (!converted || encoded != std::string_view(bytes, length)) {
      ++mismatches;
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(codePoint);
    }
  }
  uselocale(previous);
  freelocale(utf8);
}
#endif

}  // namespace
}  // namespace brindlex
