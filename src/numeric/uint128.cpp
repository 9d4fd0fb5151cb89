#include "numeric/uint128.h"

#include <bit>
#include <cassert>
#include <cstdint>

namespace brindlex {
namespace portable {
namespace {

constexpr std::uint64_t HalfMask = 0xFFFFFFFF;
constexpr std::uint64_t HalfBase = std::uint64_t{1} << 32;

}  // namespace

// Schoolbook multiplication in 32-bit halves: four partial products of at most 64 bits each,
// the middle two added with their carries.
Uint128 MultiplyWords(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & HalfMask;
  const std::uint64_t aHigh = a >> 32;
  const std::uint64_t bLow = b & HalfMask;
  const std::uint64_t bHigh = b >> 32;

  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highHigh = aHigh * bHigh;

  // Bits 32..95: three 32-bit quantities summed, which fits 64 bits without loss.
  const std::uint64_t middle = (lowLow >> 32) + (highLow & HalfMask) + (lowHigh & HalfMask);
  const std::uint64_t low = (middle << 32) | (lowLow & HalfMask);
  const std::uint64_t high = highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32);
  return Uint128::FromWords(high, low);
}

// Long division of a four-digit dividend by a two-digit divisor in base 2^32 (Knuth's
// algorithm D). The divisor is first shifted until its top bit is set, which keeps each
// estimated quotient digit at most two above the true one; the estimate is then corrected
// against the divisor's second digit, after which it is exact. Two quotient digits, since the
// quotient fits one word.
WordQuotient DivideWords(Uint128 dividend, std::uint64_t divisor) {
  assert(dividend.High() < divisor && "the quotient must fit one word");
  const unsigned shift = static_cast<unsigned>(std::countl_zero(divisor));
  const std::uint64_t d = divisor << shift;
  const Uint128 n = dividend << shift;  // the top word stays below d, so nothing is lost
  const std::uint64_t dHigh = d >> 32;
  const std::uint64_t dLow = d & HalfMask;

  // One quotient digit of (top × 2^32 + next) ÷ d, where top < d; top becomes the remainder.
  auto digit = [&](std::uint64_t& top, std::uint64_t next) {
    std::uint64_t q = top / dHigh;
    std::uint64_t rest = top - q * dHigh;
    while (q >= HalfBase || q * dLow > ((rest << 32) | next)) {
      --q;
      rest += dHigh;
      if (rest >= HalfBase) break;
    }
    // The true remainder is below d, so the wrapped arithmetic gives it exactly.
    top = ((top << 32) | next) - q * d;
    return q;
  };

  std::uint64_t top = n.High();
  const std::uint64_t qHigh = digit(top, n.Low() >> 32);
  const std::uint64_t qLow = digit(top, n.Low() & HalfMask);
  return {(qHigh << 32) | qLow, top >> shift};
}

}  // namespace portable

#if defined(__SIZEOF_INT128__) && !defined(BRINDLEX_PORTABLE_UINT128)

namespace {
__extension__ typedef unsigned __int128 Native128;

Native128 ToNative(Uint128 x) {
  return (Native128{x.High()} << 64) | x.Low();
}
}  // namespace

Uint128 MultiplyWords(std::uint64_t a, std::uint64_t b) {
  const Native128 product = Native128{a} * b;
  return Uint128::FromWords(static_cast<std::uint64_t>(product >> 64),
                            static_cast<std::uint64_t>(product));
}

WordQuotient DivideWords(Uint128 dividend, std::uint64_t divisor) {
  assert(dividend.High() < divisor && "the quotient must fit one word");
  const Native128 n = ToNative(dividend);
  return {static_cast<std::uint64_t>(n / divisor), static_cast<std::uint64_t>(n % divisor)};
}

#else

Uint128 MultiplyWords(std::uint64_t a, std::uint64_t b) {
  return portable::MultiplyWords(a, b);
}

WordQuotient DivideWords(Uint128 dividend, std::uint64_t divisor) {
  return portable::DivideWords(dividend, divisor);
}

#endif

}  // namespace brindlex
