#include "numeric/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numeric/bit_copy.h"
#include "support/reference/big_unsigned.h"
#include "support/reference/hex_text.h"

namespace brindlex {
namespace {

using testing::BigUnsigned;
using testing::Hex;

// 5^0 to 5^149, the largest power a Single asks for (2^-149 = 5^149 × 10^-149), made once for
// all the cases of the sweeps.
const BigUnsigned& PowerOfFive(int exponent) {
  static const std::vector<BigUnsigned> powers = [] {
    std::vector<BigUnsigned> table(150, BigUnsigned(1));
    for (std::size_t i = 1; i < table.size(); ++i) {
      table[i] = table[i - 1];
      table[i].MultiplySmall(5);
    }
    return table;
  }();
  return powers.at(static_cast<std::size_t>(exponent));
}

// Writes the decimal digits of value at out; returns how many.
int WriteDecimal(std::uint32_t value, char* out) {
  char reversed[10];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
  return count;
}

// The text of a finite x worked out from scratch: the exact decimal value of the binary
// number by big-integer arithmetic, rounded by hand to 18 digits (ties to even), then to the
// shown 7, then laid out by where the point falls among the digits. Past the exact value the
// digits are worked on in small arrays, with one text made at the end: the reference runs for
// more than half a million cases, in the unoptimised sanitizer build too.
std::string ReferenceText(Single x) {
  const std::uint32_t bits = BitCopy<std::uint32_t>(x);
  const bool negative = (bits >> 31) != 0;
  const int exponentField = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t significand = bits & 0x7FFFFF;
  if (exponentField == 0 && significand == 0) return " 0 ";
  int binaryExponent = -149;  // |x| = significand × 2^binaryExponent
  if (exponentField != 0) {
    significand |= 0x800000;
    binaryExponent = exponentField - 150;
  }

  // Exact decimal digits and the exponent E of |x| = 0.digits × 10^E.
  // m / 2^n = m × 5^n / 10^n
  BigUnsigned scaled =
      binaryExponent >= 0 ? BigUnsigned(significand) : PowerOfFive(-binaryExponent);
  if (binaryExponent >= 0) {
    scaled.ShiftLeft(binaryExponent);
  } else {
    scaled.MultiplySmall(significand);
  }
  const std::string exact = scaled.ToDecimal();
  const char* const exactDigits = exact.data();
  const int length = static_cast<int>(exact.size());
  int exponent = length + (binaryExponent < 0 ? binaryExponent : 0);

  // 18 digits, nearest, ties to even; zeros after an exact value with fewer.
  char digits[18];
  for (int i = 0; i < 18; ++i) digits[i] = i < length ? exactDigits[i] : '0';
  if (length > 18) {
    const char dropped = exactDigits[18];
    bool restIsZero = true;
    for (int i = 19; i < length; ++i) restIsZero = restIsZero && exactDigits[i] == '0';
    const bool above = dropped > '5' || (dropped == '5' && !restIsZero);
    const bool tie = dropped == '5' && restIsZero;
    if (above || (tie && (digits[17] - '0') % 2 == 1)) {
      int i = 17;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i < 0) {
        // 99..9 carried into 100..0, one digit longer: the last zero goes.
        digits[0] = '1';
        ++exponent;
      } else {
        ++digits[i];
      }
    }
  }

  // Seven digits, up on an 8th digit of 5 or more, then no trailing zeros.
  std::uint32_t seven = 0;
  for (int i = 0; i < 7; ++i) seven = seven * 10 + static_cast<std::uint32_t>(digits[i] - '0');
  if (digits[7] >= '5') ++seven;
  if (seven == 10000000) {
    seven = 1000000;
    ++exponent;
  }
  char shown[10];
  int count = WriteDecimal(seven, shown);
  while (shown[count - 1] == '0') --count;

