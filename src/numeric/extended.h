#pragma once
// Extended: a finite number in IEEE 754 double-extended format (sign, 15-bit exponent, 64-bit
// significand with an explicit integer bit), computed in portable integer arithmetic so that
// every platform gives the same bits. Rounding is always to nearest, ties to even. Operations
// that can fault return the fault beside the value; when the fault is not Fault::None the value
// must not be used (the caller records the fault and stores nothing).
//
// The bit layout is that of the x86 80-bit format: signExp holds the sign in bit 15 and the
// biased exponent (bias 16383) in bits 0..14; sig holds the significand, bit 63 the integer bit.
// Exponent field 0 holds zeros and subnormals (integer bit clear). No value is infinite or NaN:
// a result that would be one is a fault instead.

#include <compare>
#include <cstdint>

#include "numeric/fault.h"
#include "numeric/single.h"

namespace brindlex {

class Extended {
 public:
  constexpr Extended() = default;  // +0

  static Extended FromInt(std::int64_t value);        // exact
  static Extended FromUnsigned(std::uint64_t value);  // exact
  static Extended FromSingle(Single value);           // exact; value must be finite
  static constexpr Extended FromBits(std::uint16_t signExp, std::uint64_t sig) {
    Extended x;
    x.signExp_ = signExp;
    x.sig_ = sig;
    return x;
  }

  constexpr std::uint16_t SignExp() const { return signExp_; }
  constexpr std::uint64_t Significand() const { return sig_; }
  constexpr bool IsNegative() const { return (signExp_ & 0x8000) != 0; }
  constexpr bool IsZero() const { return sig_ == 0; }
  constexpr Extended Negated() const { return FromBits(signExp_ ^ 0x8000, sig_); }

  // Bit-for-bit equality (so +0 and -0 differ); use Compare for numeric order.
  friend constexpr bool operator==(const Extended&, const Extended&) = default;

 private:
  std::uint16_t signExp_ = 0;
  std::uint64_t sig_ = 0;
};

struct ExtendedResult {
  Extended value;
  Fault fault = Fault::None;
};

struct SingleResult {
  Single value = 0;
  Fault fault = Fault::None;
};

// a × b, rounded. Faults: Overflow beyond the largest finite Extended.
ExtendedResult Multiply(Extended a, Extended b);

// a ÷ b, rounded. Faults: DivisionByZero (b zero, a not), InvalidDivision (both zero),
// Overflow beyond the largest finite Extended.
ExtendedResult Divide(Extended a, Extended b);

// The greatest integer not above a (toward negative infinity); exact, cannot fault.
// Floor of -0 is -0; floor of a negative value above -1 is -1.
Extended Floor(Extended a);

// Numeric order: -0 equals +0.
std::partial_ordering Compare(Extended a, Extended b);

// Reduces a to the nearest Single (ties to even, gradual underflow, no fault on underflow or
// inexactness). Faults: Overflow when the rounded magnitude exceeds the largest finite Single.
SingleResult StoreSingle(Extended a);

}  // namespace brindlex
