#include "numeric/decimal_expansion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <version>

#include "numeric/bit_copy.h"
#include "support/reference/hex_text.h"

namespace brindlex {
namespace {

using testing::Hex;

// The roundings that a sweep meets only by chance: ties both ways, a carry through every digit,
// the ends of the range.
TEST(DecimalExpansion, RoundsToNearestWithTiesToEven) {
  struct Case {
    std::uint32_t bits;
    int count;
    const char* digits;
    int exponent;
  };
  const Case cases[] = {
      {0x3F000000u, 1, "5", 0},     // 0.5, exact
      {0x40200000u, 1, "2", 1},     // 2.5: a tie, down to the even 2
      {0x40600000u, 1, "4", 1},     // 3.5: a tie, up to the even 4
      {0x3FC00000u, 1, "2", 1},     // 1.5: a tie, up to the even 2
      {0x40900000u, 1, "4", 1},     // 4.5: a tie, down to the even 4
      {0x40B00000u, 1, "6", 1},     // 5.5: up to the even 6
      {0x40D00000u, 1, "6", 1},     // 6.5: down to the even 6
      {0x40F00000u, 1, "8", 1},     // 7.5: up to the even 8
      {0x41080000u, 1, "8", 1},     // 8.5: down to the even 8
      {0x41180000u, 1, "1", 2},     // 9.5: up, carried into 10
      {0x3F000000u, 4, "5000", 0},  // exact values are padded with zeros
      // 2^-27 = 7.450580596923828125E-9: 19 digits, the 19th a 5 alone, the 18th even.
      {0x32000000u, 18, "745058059692382812", -8},
      // 3 × 2^-28 = 1.11758708953857421875E-8: the 19th a 5 followed by more digits, up.
      {0x32400000u, 18, "111758708953857422", -7},
      {0x00000001u, 18, "140129846432481707", -44},  // the smallest subnormal, 2^-149
      {0x7F7FFFFFu, 18, "340282346638528860", 39},   // the largest Single
      {0x4B7FFFFFu, 7, "1677722", 8},  // 16777215: a tie at the 8th digit, up to the even 2
  };
  for (const Case& c : cases) {
    const DecimalExpansion expansion = ExpandSingle(BitCopy<Single>(c.bits), c.count);
    EXPECT_EQ(expansion.digits, c.digits) << Hex(BitCopy<Single>(c.bits)) << " to " << c.count;
    EXPECT_EQ(expansion.exponent, c.exponent) << Hex(BitCopy<Single>(c.bits)) << " to " << c.count;
  }
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the standard library converts floating-point numbers, its 18 digits of the double that
// holds the Single exactly are the oracle, over a strided sweep of every positive Single.
TEST(DecimalExpansion, MatchesTheStandardLibrarysConversion) {
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 4099) {
    const Single x = BitCopy<Single>(bits);
    char buffer[64];
    const std::to_chars_result written = std::to_chars(
        buffer, buffer + sizeof buffer, static_cast<double>(x), std::chars_format::scientific, 17);
    *written.ptr = '\0';
    // d.ddd…e±x: the digits around the point, read in place.
    const char* const mark = std::find(buffer, written.ptr, 'e');
    std::string digits(1, buffer[0]);
    digits.append(buffer + 2, static_cast<std::size_t>(mark - (buffer + 2)));
    const int exponent = std::atoi(mark + 1) + 1;
    const DecimalExpansion expansion = ExpandSingle(x, 18);
    ASSERT_EQ(expansion.digits, digits) << Hex(x);
    ASSERT_EQ(expansion.exponent, exponent) << Hex(x);
  }
}
#endif

}  // namespace
}  // namespace brindlex
