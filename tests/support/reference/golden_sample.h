#pragma once
// Seeded inputs for the golden vectors, the same sequence on every platform: only the raw
// output of std::mt19937_64 (fixed by the C++ standard) and our own integer arithmetic on it.
// The standard distributions are not used, since their output differs between libraries, and
// no expression draws twice: the order in which operands are evaluated differs between
// compilers and processors (g++ takes a call's arguments in another order on aarch64).
//
// The inputs lean towards the places where arithmetic goes wrong: exponents at the ends of the
// range and of the Single range, subnormals, zeros of either sign, significands with few bits,
// runs of ones and rounding ties, and operand pairs whose result lands near overflow or
// underflow.

#include <cstdint>
#include <random>
#include <string>

#include "numeric/extended.h"
#include "numeric/single.h"
#include "text/text.h"

namespace brindlex::testing {

class GoldenSample {
 public:
  explicit GoldenSample(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t Next() { return engine_(); }
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }  // bound > 0
  bool OneIn(std::uint64_t chance) { return Below(chance) == 0; }

  // Any finite Extended, zeros and subnormals included.
  Extended AnyExtended();
  // A normal Extended with this biased exponent; AnyExtended when the exponent lies outside
  // 1..0x7FFE, so that callers can aim past the ends of the range without checking.
  Extended WithExponent(std::int32_t biasedExponent);
  // A second operand for a: often one chosen so that the product or quotient lands near the
  // top of the range, in the subnormals or below them.
  Extended PartnerForMultiply(Extended a);
  Extended PartnerForDivide(Extended a);
  // A partner for an order comparison: often equal, negated, a neighbour, or a zero.
  Extended PartnerForCompare(Extended a);
  // Values around integers, for the floor.
  Extended NearInteger();
  // Values around the Single range and its rounding ties, for the store into a Single.
  Extended NearSingle();

  std::int64_t AnyInt64();
  std::uint64_t AnyUnsigned();
  // Any finite Single, subnormals, zeros and exact binary fractions included.
  Single AnyFiniteSingle();
  // Any Single bit pattern, infinities and NaNs included.
  Single AnySingle();
  // An entry for the resize computation, as the dialogue would receive it.
  Extended AnyEntry();
  // A line as a user might type it at a number prompt: decimal and radix numbers with their
  // signs, points, exponents and suffixes, blanks before and junk after, sometimes random bytes.
  Text AnyEntryLine();

 private:
  std::uint64_t Significand();
  bool AnySign() { return (Next() & 1) != 0; }
  Text DigitRun(const char* digits, std::uint64_t maxLength);
  Text DecimalNumber();
  Text RadixNumber();
  Text DecimalStringNearSingle();

  std::mt19937_64 engine_;
};

}  // namespace brindlex::testing
