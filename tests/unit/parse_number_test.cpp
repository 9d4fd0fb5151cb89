#include "numeric/parse_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "numeric/bit_copy.h"
#include "support/reference/hex_text.h"
#include "support/reference/slow_decimal.h"

namespace brindlex {
namespace {

using testing::Hex;

std::uint32_t BitsOf(Single x) {
  return BitCopy<std::uint32_t>(x);
}

constexpr std::uint32_t PositiveZero = 0x00000000;
constexpr std::uint32_t NegativeZero = 0x80000000;

// The typed lines and what the dialogue then stores; nothing where the store overflows.
TEST(ParseNumber, WorkedExamplesAsStored) {
  struct Case {
    std::string text;
    std::optional<std::uint32_t> stored;
  };
  const Case cases[] = {
      {"640", BitsOf(640)},
      {"  640  ", BitsOf(640)},
      {"640,480", BitsOf(640)},
      {"640x480", BitsOf(640)},
      {"1 024", BitsOf(1)},
      {"1024.5", BitsOf(1024.5f)},
      {".5", BitsOf(0.5f)},
      {"-3", BitsOf(-3)},
      {"+7", BitsOf(7)},
      {"0.1", 0x3DCCCCCD},
      {"1e3", BitsOf(1000)},
      {"1E3", BitsOf(1000)},
      {"1d3", BitsOf(1000)},
      {"1D3", BitsOf(1000)},
      {"2.5D2", BitsOf(250)},
      {"1e", BitsOf(1)},
      {"1e+", BitsOf(1)},
      {"1e-", BitsOf(1)},
      {"12abc", BitsOf(12)},
      {"1.5.3", BitsOf(1.5f)},
      {"16777217", BitsOf(16777216)},  // tie to even when stored
      {"123456789012345678901", 0x60D629D4},
      {"3.4028235E38", 0x7F7FFFFF},
      {"3.4028236E38", std::nullopt},
      {"3.5E38", std::nullopt},
      {"1E39", std::nullopt},
      {"1E5000", 0x7F000000},  // 2^127
      {"-1E5000", 0xFF000000},
      {"1E-5000", PositiveZero},
      {"", PositiveZero},
      {"abc", PositiveZero},
      {".", PositiveZero},
      {"0x1F", PositiveZero},
      {"-", NegativeZero},
      {"--5", NegativeZero},
      {"- 5", NegativeZero},
      {"&H1F", BitsOf(31)},
      {"&h1f", BitsOf(31)},
      {"&HFFFF", BitsOf(-1)},
      {"&H0FFFF", BitsOf(65535)},
      {"&HFFFF&", BitsOf(65535)},
      {"&HFFFF?", BitsOf(65535)},
      {"&H8000", BitsOf(-32768)},
      {"&H10000", BitsOf(65536)},
      {"&HFFFFFFFF", BitsOf(-1)},
      {"&HFFFFFFFF&&", BitsOf(4294967296.0f)},
      {"&B101", BitsOf(5)},
      {"&O17", BitsOf(15)},
      {"&Q17", BitsOf(15)},
      {"&17", BitsOf(15)},
      {"&1F", BitsOf(1)},
      {"&H1G", BitsOf(1)},
      {"&", PositiveZero},
      {"&H", PositiveZero},
  };
  for (const Case& c : cases) {
    const ExtendedResult parsed = ParseNumber(c.text);
    ASSERT_EQ(parsed.fault, Fault::None) << '"' << c.text << '"';
    const SingleResult stored = StoreSingle(parsed.value);
    if (c.stored) {
      EXPECT_EQ(stored.fault, Fault::None) << '"' << c.text << '"';
      EXPECT_EQ(BitsOf(stored.value), *c.stored) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(stored.fault, Fault::Overflow) << '"' << c.text << '"';
    }
  }
}

// Text that spells no number: zero, negative only after a "-". Blanks are space, tab and line
// feed and nothing else; a code 0 is an ordinary character that ends the number.
TEST(ParseNumber, BlanksAndTextWithoutANumber) {
  struct Case {
    std::string text;
    Extended value;
  };
  const Extended zero;
  const Case cases[] = {
      {"   ", zero},
      {"+", zero},
      {"-.", zero.Negated()},
      {"-0", zero.Negated()},
      {"0.000E5", zero},
      {"-&H10", zero.Negated()},  // a sign makes it decimal, and "&" is no digit
      {"E5", zero},
      {"\t\n 42", Extended::FromUnsigned(42)},
      {"\r42", zero},
      {"\f42", zero},
      {std::string("4\0"
                   "2",
                   3),
       Extended::FromUnsigned(4)},
      {" +.5e1x", Extended::FromUnsigned(5)},
      {"0005", Extended::FromUnsigned(5)},
      {"  &h 1", zero},
      {"1e+-2", Extended::FromUnsigned(1)},
  };
  for (const Case& c : cases) {
    const ExtendedResult parsed = ParseNumber(c.text);
    EXPECT_EQ(parsed.fault, Fault::None);
    EXPECT_EQ(parsed.value, c.value) << '"' << c.text << "\" gave " << Hex(parsed.value);
  }
}

// The radix form's sign rules, suffixes and limits, beyond the worked examples.
TEST(ParseNumber, RadixPatternsAndSuffixes) {
  struct Case {
    const char* text;
    Extended value;
  };
  const Extended zero;
  const Case cases[] = {
      {"&HFFFF%", Extended::FromInt(-1)},      // "%" changes nothing
      {"&H7FFF", Extended::FromInt(32767)},    // below the 16-bit sign rule
      {"&H8000&", Extended::FromInt(32768)},   // "&" keeps 16-bit patterns
      {"&HFFFFFFFF&", Extended::FromInt(-1)},  // but not 32-bit ones
      {"&H80000000", Extended::FromInt(-2147483648LL)},
      {"&H7FFFFFFF", Extended::FromInt(2147483647)},
      {"&H100000000", Extended::FromInt(4294967296LL)},
      {"&HFFFFFFFFFFFFFFFF", Extended::FromInt(-1)},  // read as a signed 64-bit integer
      {"&H8000000000000000", Extended::FromInt(INT64_MIN)},
      {"&H0FFFFFFFFFFFFFFFF", Extended::FromUnsigned(UINT64_MAX)},  // leading 0: as it stands
      {"&H00000000000000000000001", Extended::FromUnsigned(1)},     // zeros need no bits
      {"&H10000000000000000", zero},                                // 65 bits
      {"&H10000000000000000&&", zero},
      {"&HFFFFFFFFFFFFFFFF?", zero},  // unsigned with the top bit set
      {"&H7FFFFFFFFFFFFFFF??", Extended::FromInt(INT64_MAX)},
      {"&HFFFFFFFF???", Extended::FromUnsigned(4294967295u)},
      {"&O177777", Extended::FromInt(-1)},
      {"&1777777777777777777777", Extended::FromInt(-1)},  // 64 bits of ones in octal
      {"&2000000000000000000000", zero},                   // 65 bits
      {"&B1111111111111111", Extended::FromInt(-1)},
      {"&b0101", Extended::FromUnsigned(5)},
      {"&O8", zero},
      {"&9", zero},
      {"&Hx", zero},
      {"  &H10", Extended::FromUnsigned(16)},
  };
  for (const Case& c : cases) {
    const ExtendedResult parsed = ParseNumber(c.text);
    EXPECT_EQ(parsed.fault, Fault::None);
    EXPECT_EQ(parsed.value, c.value) << '"' << c.text << "\" gave " << Hex(parsed.value);
  }
}

// M holds the first 18 significant digits exactly; the 19th and later are dropped (not rounded)
// but still count as places.
TEST(ParseNumber, EighteenSignificantDigitsReachTheValue) {
  EXPECT_EQ(ParseNumber("123456789012345678").value, Extended::FromUnsigned(123456789012345678));
  EXPECT_EQ(ParseNumber("1234567890123456789").value, Extended::FromUnsigned(1234567890123456780));
  EXPECT_EQ(ParseNumber("999999999999999999").value, Extended::FromUnsigned(999999999999999999));
  EXPECT_EQ(ParseNumber("9999999999999999999").value, Extended::FromUnsigned(9999999999999999990u));
  // Leading zeros are not significant digits: all 18 nonzero-led digits still count.
  EXPECT_EQ(ParseNumber("000123456789012345678").value, Extended::FromUnsigned(123456789012345678));
  EXPECT_EQ(ParseNumber("0.00123456789012345678999E21").value,
            Extended::FromUnsigned(1234567890123456780));
}

// From e = 4933 on the value is 2^127 with the sign; down at e = -4933 it is zero with the
// sign. Neither is a fault.
TEST(ParseNumber, DecimalExponentLimits) {
  const Extended twoTo127 = Extended::FromBits(0x407E, 0x8000000000000000);
  EXPECT_EQ(ParseNumber("1E4932").value, twoTo127);  // e = 4933
  EXPECT_EQ(ParseNumber(".1E4933").value, twoTo127);
  EXPECT_EQ(ParseNumber("-1E99999").value, twoTo127.Negated());
  EXPECT_NE(ParseNumber("9.9E4931").value, twoTo127);  // e = 4932: a real, huge value
  EXPECT_EQ(StoreSingle(ParseNumber("9.9E4931").value).fault, Fault::Overflow);

  EXPECT_EQ(ParseNumber("1E-4934").value, Extended());  // e = -4933
  EXPECT_EQ(ParseNumber("-1E-4934").value, Extended().Negated());
  EXPECT_EQ(ParseNumber("1E-4934").fault, Fault::None);
  EXPECT_EQ(ParseNumber("-1E-99999").value, Extended().Negated());
}

// The typed exponent stops at 9999, which only shows when the mantissa itself reaches far:
// 5100 zeros after the point and E10000 make e = -5100 + 9999.
TEST(ParseNumber, TypedExponentStopsGrowingAt9999) {
  const std::string text = "." + std::string(5100, '0') + "1E10000";
  EXPECT_EQ(ParseNumber(text).value, ParseNumber("1E4898").value);
  EXPECT_EQ(ParseNumber("1E00000000000000000000000003").value, Extended::FromUnsigned(1000));
}

// For k <= -4933 with e above -4933, building 10^-k overflows: the fault comes back with zero
// carrying the number's sign. One place less is a subnormal Extended and no fault.
TEST(ParseNumber, PowerOfTenOverflowIsAFault) {
  struct Case {
    const char* text;
    bool negative;
  };
  for (const Case c : {Case{"1E-4933", false}, Case{"-1E-4933", true}, Case{"123E-4935", false},
                       Case{"0.00001E-4928", false}, Case{"-99999999999999999999E-4950", true}}) {
    const ExtendedResult parsed = ParseNumber(c.text);
    EXPECT_EQ(parsed.fault, Fault::Overflow) << c.text;
    EXPECT_EQ(parsed.value, c.negative ? Extended().Negated() : Extended()) << c.text;
  }
  const ExtendedResult boundary = ParseNumber("1E-4932");
  EXPECT_EQ(boundary.fault, Fault::None);
  EXPECT_FALSE(boundary.value.IsZero());
  EXPECT_EQ(boundary.value.SignExp(), 0);  // below the smallest normal Extended
  EXPECT_EQ(StoreSingle(boundary.value).value, 0.0f);
}

// Beyond 10^27 the value is what the prescribed construction gives, which is not always the
// correctly rounded one. The bits were worked out apart from this code, by rational
// arithmetic that rounds each step; the comment tells what another order would give.
TEST(ParseNumber, LargePowersFollowTheConstruction) {
  struct Case {
    const char* text;
    std::uint16_t signExp;
    std::uint64_t sig;
  };
  const Case cases[] = {
      {"1E27", 0x4058, 0xCECB8F27F4200F3A},      // exact
      {"1E28", 0x405C, 0x813F3978F8940984},      // nearest to 10^28
      {"1E33", 0x406C, 0xC5371912364CE306},      // correctly rounded: ...305
      {"1E43", 0x408D, 0xE596B7B0C643C71A},      // highest step first: ...719
      {"1E-30", 0x3F9B, 0xA2425FF75E14FC31},     // correctly rounded: ...FC32
      {"1E4500", 0x7A63, 0xCC910E78664E5137},    // correctly rounded: ...136
      {"1E4600", 0x7BAF, 0xE9D12BDA62535427},    // 10^4096 first: ...426
      {"1E4931", 0x7FFB, 0xAC23C22116CBF8A4},    // 10^4096 first: ...8A3
      {"-1E-4500", 0x859A, 0xA02EBA538AC25A32},  // correctly rounded: ...A33
      {"999999999999999999E4914", 0x7FFE, 0xD72CB2A95C7EF6BE},
  };
  for (const Case& c : cases) {
    const ExtendedResult parsed = ParseNumber(c.text);
    EXPECT_EQ(parsed.fault, Fault::None) << c.text;
    EXPECT_EQ(parsed.value, Extended::FromBits(c.signExp, c.sig))
        << c.text << " gave " << Hex(parsed.value);
  }
}

// A random decimal entry built to exercise the syntax: blanks, sign, leading zeros, the point
// anywhere, any exponent letter and sign, and junk after the number.
std::string RandomDecimalEntry(std::mt19937_64& random) {
  auto pick = [&random](int below) { return static_cast<int>(random() % below); };
  std::string text(pick(3), " \t\n"[pick(3)]);
  if (pick(3) == 0) text += "+-"[pick(2)];
  std::string digits(pick(4) == 0 ? pick(5) : 0, '0');
  const int count = 1 + pick(24);
  for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + pick(10));
  if (pick(2) == 0) digits.insert(digits.begin() + pick(static_cast<int>(digits.size()) + 1), '.');
  text += digits;
  if (pick(3) != 0) {
    text += "EeDd"[pick(4)];
    if (pick(2) == 0) text += "+-"[pick(2)];
    text += std::to_string(pick(50));
  }
  if (pick(2) == 0) text += ".,x 9E"[pick(6)];
  return text;
}

// Differential check against the independent big-integer reading: every entry whose power of
// ten is exact must come out correctly rounded.
TEST(ParseNumber, MatchesSlowDecimalReference) {
  std::mt19937_64 random(77031);
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = RandomDecimalEntry(random);
    const std::optional<Extended> expected = testing::SlowDecimalValue(text);
    if (!expected) continue;
    ++compared;
    const ExtendedResult parsed = ParseNumber(text);
    ASSERT_EQ(parsed.fault, Fault::None) << '"' << text << '"';
    ASSERT_EQ(parsed.value, *expected)
        << '"' << text << "\" gave " << Hex(parsed.value) << ", expected " << Hex(*expected);
  }
  // The generator must keep reaching the reference, or this test would check nothing.
  EXPECT_GT(compared, 10000);
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
// The x86 long double is the Extended format in hardware, so the construction done in it, with
// each step taken as the correctly rounded strtold of the power, must give the same bits for
// every power of ten, subnormal results and overflow included.
long double HardwarePowerOfTen(int n) {
  static const long double steps[10] = {
      std::strtold("1e8", nullptr),    std::strtold("1e16", nullptr),
      std::strtold("1e32", nullptr),   std::strtold("1e64", nullptr),
      std::strtold("1e128", nullptr),  std::strtold("1e256", nullptr),
      std::strtold("1e512", nullptr),  std::strtold("1e1024", nullptr),
      std::strtold("1e2048", nullptr), std::strtold("1e4096", nullptr)};
  const int rest = n > 4096 ? n - 4096 : n;
  long double power = 1;
  for (int i = 0; i < rest % 8; ++i) power *= 10;
  for (int bits = rest / 8, j = 0; bits != 0; bits >>= 1, ++j) {
    if (bits & 1) power *= steps[j];
  }
  if (n > 4096) power *= steps[9];
  return power;
}

Extended FromHardware(long double x) {
  std::uint64_t sig = 0;
  std::uint16_t signExp = 0;
  std::memcpy(&sig, &x, sizeof sig);
  std::memcpy(&signExp, reinterpret_cast<const char*>(&x) + sizeof sig, sizeof signExp);
  return Extended::FromBits(signExp, sig);
}

TEST(ParseNumber, MatchesHardwareExtendedOverTheWholeRange) {
  std::mt19937_64 random(5150);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t m = 1 + random() % 999999999999999999u;
    const int n = static_cast<int>(std::to_string(m).size());
    // k from where e = k + n is -4932 up to where it is 4932.
    const int k = -4932 - n + static_cast<int>(random() % (2 * 4932 + 1));
    const std::string text = std::to_string(m) + "E" + std::to_string(k);
    const ExtendedResult parsed = ParseNumber(text);
    const long double power = HardwarePowerOfTen(k >= 0 ? k : -k);
    const long double mantissa = static_cast<long double>(m);
    if (power > LDBL_MAX) {
      ASSERT_EQ(parsed.fault, Fault::Overflow) << text;
      continue;
    }
    const Extended expected = FromHardware(k >= 0 ? mantissa * power : mantissa / power);
    ASSERT_EQ(parsed.fault, Fault::None) << text;
    ASSERT_EQ(parsed.value, expected)
        << text << " gave " << Hex(parsed.value) << ", expected " << Hex(expected);
  }
}
#endif

}  // namespace
}  // namespace brindlex
