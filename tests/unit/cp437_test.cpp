// Code page 437 against tables made outside the program: the codes above 127 as the C
// library's iconv converts them, the codes below 32 and 127 as the PC draws them.

#include "text/cp437.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#if !defined(_WIN32) && __has_include(<iconv.h>)
#include <iconv.h>
#define BRINDLEX_TEST_ICONV 1
#endif

namespace brindlex {
namespace {

// Codes 128..255, made once with glibc's iconv:
//   for c in $(seq 128 255); do printf "\\x$(printf %x $c)"; done | iconv -f CP437 -t UTF-32BE
// and checked again at run time below wherever the C library has a CP437 converter.
// clang-format off
constexpr std::array<char32_t, 128> IconvHighCodes = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
// clang-format on

// iconv reads codes below 32 and 127 as control characters; on the screen they are the PC's
// pictures: 0 a blank, then the faces, card suits, notes, arrows; 127 the house.
constexpr char32_t LowGlyphs[] =
    U" \u263A\u263B\u2665\u2666\u2663\u2660\u2022"
    U"\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C"
    U"\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8"
    U"\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC";
constexpr char32_t HouseGlyph = U'\u2302';

char32_t ExpectedGlyph(int code) {
  if (code < 32) return LowGlyphs[code];
  if (code < 127) return static_cast<char32_t>(code);
  if (code == 127) return HouseGlyph;
  return IconvHighCodes[static_cast<std::size_t>(code - 128)];
}

// Every code, both ways: its glyph, and the code a typed glyph above ASCII gives back (the
// ASCII glyphs are typed as themselves, so they give no code from this table).
TEST(Cp437, EveryCodeHasTheGlyphOfTheIndependentTable) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = ExpectedGlyph(code);
    EXPECT_EQ(static_cast<std::uint32_t>(Cp437Glyph(static_cast<std::uint8_t>(code))),
              static_cast<std::uint32_t>(glyph))
        << "code " << code;
    if (glyph >= 0x80) {
      EXPECT_EQ(Cp437CodeOf(glyph), std::optional<std::uint8_t>(static_cast<std::uint8_t>(code)))
          << "glyph of code " << code;
    }
  }
  EXPECT_EQ(Cp437CodeOf(U'a'), std::nullopt);
  EXPECT_EQ(Cp437CodeOf(U'\u20AC'), std::nullopt);  // the euro sign has no code
}

#ifdef BRINDLEX_TEST_ICONV
// The table above is still what the C library's converter says, where it has one (a cross
// build's target tree may lack the converter modules: then only the checked-in table counts).
TEST(Cp437, CheckedInTableIsTheCLibrarysConversion) {
  const iconv_t converter = iconv_open("UTF-32BE", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv has no CP437";
  for (int code = 128; code < 256; ++code) {
    char in = static_cast<char>(code);
    unsigned char out[4] = {};
    char* inPointer = &in;
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft),
              static_cast<std::size_t>(-1))
        << "code " << code;
    const std::uint32_t converted = (std::uint32_t{out[0]} << 24) | (std::uint32_t{out[1]} << 16) |
                                    (std::uint32_t{out[2]} << 8) | out[3];
    EXPECT_EQ(converted, static_cast<std::uint32_t>(IconvHighCodes[code - 128])) << "code " << code;
  }
  iconv_close(converter);
}
#endif

}  // namespace
}  // namespace brindlex
