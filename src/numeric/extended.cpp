#include "numeric/extended.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>

#include "numeric/bit_copy.h"
#include "numeric/uint128.h"

// Every operation has the same shape: unpack the operands, leave early for the special operands
// (zeros, a zero divisor), normalise subnormals, compute the exact result or its truncation with
// a sticky bit, and hand that to one rounding routine. Results are those of x87 arithmetic with
// 64-bit precision control, rounding to nearest and every exception masked, except that where
// the hardware would deliver an infinity or a NaN the operation reports a fault instead.

namespace brindlex {
namespace {

constexpr std::int32_t ExpBias = 16383;
constexpr std::int32_t MaxExp = 0x7FFE;  // largest exponent field of a finite value
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;

// Single precision: 8-bit exponent field (bias 127), 23 stored fraction bits.
constexpr std::int32_t SingleExpBias = 127;
constexpr std::int32_t SingleMaxExp = 0xFE;
constexpr int SingleFractionBits = 23;

// An operand taken apart: value = sig × 2^(exp − ExpBias − 63). After Unpack, a nonzero sig
// has its top bit set, so exp may lie below 1 for a subnormal operand.
struct Unpacked {
  bool sign;
  std::int32_t exp;
  std::uint64_t sig;
};

// Takes a finite value apart by its value: a zero exponent field counts as exponent 1 (so the
// subnormals line up with the smallest normals), and the significand is shifted up until its top
// bit is set. Encodings that this class never produces (an exponent field with the integer bit
// clear) are read by their value the same way.
Unpacked Unpack(Extended a) {
  const std::int32_t expField = a.SignExp() & 0x7FFF;
  assert(expField != 0x7FFF && "Extended holds finite values only");
  Unpacked u{a.IsNegative(), expField == 0 ? 1 : expField, a.Significand()};
  if (u.sig != 0) {
    const int shift = std::countl_zero(u.sig);
    u.sig <<= shift;
    u.exp -= shift;
  }
  return u;
}

constexpr Extended Pack(bool sign, std::int32_t expField, std::uint64_t sig) {
  return Extended::FromBits(
      static_cast<std::uint16_t>((sign ? 0x8000 : 0) | static_cast<std::uint16_t>(expField)), sig);
}

constexpr Extended Zero(bool sign) {
  return Pack(sign, 0, 0);
}

// Shifts sig right by dist bits; if any 1 bit is shifted out, the lowest bit of the result is
// set ("jammed"), so that rounding still sees that the value lies above the truncation. dist
// may be any size: beyond 127 every bit is shifted out.
Uint128 ShiftRightJam(Uint128 sig, std::uint32_t dist) {
  if (dist == 0) return sig;
  if (dist >= 128) return sig != 0 ? 1 : 0;
  const bool lost = (sig << (128 - dist)) != 0;
  return (sig >> dist) | (lost ? 1 : 0);
}

// sig with its lowest dropBits bits removed, rounded to nearest, ties to even. The result may
// carry into one bit above the kept ones (all kept bits were ones and the value rounded up); the
// callers renormalise. Requires 1 <= dropBits <= 127.
Uint128 RoundNearestEven(Uint128 sig, int dropBits) {
  assert(dropBits >= 1 && dropBits <= 127);
  const Uint128 half = Uint128{1} << (dropBits - 1);
  const Uint128 rest = sig & ((half << 1) - 1);
  Uint128 kept = sig >> dropBits;
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  return kept;
}

// The Extended nearest to sig × 2^(exp − ExpBias − 127), where sig has bit 127 set and bits
// below the 128 that were cut off are jammed into bit 0. A result below the smallest normal is
// first shifted down to the exponent field 0, so it rounds at the subnormal position (gradual
// underflow); one that rounds up to 2^-16382 becomes normal again through the carry into the
// integer bit. Overflow when the rounded exponent passes the largest finite one.
ExtendedResult RoundPack(bool sign, std::int32_t exp, Uint128 sig) {
  if (exp < 1) {
    sig = ShiftRightJam(sig, static_cast<std::uint32_t>(1 - static_cast<std::int64_t>(exp)));
    const std::uint64_t rounded = RoundNearestEven(sig, 64).Low();
    return {Pack(sign, (rounded & IntegerBit) != 0 ? 1 : 0, rounded)};
  }
  Uint128 rounded = RoundNearestEven(sig, 64);
  if ((rounded >> 64) != 0) {  // 0xFFFF...F rounded up to 2^64
    rounded >>= 1;
    ++exp;
  }
  if (exp > MaxExp) return {Extended{}, Fault::Overflow};
  return {Pack(sign, exp, rounded.Low())};
}

// The Single nearest to sig × 2^(exp − ExpBias − 63) (sig with its top bit set), by the same
// rules as RoundPack but at 24 significant bits and the Single exponent range.
SingleResult RoundPackSingle(bool sign, std::int32_t exp, std::uint64_t sig) {
  std::int64_t singleExp = std::int64_t{exp} - ExpBias + SingleExpBias;
  Uint128 wide = Uint128{sig} << 64;
  if (singleExp < 1) {
    wide =
        ShiftRightJam(wide, static_cast<std::uint32_t>(std::min<std::int64_t>(1 - singleExp, 128)));
    singleExp = 0;
  }
  constexpr int dropBits = 128 - (SingleFractionBits + 1);
  auto rounded = static_cast<std::uint32_t>(RoundNearestEven(wide, dropBits).Low());
  if (singleExp == 0) {
    if ((rounded >> SingleFractionBits) != 0) singleExp = 1;  // rounded up to the smallest normal
  } else if ((rounded >> (SingleFractionBits + 1)) != 0) {
    rounded >>= 1;
    ++singleExp;
  }
  if (singleExp > SingleMaxExp) return {0, Fault::Overflow};
  const std::uint32_t bits = (sign ? 0x80000000u : 0u) |
                             (static_cast<std::uint32_t>(singleExp) << SingleFractionBits) |
                             (rounded & ((1u << SingleFractionBits) - 1));
  return {BitCopy<Single>(bits)};
}

}  // namespace

Extended Extended::FromUnsigned(std::uint64_t value) {
  if (value == 0) return Extended{};
  const int shift = std::countl_zero(value);
  return Pack(false, ExpBias + 63 - shift, value << shift);
}

Extended Extended::FromInt(std::int64_t value) {
  // The magnitude in unsigned arithmetic, so that the most negative value needs no special case.
  const auto bits = static_cast<std::uint64_t>(value);
  const Extended magnitude = FromUnsigned(value < 0 ? 0 - bits : bits);
  return value < 0 ? magnitude.Negated() : magnitude;
}

Extended Extended::FromSingle(Single value) {
  const auto bits = BitCopy<std::uint32_t>(value);
  const bool sign = (bits >> 31) != 0;
  const auto singleExp = static_cast<std::int32_t>((bits >> SingleFractionBits) & 0xFF);
  const std::uint32_t fraction = bits & ((1u << SingleFractionBits) - 1);
  assert(singleExp != 0xFF && "FromSingle takes finite values only");

  if (singleExp == 0 && fraction == 0) return Zero(sign);
  if (singleExp == 0) {  // subnormal: fraction × 2^-149, normal as an Extended
    const std::uint64_t sig = std::uint64_t{fraction} << (63 - SingleFractionBits);
    const int shift = std::countl_zero(sig);
    return Pack(sign, 1 - SingleExpBias + ExpBias - shift, sig << shift);
  }
  const std::uint64_t sig = std::uint64_t{fraction | (1u << SingleFractionBits)}
                            << (63 - SingleFractionBits);
  return Pack(sign, singleExp - SingleExpBias + ExpBias, sig);
}

ExtendedResult Multiply(Extended a, Extended b) {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  const bool sign = ua.sign != ub.sign;

  if (ua.sig == 0 || ub.sig == 0) return {Zero(sign)};

  // The product of two 64-bit significands with their top bits set lies in [2^126, 2^128).
  std::int32_t exp = ua.exp + ub.exp - ExpBias;
  Uint128 sig = MultiplyWords(ua.sig, ub.sig);
  if ((sig >> 127) == 0) {
    sig <<= 1;
  } else {
    ++exp;
  }
  return RoundPack(sign, exp, sig);
}

ExtendedResult Divide(Extended a, Extended b) {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  const bool sign = ua.sign != ub.sign;

  if (ub.sig == 0) {
    return {Extended{}, ua.sig == 0 ? Fault::InvalidDivision : Fault::DivisionByZero};
  }
  if (ua.sig == 0) return {Zero(sign)};

  // Two 64-bit quotient words, long division style. The dividend is placed so that the first
  // word has its top bit set: sigA/sigB lies in (1/2, 2), so shift by 64 when sigA < sigB and by
  // 63 otherwise. The remainder after the second word becomes the sticky bit.
  std::int32_t exp = ua.exp - ub.exp + ExpBias;
  Uint128 dividend;
  if (ua.sig < ub.sig) {
    dividend = Uint128{ua.sig} << 64;
    --exp;
  } else {
    dividend = Uint128{ua.sig} << 63;
  }
  const WordQuotient high = DivideWords(dividend, ub.sig);
  const WordQuotient low = DivideWords(Uint128::FromWords(high.remainder, 0), ub.sig);
  const bool inexact = low.remainder != 0;
  const Uint128 sig = Uint128::FromWords(high.quotient, low.quotient | (inexact ? 1 : 0));
  return RoundPack(sign, exp, sig);
}

Extended Floor(Extended a) {
  const Unpacked u = Unpack(a);
  if (u.sig == 0) return Zero(u.sign);

  const std::int32_t unbiased = u.exp - ExpBias;
  if (unbiased >= 63) return Pack(u.sign, u.exp, u.sig);  // no fraction bits
  if (unbiased < 0) return u.sign ? Pack(true, ExpBias, IntegerBit) : Zero(false);

  const int fractionBits = 63 - unbiased;
  const std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
  if ((u.sig & fractionMask) == 0) return Pack(u.sign, u.exp, u.sig);

  std::uint64_t sig = u.sig & ~fractionMask;
  std::int32_t exp = u.exp;
  if (u.sign) {  // toward negative infinity: one more in magnitude
    sig += std::uint64_t{1} << fractionBits;
    if (sig == 0) {  // the integer part was all ones: 2^(unbiased+1)
      sig = IntegerBit;
      ++exp;
    }
  }
  return Pack(u.sign, exp, sig);
}

std::partial_ordering Compare(Extended a, Extended b) {
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  if (ua.sig == 0 && ub.sig == 0) return std::partial_ordering::equivalent;
  if (ua.sign != ub.sign) {
    return ua.sign ? std::partial_ordering::less : std::partial_ordering::greater;
  }

  // Same sign, not both zero: order the magnitudes, a zero below everything.
  std::strong_ordering magnitude = std::strong_ordering::equal;
  if (ua.sig == 0 || ub.sig == 0) {
    magnitude = ua.sig == 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  } else if (ua.exp != ub.exp) {
    magnitude = ua.exp <=> ub.exp;
  } else {
    magnitude = ua.sig <=> ub.sig;
  }
  if (ua.sign) magnitude = 0 <=> magnitude;
  return magnitude;
}

SingleResult StoreSingle(Extended a) {
  const Unpacked u = Unpack(a);
  if (u.sig == 0) return {u.sign ? -0.0f : 0.0f};
  return RoundPackSingle(u.sign, u.exp, u.sig);
}

}  // namespace brindlex
