#pragma once
// A slow, independent reading of decimal entries for checking ParseNumber: the text is taken
// apart in a different way (all mantissa digits kept as a string, the point as a position), and
// the value is the exact M × 10^k or M ÷ 10^-k of big-integer arithmetic, rounded once to a
// 64-bit significand, nearest, ties to even. For |k| <= 27 the power of ten is exact in the
// Extended format too, so that is what ParseNumber must give; beyond it the reference declines.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numeric/extended.h"
#include "support/reference/big_unsigned.h"

namespace brindlex::testing {

// A decimal entry taken apart: its value is ±m × 10^k, unless it is zero or out of range.
struct DecimalEntry {
  bool negative = false;
  bool zero = false;    // no significant digit at all
  bool huge = false;    // e >= 4933: 2^127
  bool tiny = false;    // e <= -4933: zero
  std::uint64_t m = 0;  // the first 18 significant digits
  std::int64_t k = 0;
};

// The decimal entry at the start of text; nothing when the text starts with the radix form.
inline std::optional<DecimalEntry> ReadDecimalEntry(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  if (i < text.size() && text[i] == '&') return std::nullopt;

  DecimalEntry entry;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) entry.negative = text[i++] == '-';

  std::string digits;  // every mantissa digit, leading zeros included
  std::optional<std::size_t> point;
  for (; i < text.size(); ++i) {
    if (digit(text[i])) {
      digits += text[i];
    } else if (text[i] == '.' && !point) {
      point = digits.size();
    } else {
      break;
    }
  }
  long long typedExponent = 0;
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    for (; i < text.size() && digit(text[i]); ++i) {
      typedExponent = std::min(typedExponent * 10 + (text[i] - '0'), 9999LL);
    }
    if (negativeExponent) typedExponent = -typedExponent;
  }

  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    entry.zero = true;
    return entry;
  }
  const std::string significant = digits.substr(first);
  // 0.significant × 10^e: the point stands (point - first) places after d1.
  const long long e = static_cast<long long>(point.value_or(digits.size())) -
                      static_cast<long long>(first) + typedExponent;
  entry.huge = e >= 4933;
  entry.tiny = e <= -4933;
  const std::string used = significant.substr(0, 18);
  entry.m = std::stoull(used);
  entry.k = e - static_cast<long long>(used.size());
  return entry;
}

// ±m × 10^k rounded once to a 64-bit significand (nearest, ties to even); m not zero and
// |k| small enough that the result is a normal Extended.
inline Extended RoundedDecimal(bool negative, std::uint64_t m, int k) {
  BigUnsigned numerator(m);
  BigUnsigned denominator(1);
  if (k >= 0) {
    numerator.Multiply(BigUnsigned::Power(10, k));
  } else {
    denominator = BigUnsigned::Power(10, -k);
  }
  // Scale so that the quotient has at least 66 bits: 64 kept, a rounding bit, and more.
  const int scale = std::max(0, 66 + denominator.BitLength() - numerator.BitLength());
  numerator.ShiftLeft(scale);
  const auto [quotient, remainder] = Divide(numerator, denominator);

  const int length = quotient.BitLength();
  const int dropped = length - 64;
  std::uint64_t sig = quotient.Bits(dropped, 64);
  const bool half = quotient.Bit(dropped - 1);
  const bool beyondHalf = quotient.AnyBitBelow(dropped - 1) || !remainder.IsZero();
  int topExponent = length - 1 - scale;  // the weight of the top bit of sig
  if (half && (beyondHalf || (sig & 1) != 0)) {
    if (++sig == 0) {  // carried out of 64 bits
      sig = std::uint64_t{1} << 63;
      ++topExponent;
    }
  }
  const auto biased = static_cast<std::uint16_t>(16383 + topExponent);
  return Extended::FromBits(static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0)), sig);
}

// What ParseNumber must give for a decimal entry, when this reference can tell: the entry is
// zero, out of range either way, or has |k| <= 27. Nothing for the radix form and larger |k|.
inline std::optional<Extended> SlowDecimalValue(std::string_view text) {
  const std::optional<DecimalEntry> entry = ReadDecimalEntry(text);
  if (!entry) return std::nullopt;
  const std::uint16_t sign = entry->negative ? 0x8000 : 0;
  if (entry->zero || entry->tiny) return Extended::FromBits(sign, 0);
  if (entry->huge) return Extended::FromBits(static_cast<std::uint16_t>(sign | 0x407E), 1ULL << 63);
  if (entry->k < -27 || entry->k > 27) return std::nullopt;
  return RoundedDecimal(entry->negative, entry->m, static_cast<int>(entry->k));
}

}  // namespace brindlex::testing