  char text[48];
  int size = 0;
  text[size++] = negative ? '-' : ' ';
  if (exponent <= 7 && count - exponent <= 7) {
    // All digits spelled out, padded with zeros on whichever side the point is away from them.
    char full[24];
    int fullSize = 0;
    for (int i = 0; i < -exponent; ++i) full[fullSize++] = '0';
    for (int i = 0; i < count; ++i) full[fullSize++] = shown[i];
    for (int i = count; i < exponent; ++i) full[fullSize++] = '0';
    const int integerLength = exponent > 0 ? exponent : 0;
    for (int i = 0; i < integerLength; ++i) text[size++] = full[i];
    if (fullSize > integerLength) {
      text[size++] = '.';
      for (int i = integerLength; i < fullSize; ++i) text[size++] = full[i];
    }
  } else {
    text[size++] = shown[0];
    if (count > 1) {
      text[size++] = '.';
      for (int i = 1; i < count; ++i) text[size++] = shown[i];
    }
    text[size++] = 'E';
    text[size++] = exponent - 1 > 0 ? '+' : '-';
    size += WriteDecimal(static_cast<std::uint32_t>(std::abs(exponent - 1)), text + size);
  }
  text[size++] = ' ';
  return std::string(text, static_cast<std::size_t>(size));
}

void ExpectMatchesReference(std::uint32_t bits) {
  const Single x = BitCopy<Single>(bits);
  const std::optional<std::string> text = FormatNumber(x);
  ASSERT_TRUE(text.has_value()) << Hex(x);
  ASSERT_EQ(*text, ReferenceText(x)) << "bits " << Hex(x);
}

bool IsFinitePattern(std::uint32_t bits) {
  return ((bits >> 23) & 0xFF) != 0xFF;
}

TEST(NumberFormat, ExamplesTable) {
  struct Case {
    Single value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {1.0f, " 1 "},
      {-1.0f, "-1 "},
      {145.0f, " 145 "},
      {434.0f, " 434 "},
      {0.5f, " .5 "},
      {-0.5f, "-.5 "},
      {2.5f, " 2.5 "},
      {123.456f, " 123.456 "},
      {1.0f / 3.0f, " .3333333 "},
      {2.0f / 3.0f, " .6666667 "},
      {0.07f, " .07 "},
      {0.01f, " .01 "},  // stored as 0.0099999998: the carry runs through seven nines
      {1000000.0f, " 1000000 "},
      {1234567.0f, " 1234567 "},
      {1234566.5f, " 1234567 "},  // exact half: away from zero, not to even
      {1234567.5f, " 1234568 "},
      {9999999.0f, " 9999999 "},
      {10000000.0f, " 1E+7 "},
      {12345678.0f, " 1.234568E+7 "},
      {16777216.0f, " 1.677722E+7 "},
      {10000000000.0f, " 1E+10 "},
      {123456.78f, " 123456.8 "},
      {0.1234567f, " .1234567 "},
      {0.01234567f, " 1.234567E-2 "},
      {0.001f, " .001 "},
      {0.000015f, " .000015 "},
      {0.0000012f, " .0000012 "},
      {0.0000001f, " .0000001 "},
      {0.00000015f, " 1.5E-7 "},
      {0.00000001f, " 1E-8 "},
      {-0.00000000025f, "-2.5E-10 "},
      {std::numeric_limits<Single>::max(), " 3.402823E+38 "},
      {std::numeric_limits<Single>::denorm_min(), " 1.401298E-45 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value), std::optional<std::string>(c.text)) << "value " << c.value;
  }
}

TEST(NumberFormat, InfinityAndNaNHaveNoText) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<Single>::infinity()), std::nullopt);
  EXPECT_EQ(FormatNumber(-std::numeric_limits<Single>::infinity()), std::nullopt);
  EXPECT_EQ(FormatNumber(std::numeric_limits<Single>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(FormatNumber(BitCopy<Single>(0xFF800001)), std::nullopt);  // negative signalling NaN
}

// The two places where fixed notation gives way to the exponent form, on both sides of each,
// and the 7-digit carry that moves a value across the upper one.
TEST(NumberFormat, LayoutSwitchesAtSevenDigitsEachSideOfThePoint) {
  EXPECT_EQ(FormatNumber(9999999.0f), " 9999999 ");
  EXPECT_EQ(FormatNumber(9999999.5f), " 1E+7 ");  // 8th digit 5 carries into an 8th place
  EXPECT_EQ(FormatNumber(1.5e7f), " 1.5E+7 ");
  EXPECT_EQ(FormatNumber(0.1f), " .1 ");
  EXPECT_EQ(FormatNumber(0.09999999f), " 9.999999E-2 ");  // eight places after the point
  EXPECT_EQ(FormatNumber(0.0123456f), " .0123456 ");      // j - E = 7: still fixed
  EXPECT_EQ(FormatNumber(0.00000099999f), " 9.9999E-7 ");
  EXPECT_EQ(FormatNumber(1.5f), " 1.5 ");
  EXPECT_EQ(FormatNumber(-1e-38f), "-9.999999E-39 ");  // subnormal: too few bits to come closer
}

// Every Single from a seeded sample of bit patterns, with the boundary significands of every
// exponent (zero, one, all ones) and a strided sweep of all patterns, against the reference.
TEST(NumberFormat, MatchesExactReference) {
  for (std::uint32_t exponentField = 0; exponentField < 0xFF; ++exponentField) {
    for (std::uint32_t significand : {0x000000u, 0x000001u, 0x400000u, 0x7FFFFFu}) {
      for (std::uint32_t sign : {0u, 0x80000000u}) {
        ExpectMatchesReference(sign | exponentField << 23 | significand);
      }
    }
  }
  std::mt19937 random(20240611);
  for (int i = 0; i < 300000; ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    if (IsFinitePattern(bits)) ExpectMatchesReference(bits);
  }
  // 16381 is prime, so the sweep meets every residue of the low bits.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 16381) {
    if (IsFinitePattern(static_cast<std::uint32_t>(bits))) {
      ExpectMatchesReference(static_cast<std::uint32_t>(bits));
    }
  }
}

}  // namespace
}  // namespace brindlex
