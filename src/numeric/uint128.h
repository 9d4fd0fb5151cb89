#pragma once
// Uint128: an unsigned 128-bit integer as two 64-bit words, for the significand arithmetic of
// Extended. It needs no compiler extension, so 32-bit targets build it as 64-bit ones do. Only
// what the arithmetic uses is here: shifts, bitwise operations, order, increment, the full
// 64x64-bit product and the 128-by-64-bit division.
//
// The product and the division have a portable form, always compiled, and use the compiler's
// 128-bit integer type as a fast path where it has one; both give the same bits. Defining
// BRINDLEX_PORTABLE_UINT128 makes the portable form the one in use, so that it can be tested
// against the hardware on a machine that has the fast path.

#include <compare>
#include <cstdint>

namespace brindlex {

class Uint128 {
 public:
  constexpr Uint128() = default;
  constexpr Uint128(std::uint64_t low) : low_(low) {}  // NOLINT: widens like a built-in type
  static constexpr Uint128 FromWords(std::uint64_t high, std::uint64_t low) {
    Uint128 x;
    x.high_ = high;
    x.low_ = low;
    return x;
  }

  constexpr std::uint64_t High() const { return high_; }
  constexpr std::uint64_t Low() const { return low_; }

  // Shifts take 0 <= n < 128, as for the built-in types.
  friend constexpr Uint128 operator<<(Uint128 x, unsigned n) {
    if (n == 0) return x;
    if (n >= 64) return FromWords(x.low_ << (n - 64), 0);
    return FromWords((x.high_ << n) | (x.low_ >> (64 - n)), x.low_ << n);
  }
  friend constexpr Uint128 operator>>(Uint128 x, unsigned n) {
    if (n == 0) return x;
    if (n >= 64) return FromWords(0, x.high_ >> (n - 64));
    return FromWords(x.high_ >> n, (x.low_ >> n) | (x.high_ << (64 - n)));
  }
  friend constexpr Uint128 operator|(Uint128 x, Uint128 y) {
    return FromWords(x.high_ | y.high_, x.low_ | y.low_);
  }
  friend constexpr Uint128 operator&(Uint128 x, Uint128 y) {
    return FromWords(x.high_ & y.high_, x.low_ & y.low_);
  }
  friend constexpr Uint128 operator-(Uint128 x, Uint128 y) {  // modulo 2^128
    return FromWords(x.high_ - y.high_ - (x.low_ < y.low_ ? 1 : 0), x.low_ - y.low_);
  }
  constexpr Uint128& operator<<=(unsigned n) { return *this = *this << n; }
  constexpr Uint128& operator>>=(unsigned n) { return *this = *this >> n; }
  constexpr Uint128& operator++() {
    if (++low_ == 0) ++high_;
    return *this;
  }

  // The high word decides first: the order of the numbers.
  friend constexpr bool operator==(Uint128, Uint128) = default;
  friend constexpr std::strong_ordering operator<=>(Uint128 x, Uint128 y) {
    if (x.high_ != y.high_) return x.high_ <=> y.high_;
    return x.low_ <=> y.low_;
  }

 private:
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

struct WordQuotient {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// a × b, exact.
Uint128 MultiplyWords(std::uint64_t a, std::uint64_t b);

// dividend ÷ divisor and the remainder. Requires dividend.High() < divisor (so divisor is not
// zero and the quotient fits one word).
WordQuotient DivideWords(Uint128 dividend, std::uint64_t divisor);

// The portable forms, whichever is in use; for the tests that hold the two against each other.
namespace portable {
Uint128 MultiplyWords(std::uint64_t a, std::uint64_t b);
WordQuotient DivideWords(Uint128 dividend, std::uint64_t divisor);
}  // namespace portable

}  // namespace brindlex
