#include "support/reference/golden_sample.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <version>

#include "numeric/bit_copy.h"

namespace brindlex::testing {
namespace {

constexpr std::int32_t Bias = 16383;
constexpr std::int32_t MaxExponent = 0x7ffe;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// The top `count` bits set (0..64).
std::uint64_t TopBits(std::uint64_t count) {
  return count == 0 ? 0 : ~std::uint64_t{0} << (64 - count);
}

Extended Make(bool negative, std::int32_t biasedExponent, std::uint64_t sig) {
  const auto signExp = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
  return Extended::FromBits(signExp, sig);
}

std::int32_t ExponentOf(Extended x) {
  return x.SignExp() & 0x7fff;
}

// Biased exponents to aim a product or quotient at: past the top, the last exponents below it,
// the first normal ones, the subnormals, and far enough below them to round to zero.
std::int32_t AimedResultExponent(GoldenSample& sample) {
  const auto step = static_cast<std::int32_t>(sample.Below(4));
  switch (sample.Below(5)) {
    case 0:
      return MaxExponent + 1 + step;
    case 1:
      return MaxExponent - step;
    case 2:
      return 1 + step;
    case 3:
      return -static_cast<std::int32_t>(sample.Below(66));
    default:
      return -64 - step;
  }
}

}  // namespace

std::uint64_t GoldenSample::Significand() {
  switch (Below(6)) {
    case 0:
      return Next();
    case 1: {  // few bits: exact products, ties
      const std::uint64_t bits = Next();
      return bits & TopBits(1 + Below(64));
    }
    case 2: {
      const std::uint64_t high = std::uint64_t{1} << Below(64);
      return high | std::uint64_t{1} << Below(64);
    }
    case 3:
      return TopBits(Below(65));  // ones from the top: carries run through
    case 4:
      return ~TopBits(Below(65));  // ones at the bottom
    default: {
      // 24 bits of a Single, then the bits that decide its rounding: just below, at or above
      // the halfway point.
      const std::uint64_t halfway = std::uint64_t{1} << 39;
      const std::uint64_t tails[] = {halfway - 1, halfway, halfway + 1, 0, 1};
      const std::uint64_t single = Next() & TopBits(24);
      return single | tails[Below(5)];
    }
  }
}

Extended GoldenSample::WithExponent(std::int32_t biasedExponent) {
  if (biasedExponent < 1 || biasedExponent > MaxExponent) return AnyExtended();
  const bool negative = AnySign();
  return Make(negative, biasedExponent, Significand() | IntegerBit);
}

Extended GoldenSample::AnyExtended() {
  switch (Below(8)) {
    case 0:
      return Make(AnySign(), 0, 0);
    case 1: {
      const std::uint64_t sig = Significand();
      const std::uint64_t subnormal = sig >> (1 + Below(63));
      return Make(AnySign(), 0, subnormal == 0 ? 1 : subnormal);
    }
    case 2:
      return WithExponent(Bias - 70 + static_cast<std::int32_t>(Below(141)));
    case 3:
      return WithExponent(MaxExponent - static_cast<std::int32_t>(Below(70)));
    case 4:
      return WithExponent(1 + static_cast<std::int32_t>(Below(70)));
    case 5:
      return WithExponent(Bias - 160 + static_cast<std::int32_t>(Below(300)));
    default:
      return WithExponent(1 + static_cast<std::int32_t>(Below(MaxExponent)));
  }
}

Extended GoldenSample::PartnerForMultiply(Extended a) {
  if (OneIn(2) || ExponentOf(a) == 0) return AnyExtended();
  // The product's exponent is about exponent(a) + exponent(b) - Bias.
  return WithExponent(AimedResultExponent(*this) - ExponentOf(a) + Bias);
}

Extended GoldenSample::PartnerForDivide(Extended a) {
  if (OneIn(2) || ExponentOf(a) == 0) return AnyExtended();
  // The quotient's exponent is about exponent(a) - exponent(b) + Bias.
  return WithExponent(ExponentOf(a) - AimedResultExponent(*this) + Bias);
}

Extended GoldenSample::PartnerForCompare(Extended a) {
  switch (Below(6)) {
    case 0:
      return a;
    case 1:
      return a.Negated();
    case 2:
      return Make(AnySign(), 0, 0);
    case 3: {
      // The next or previous significand at the same exponent (kept valid).
      std::uint64_t sig = OneIn(2) ? a.Significand() + 1 : a.Significand() - 1;
      sig = ExponentOf(a) != 0 ? sig | IntegerBit : sig & ~IntegerBit;
      return Extended::FromBits(a.SignExp(), sig);
    }
    case 4:
      return Make(a.IsNegative(), ExponentOf(a) == 0 ? 1 : ExponentOf(a) - 1,
                  a.Significand() | IntegerBit);
    default:
      return AnyExtended();
  }
}

Extended GoldenSample::NearInteger() {
  if (OneIn(4)) return AnyExtended();
  // Exponents from 1/4 to 2^66: the fraction bits run from all of the significand to none.
  return WithExponent(Bias - 2 + static_cast<std::int32_t>(Below(69)));
}

Extended GoldenSample::NearSingle() {
  if (OneIn(4)) return AnyExtended();
  // From below the smallest subnormal Single (2^-149) to past the largest (just under 2^128).
  return WithExponent(Bias - 152 + static_cast<std::int32_t>(Below(283)));
}

std::int64_t GoldenSample::AnyInt64() {
  if (OneIn(32)) return std::numeric_limits<std::int64_t>::min();
  const std::uint64_t bits = Next();
  const auto magnitude = static_cast<std::int64_t>(bits >> (1 + Below(63)));
  return AnySign() ? -magnitude : magnitude;
}

std::uint64_t GoldenSample::AnyUnsigned() {
  const std::uint64_t bits = OneIn(4) ? TopBits(Below(65)) : Next();
  return bits >> Below(64);
}

Single GoldenSample::AnyFiniteSingle() {
  const std::uint32_t sign = AnySign() ? 0x80000000u : 0;
  switch (Below(7)) {
    case 0:
      return BitCopy<Single>(sign | static_cast<std::uint32_t>(Below(0x7f800000)));
    case 1:
      return BitCopy<Single>(sign | static_cast<std::uint32_t>(Below(0x800000)));
    case 2:
      return BitCopy<Single>(sign | (0x7f7fffffu - static_cast<std::uint32_t>(Below(64))));
    case 3: {
      const auto whole = static_cast<Single>(Below(6000));  // exact
      return sign != 0 ? -whole : whole;
    }
    case 4: {
      // An odd integer below 2^24 scaled by a power of two: exact halves, quarters, ...
      const auto odd = static_cast<Single>(2 * Below(0x800000) + 1);
      const Single scaled = std::ldexp(odd, -static_cast<int>(Below(40)));
      return sign != 0 ? -scaled : scaled;
    }
    default: {
      // The Single nearest to a decimal of 7 or 8 digits, or one of its neighbours: the
      // values whose 7-digit rounding is closest to a tie or a carry.
      const Text decimal = DecimalStringNearSingle();
      Single value = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
      std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
#else
      // A standard library without the floating-point from_chars (WebAssembly's): strtof, which
      // rounds correctly as well; beyond the range from_chars leaves the value as it was (0)
      // where strtof gives an infinity. The golden digests show that both give the same sample.
      value = std::strtof(decimal.c_str(), nullptr);
      if (std::isinf(value)) value = 0;
#endif
      const auto bits = BitCopy<std::uint32_t>(value);
      const auto neighbour = bits + static_cast<std::uint32_t>(Below(3)) - 1;
      const bool finite = bits != 0 && neighbour < 0x7f800000u;
      return BitCopy<Single>(sign | (finite ? neighbour : bits));
    }
  }
}

Text GoldenSample::DecimalStringNearSingle() {
  const std::size_t length = 7 + Below(2);
  Text digits = OneIn(3) ? Text(7, '9') : Text();
  while (digits.size() < length) digits += static_cast<char>('0' + Below(10));
  if (digits[0] == '0') digits[0] = '1';
  if (OneIn(2)) digits += '5';  // a tie at the 8th digit
  // Within the Single range, subnormals included.
  const int exponent = static_cast<int>(Below(84)) - 45;
  return digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
}

std::uint32_t GoldenSample::AnySingleBits() {
  if (OneIn(16)) return static_cast<std::uint32_t>(Next()) | 0x7f800000u;
  return BitCopy<std::uint32_t>(AnyFiniteSingle());
}

Extended GoldenSample::AnyEntry() {
  switch (Below(4)) {
    case 0:
      return Extended::FromInt(static_cast<std::int64_t>(Below(3000)) - 200);
    case 1:
      return Extended::FromInt(static_cast<std::int64_t>(Below(100000)));
    case 2:
      return Extended::FromSingle(AnyFiniteSingle());
    default:
      return AnyExtended();
  }
}

Text GoldenSample::DigitRun(const char* digits, std::uint64_t maxLength) {
  const std::size_t count = std::char_traits<char>::length(digits);
  Text run;
  for (std::uint64_t length = Below(maxLength + 1); length > 0; --length) {
    run += digits[Below(count)];
  }
  return run;
}

Text GoldenSample::DecimalNumber() {
  Text number;
  if (OneIn(3)) number += OneIn(2) ? '-' : '+';
  if (OneIn(4)) number += DigitRun("0", 6);  // leading zeros do not count
  number += DigitRun("0123456789", OneIn(4) ? 25 : 8);
  if (OneIn(2)) {
    number += '.';
    if (OneIn(4)) number += DigitRun("0", 12);
    number += DigitRun("0123456789", OneIn(4) ? 25 : 8);
  }
  if (OneIn(2)) {
    number += "EeDd"[Below(4)];
    if (OneIn(2)) number += OneIn(2) ? '-' : '+';
    // Exponents near the ends of the Single range, of the extended range, and of the
    // 9999 limit.
    const std::uint64_t targets[] = {0, 9, 38, 45, 300, 4915, 4933, 4950, 9999, 123456};
    std::uint64_t exponent = targets[Below(10)];
    exponent += exponent < 20 ? Below(20) : Below(40) - 20;
    if (!OneIn(8)) number += std::to_string(exponent);
  }
  return number;
}

Text GoldenSample::RadixNumber() {
  Text number = "&";
  const char* digits = "01234567";
  switch (Below(6)) {
    case 0:
      number += OneIn(2) ? 'H' : 'h';
      digits = "0123456789ABCDEFabcdef";
      break;
    case 1:
      number += "OoQq"[Below(4)];
      break;
    case 2:
      number += OneIn(2) ? 'B' : 'b';
      digits = "01";
      break;
    case 3:
      number += "Gz9 "[Below(4)];
      break;
    default:
      break;  // no letter: octal digits straight after the "&"
  }
  if (OneIn(4)) number += '0';
  // Up to 70 digits: past 64 bits in every radix.
  number += DigitRun(digits, OneIn(3) ? 70 : 18);
  const char* suffixes[] = {"", "", "%", "&", "&&", "?", "??", "???"};
  number += suffixes[Below(8)];
  return number;
}

Text GoldenSample::AnyEntryLine() {
  if (OneIn(20)) {
    Text bytes;
    for (std::uint64_t length = Below(40); length > 0; --length) {
      bytes += static_cast<char>(Next() & 0xff);
    }
    return bytes;
  }
  Text line = DigitRun(" \t\n", 3);
  switch (Below(10)) {
    case 0:
      line += RadixNumber();
      break;
    case 1:
      line += OneIn(2) ? "-" : "+";
      line += RadixNumber();
      break;
    case 2:
      line += DigitRun("+-.,eE&xa ", 4);
      break;
    default:
      line += DecimalNumber();
      break;
  }
  const char* tails[] = {"", "", " ", ",480", " , 7", "x480", ".5", "e7", "abc", "\t"};
  line += tails[Below(10)];
  return line;
}

}  // namespace brindlex::testing
