// Extended against the x86-64 hardware: long double there is the same 80-bit format, and with
// the default control word (64-bit precision, round to nearest, every exception masked) the x87
// unit gives exactly the results that Extended must give. Each operation is compared on a seeded
// sample built the way TestFloat builds its cases: boundary exponents crossed with significands
// of one or two set bits, short significands whose products and quotients land on halfway
// cases, operands aimed at the underflow and overflow edges, and plain random values. Result
// bits and the fault must both agree; where the hardware raises a fault its result is not used.
//
// BRINDLEX_EXTENDED_CASES=<n> sets the cases per operation (default one million) for longer runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "numeric/bit_copy.h"
#include "numeric/extended.h"
#include "numeric/uint128.h"
#include "support/reference/hex_text.h"

namespace brindlex {
namespace {

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

std::uint64_t CasesPerOperation() {
  const char* text = std::getenv("BRINDLEX_EXTENDED_CASES");
  if (text == nullptr || *text == '\0') return 1'000'000;
  return std::strtoull(text, nullptr, 10);
}

// ----- The hardware side ------------------------------------------------------------------

long double ToHardware(Extended x) {
  unsigned char bytes[sizeof(long double)] = {};
  const std::uint64_t sig = x.Significand();
  const std::uint16_t signExp = x.SignExp();
  std::memcpy(bytes, &sig, 8);
  std::memcpy(bytes + 8, &signExp, 2);
  long double result;
  std::memcpy(&result, bytes, sizeof result);
  return result;
}

Extended FromHardware(long double x) {
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof bytes);
  std::uint64_t sig;
  std::uint16_t signExp;
  std::memcpy(&sig, bytes, 8);
  std::memcpy(&signExp, bytes + 8, 2);
  return Extended::FromBits(signExp, sig);
}

void ClearFlags() {
  std::feclearexcept(FE_ALL_EXCEPT);
}

// The fault that Extended reports for the exceptions the hardware raised.
Fault RaisedFault() {
  const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if ((flags & FE_INVALID) != 0) return Fault::InvalidDivision;
  if ((flags & FE_DIVBYZERO) != 0) return Fault::DivisionByZero;
  if ((flags & FE_OVERFLOW) != 0) return Fault::Overflow;
  return Fault::None;
}

// The operands and results pass through volatile objects so that every operation happens at
// run time, between clearing and reading the flags.
ExtendedResult HardwareMultiply(Extended a, Extended b) {
  volatile long double x = ToHardware(a);
  volatile long double y = ToHardware(b);
  ClearFlags();
  volatile long double z = x * y;
  const Fault fault = RaisedFault();
  return {FromHardware(z), fault};
}

ExtendedResult HardwareDivide(Extended a, Extended b) {
  volatile long double x = ToHardware(a);
  volatile long double y = ToHardware(b);
  ClearFlags();
  volatile long double z = x / y;
  const Fault fault = RaisedFault();
  return {FromHardware(z), fault};
}

SingleResult HardwareStoreSingle(Extended a) {
  volatile long double x = ToHardware(a);
  ClearFlags();
  volatile float z = static_cast<float>(x);
  const Fault fault = RaisedFault();
  return {z, fault};
}

Extended HardwareFloor(Extended a) {
  return FromHardware(std::floor(ToHardware(a)));
}

std::partial_ordering HardwareCompare(Extended a, Extended b) {
  const long double x = ToHardware(a);
  const long double y = ToHardware(b);
  if (x < y) return std::partial_ordering::less;
  if (x > y) return std::partial_ordering::greater;
  if (x == y) return std::partial_ordering::equivalent;
  return std::partial_ordering::unordered;
}

// The oracle holds only with the Linux default control word: 64-bit precision, nearest.
bool HardwareIsConfigured() {
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return (control & 0x0F00) == 0x0300 && std::fegetround() == FE_TONEAREST;
}

// ----- Formatting and the failure budget --------------------------------------------------

using testing::Hex;

const char* Name(Fault fault) {
  switch (fault) {
    case Fault::None:
      return "none";
    case Fault::DivisionByZero:
      return "division by zero";
    case Fault::InvalidDivision:
      return "invalid division";
    case Fault::Overflow:
      return "overflow";
  }
  return "?";
}

const char* Name(std::partial_ordering order) {
  if (order == std::partial_ordering::less) return "less";
  if (order == std::partial_ordering::greater) return "greater";
  if (order == std::partial_ordering::equivalent) return "equivalent";
  return "unordered";
}

std::string Describe(const ExtendedResult& r) {
  return r.fault == Fault::None ? Hex(r.value) : Name(r.fault);
}

std::string Describe(const SingleResult& r) {
  return r.fault == Fault::None ? Hex(r.value) : Name(r.fault);
}

bool Same(const ExtendedResult& x, const ExtendedResult& y) {
  return x.fault == y.fault && (x.fault != Fault::None || x.value == y.value);
}

bool Same(const SingleResult& x, const SingleResult& y) {
  return x.fault == y.fault &&
         (x.fault != Fault::None || std::memcmp(&x.value, &y.value, sizeof(Single)) == 0);
}

// Reports the first few disagreements with their operands in hex, then tells the loop to stop.
class Mismatches {
 public:
  explicit Mismatches(const char* operation) : operation_(operation) {}

  // False once enough failures have been shown.
  bool Room() const { return count_ < MaxShown; }

  void Add(const std::string& operands, const std::string& expected, const std::string& actual) {
    ++count_;
    ADD_FAILURE() << operation_ << "(" << operands << "): hardware " << expected << ", Extended "
                  << actual;
  }

 private:
  static constexpr int MaxShown = 8;
  const char* operation_;
  int count_ = 0;
};

// ----- Case generation --------------------------------------------------------------------

// Exponent fields where the behaviour changes, with their unbiased exponents.
constexpr std::uint16_t BoundaryExps[] = {
    0x0000,  // zero and subnormals
    0x0001,  // -16382, smallest normal
    0x0002,  // -16381
    0x0040,  // -16319
    0x1FFF,  // -8192: squares land at the bottom of the range
    0x2000,  // -8191
    0x3F69,  // -150: half the smallest subnormal Single
    0x3F6A,  // -149: smallest subnormal Single
    0x3F80,  // -127: largest subnormal Single
    0x3F81,  // -126: smallest normal Single
    0x3FBF,  // -64
    0x3FFD,  // -2
    0x3FFE,  // -1: the largest values below one
    0x3FFF,  // 0
    0x4000,  // 1
    0x4001,  // 2
    0x4016,  // 23: the last integer bit of a Single
    0x401E,  // 31
    0x403D,  // 62: one fraction bit left
    0x403E,  // 63: every bit an integer bit
    0x407E,  // 127: largest Single exponent
    0x407F,  // 128: beyond every Single
    0x5FFE,  // 8191: squares land at the top of the range
    0x5FFF,  // 8192
    0x7FFD,  // 16382
    0x7FFE,  // 16383: largest finite
};

class CaseSource {
 public:
  explicit CaseSource(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Bits() { return random_(); }
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  bool Chance(int percent) { return Below(100) < static_cast<std::uint64_t>(percent); }

  // A significand with its top (integer) bit set, in one of the TestFloat patterns.
  std::uint64_t Significand() {
    constexpr std::uint64_t Top = std::uint64_t{1} << 63;
    switch (Below(6)) {
      case 0:  // the integer bit and at most one more
        return Top | (std::uint64_t{1} << Below(64));
      case 1:  // two more set bits
        return Top | (std::uint64_t{1} << Below(64)) | (std::uint64_t{1} << Below(64));
      case 2: {  // a run of ones from the top (all ones included), or all ones but one bit
        if (Chance(50)) return ~(std::uint64_t{1} << Below(63));
        const std::uint64_t zeros = Below(64);
        return zeros == 0 ? ~std::uint64_t{0} : ~(~std::uint64_t{0} >> (64 - zeros));
      }
      case 3:  // a short odd integer, left-justified: products and quotients of these are
               // exact or land on or next to halfway cases
        return ShortSignificand(1 + static_cast<int>(Below(64)));
      default:
        return Top | Bits();
    }
  }

  // An odd integer of exactly `width` bits, moved up so that its top bit is bit 63.
  std::uint64_t ShortSignificand(int width) {
    std::uint64_t n = width == 64 ? Bits() : Bits() & ((std::uint64_t{1} << width) - 1);
    n |= (std::uint64_t{1} << (width - 1)) | 1;
    return n << (64 - width);
  }

  std::uint16_t Exponent() {
    const std::uint64_t kind = Below(100);
    const std::size_t count = sizeof BoundaryExps / sizeof BoundaryExps[0];
    if (kind < 40) return BoundaryExps[Below(count)];
    if (kind < 55) {  // next to a boundary
      const int exp = BoundaryExps[Below(count)] + static_cast<int>(Below(7)) - 3;
      return static_cast<std::uint16_t>(std::clamp(exp, 0, 0x7FFE));
    }
    return static_cast<std::uint16_t>(1 + Below(0x7FFE));
  }

  // A finite Extended; zeros and subnormals (shallow and deep) included.
  Extended Operand() {
    const std::uint16_t sign = Chance(50) ? 0x8000 : 0;
    if (Chance(3)) return Extended::FromBits(sign, 0);
    const std::uint16_t exp = Exponent();
    std::uint64_t sig = Significand();
    if (exp == 0) sig >>= 1 + Below(63);
    return Extended::FromBits(sign | exp, sig);
  }

  // An operand with the given exponent field (at most 0x7FFE) or, below 1, the subnormal that
  // has its top bit where that exponent would put it (as far down as the lowest bit).
  Extended OperandAt(int exp) {
    const std::uint16_t sign = Chance(50) ? 0x8000 : 0;
    std::uint64_t sig = Significand();
    exp = std::min(exp, 0x7FFE);
    if (exp < 1) {
      sig >>= std::min(1 - exp, 63);
      exp = 0;
    }
    return Extended::FromBits(static_cast<std::uint16_t>(sign | exp), sig);
  }

  // A result exponent field near an edge: the subnormal range and just above it (the border to
  // the normals most often), or the top.
  int EdgeExponent() {
    const std::uint64_t kind = Below(10);
    if (kind < 3) return static_cast<int>(Below(4)) - 2;
    if (kind < 7) return static_cast<int>(Below(70)) - 66;
    return 0x7FFC + static_cast<int>(Below(4));
  }

 private:
  std::mt19937_64 random_;
};

int ExpField(Extended x) {
  return x.SignExp() & 0x7FFF;
}

// The integer bit is set exactly when the exponent field is not zero; other encodings are not
// numbers to the hardware.
bool IsCanonical(Extended x) {
  return (ExpField(x) != 0) == ((x.Significand() >> 63) != 0);
}

// a + b and a × b modulo 2^128, for building cases (the arithmetic itself needs neither).
Uint128 Sum(Uint128 a, Uint128 b) {
  const std::uint64_t low = a.Low() + b.Low();
  return Uint128::FromWords(a.High() + b.High() + (low < a.Low() ? 1 : 0), low);
}

Uint128 Product(Uint128 a, Uint128 b) {
  const Uint128 low = MultiplyWords(a.Low(), b.Low());
  return Uint128::FromWords(low.High() + a.High() * b.Low() + a.Low() * b.High(), low.Low());
}

using Operands = std::pair<Extended, Extended>;

Extended WithExp(Extended x, int exp) {
  return Extended::FromBits(static_cast<std::uint16_t>((x.SignExp() & 0x8000) | exp),
                            x.Significand());
}

// The inverse of an odd b modulo 2^128 (Newton's iteration doubles the correct low bits, and
// b is its own inverse modulo 8).
Uint128 InverseModulo(Uint128 b) {
  Uint128 x = b;
  for (int i = 0; i < 6; ++i) x = Product(x, 2 - Product(b, x));
  return x;
}

// Products whose exponent lands in the subnormal range with one factor a power of two, so that
// every significand pattern is rounded at every subnormal position: halfway cases from the one-
// and two-bit patterns, carries into the smallest normal from the runs of ones.
Operands ScalingProduct(CaseSource& source) {
  const Extended a = source.OperandAt(1 + static_cast<int>(source.Below(0x7FFE)));
  const Extended power = Extended::FromBits(source.Chance(50) ? 0x8000 : 0, std::uint64_t{1} << 63);
  return {a, WithExp(power, std::clamp(source.EdgeExponent() - ExpField(a) + 0x3FFF, 1, 0x7FFE))};
}

// Products of two short odd significands: they are exact, or their one or two bits beyond the
// 64 kept ones make an exact halfway case or the cases just beside it.
Operands ShortProduct(CaseSource& source) {
  const int widthA = 2 + static_cast<int>(source.Below(63));
  const int widthB = 65 + static_cast<int>(source.Below(2)) - widthA;
  const Extended a = Extended::FromBits(0x3FFF, source.ShortSignificand(widthA));
  const Extended b = Extended::FromBits(0x3FFF, source.ShortSignificand(std::max(widthB, 1)));
  const int expA = 1 + static_cast<int>(source.Below(0x7FFE));
  const int expB = source.Chance(50) ? source.EdgeExponent() - expA + 0x3FFF
                                     : 0x3FFF + static_cast<int>(source.Below(0x4000)) - expA;
  return {WithExp(a, expA), WithExp(b, std::clamp(expB, 1, 0x7FFE))};
}

// Products x × y with x × y ≡ 1 (mod 2^64), scaled so that the result is subnormal and its
// halfway bit is bit 64 of the product: the one set bit below it is shifted out when the
// result is denormalised, and only the sticky bit it leaves tells a halfway case from a value
// above it.
Operands StickyProduct(CaseSource& source) {
  std::uint64_t x;
  std::uint64_t y;
  do {
    x = source.Bits() | (std::uint64_t{1} << 63) | 1;
    y = InverseModulo(x).Low();
  } while ((y >> 63) == 0);
  const int expA = 1 + static_cast<int>(source.Below(0x3FFD));
  return {Extended::FromBits(static_cast<std::uint16_t>(expA), x),
          Extended::FromBits(static_cast<std::uint16_t>(0x3FFE - expA), y)};
}

// Quotients that lie one part in about 2^(64+w) away from a halfway case: a × 2^w = t × b ± 1
// with t an odd w-bit integer, so a / b = t / 2^w ± 1 / (b × 2^w). With w = 65 the halfway
// case is at the 64-bit rounding of a normal result; with a smaller w the exponents make the
// result subnormal so that it rounds at w - 1 bits. Only the remainder of the division (or the
// bits shifted out when the result is denormalised) tells such a quotient from the halfway case.
Operands NearHalfwayQuotient(CaseSource& source) {
  const int width = source.Chance(50) ? 65 : 2 + static_cast<int>(source.Below(63));
  const Uint128 mask = (Uint128{1} << width) - 1;
  const bool above = source.Chance(50);
  for (;;) {
    const std::uint64_t b = source.Bits() | (std::uint64_t{1} << 63) | 1;
    const Uint128 inverse = InverseModulo(b);
    const Uint128 t = (above ? 0 - inverse : inverse) & mask;
    if ((t >> (width - 1)) == 0) continue;  // t must have exactly `width` bits

    // (t × b ± 1) >> width, with t × b taken apart so that nothing overflows.
    const Uint128 low = above ? Sum(MultiplyWords(t.Low(), b), 1) : MultiplyWords(t.Low(), b) - 1;
    const Uint128 high = Sum(MultiplyWords(t.High(), b), low >> 64);
    const Uint128 a = width >= 64 ? high >> (width - 64) : low >> width;
    if ((a >> 63) == 0 || (a >> 64) != 0) continue;

    const int shift = 65 - width;  // bits the result is denormalised by
    int expA;
    int expB;
    if (shift == 0) {
      expA = 1 + static_cast<int>(source.Below(0x7FFE));
      expB = std::clamp(expA - static_cast<int>(source.Below(0x7FFE)) + 0x3FFF, 1, 0x7FFE);
      if (expA - expB + 0x3FFE < 1) expA = expB;
    } else {  // a < b, so the result's exponent field is expA - expB + 0x3FFE = 1 - shift
      expA = 1 + static_cast<int>(source.Below(static_cast<std::uint64_t>(0x4001 - shift)));
      expB = expA + 0x3FFD + shift;
    }
    const std::uint16_t sign = source.Chance(50) ? 0x8000 : 0;
    return {Extended::FromBits(static_cast<std::uint16_t>(sign | expA), a.Low()),
            Extended::FromBits(static_cast<std::uint16_t>(expB), b)};
  }
}

// Operands at the border of the subnormals (the largest subnormals, the smallest normals) with
// a second operand near one: results that round across the border either way.
Operands BorderOperands(CaseSource& source) {
  const std::uint16_t sign = source.Chance(50) ? 0x8000 : 0;
  const Extended a = source.Chance(50)
                         ? Extended::FromBits(sign, (~std::uint64_t{0} >> 1) - source.Below(4))
                         : Extended::FromBits(sign | 1, (std::uint64_t{1} << 63) + source.Below(4));
  if (source.Chance(50)) {
    return {a, Extended::FromBits(source.Chance(50) ? 0x3FFF : 0x3FFE, source.Significand())};
  }
  const Extended nearOne =
      source.Chance(50) ? Extended::FromBits(0x3FFF, (std::uint64_t{1} << 63) + source.Below(8))
                        : Extended::FromBits(0x3FFE, ~std::uint64_t{0} - source.Below(8));
  return {a, nearOne};
}

// Operand pairs for Multiply: independent ones, ones whose product lands near an edge (the
// second factor chosen to put the product's exponent there), and the families above.
Operands ProductOperands(CaseSource& source) {
  const std::uint64_t kind = source.Below(100);
  if (kind < 10) return ScalingProduct(source);
  if (kind < 20) return ShortProduct(source);
  if (kind < 25) return StickyProduct(source);
  if (kind < 30) return BorderOperands(source);
  const Extended a = source.Operand();
  if (kind < 60 || a.IsZero()) return {a, source.Operand()};
  return {a, source.OperandAt(source.EdgeExponent() - ExpField(a) + 0x3FFF)};
}

Operands QuotientOperands(CaseSource& source) {
  const std::uint64_t kind = source.Below(100);
  if (kind < 15) return NearHalfwayQuotient(source);
  if (kind < 20) return BorderOperands(source);
  const Extended a = source.Operand();
  if (kind < 30) {  // a power of two divisor: a rounded at every subnormal position
    const int exp = std::clamp(ExpField(a) - source.EdgeExponent() + 0x3FFF, 1, 0x7FFE);
    return {a, Extended::FromBits(static_cast<std::uint16_t>(exp), std::uint64_t{1} << 63)};
  }
  if (kind < 60 || a.IsZero()) return {a, source.Operand()};
  return {a, source.OperandAt(ExpField(a) - source.EdgeExponent() + 0x3FFF)};
}

// ----- The comparisons --------------------------------------------------------------------

class ExtendedDifferential : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HardwareIsConfigured()) << "the x87 control word is not the Linux default";
  }
};

// The two operations of two operands, each on its own seeded sample of the cases built for it.
struct BinaryOperation {
  const char* name;
  std::uint64_t seed;
  Operands (*operands)(CaseSource&);
  ExtendedResult (*hardware)(Extended, Extended);
  ExtendedResult (*extended)(Extended, Extended);
};

void PrintTo(const BinaryOperation& operation, std::ostream* out) {
  *out << operation.name;
}

class BinaryOperationTest : public ExtendedDifferential,
                            public ::testing::WithParamInterface<BinaryOperation> {};

TEST_P(BinaryOperationTest, MatchesTheHardware) {
  const BinaryOperation& operation = GetParam();
  CaseSource source(operation.seed);
  Mismatches mismatches(operation.name);
  for (std::uint64_t i = 0; i < CasesPerOperation() && mismatches.Room(); ++i) {
    const auto [a, b] = operation.operands(source);
    const ExtendedResult expected = operation.hardware(a, b);
    const ExtendedResult actual = operation.extended(a, b);
    if (!Same(expected, actual)) {
      mismatches.Add(Hex(a) + ", " + Hex(b), Describe(expected), Describe(actual));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ExtendedDifferential, BinaryOperationTest,
                         ::testing::Values(BinaryOperation{"Multiply", 0x6D756C74, ProductOperands,
                                                           HardwareMultiply, Multiply},
                                           BinaryOperation{"Divide", 0x64697669, QuotientOperands,
                                                           HardwareDivide, Divide}),
                         [](const ::testing::TestParamInfo<BinaryOperation>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ExtendedDifferential, FloorMatchesTheHardware) {
  CaseSource source(0x666C6F6F);
  Mismatches mismatches("Floor");
  for (std::uint64_t i = 0; i < CasesPerOperation() && mismatches.Room(); ++i) {
    // Mostly values whose fraction bits lie inside the significand (|a| from 2^-2 to 2^65).
    const Extended a = source.Chance(70)
                           ? source.OperandAt(0x3FFD + static_cast<int>(source.Below(68)))
                           : source.Operand();
    const Extended expected = HardwareFloor(a);
    const Extended actual = Floor(a);
    if (!(expected == actual)) mismatches.Add(Hex(a), Hex(expected), Hex(actual));
  }
}

TEST_F(ExtendedDifferential, CompareMatchesTheHardware) {
  CaseSource source(0x636F6D70);
  Mismatches mismatches("Compare");
  for (std::uint64_t i = 0; i < CasesPerOperation() && mismatches.Room(); ++i) {
    const Extended a = source.Operand();
    Extended b;
    switch (source.Below(6)) {
      case 0:  // the same bits
        b = a;
        break;
      case 1:  // the opposite sign: +0 and -0 among them
        b = a.Negated();
        break;
      case 2:  // one unit in the last place apart (across the subnormal edge too)
        b = Extended::FromBits(a.SignExp(),
                               source.Chance(50) ? a.Significand() + 1 : a.Significand() - 1);
        if (!IsCanonical(b)) b = a;
        break;
      case 3:  // the same significand one binade apart
        b = Extended::FromBits(
            static_cast<std::uint16_t>(a.SignExp() + (ExpField(a) < 0x7FFE ? 1 : -1)),
            a.Significand() | (ExpField(a) == 0 ? std::uint64_t{1} << 63 : 0));
        break;
      default:
        b = source.Operand();
    }
    const std::partial_ordering expected = HardwareCompare(a, b);
    const std::partial_ordering actual = Compare(a, b);
    if (expected != actual) mismatches.Add(Hex(a) + ", " + Hex(b), Name(expected), Name(actual));
  }
}

// x × 2^pow2 for a nonzero 64-bit integer x, exactly (the result must be a normal Extended).
Extended Scaled(bool negative, std::uint64_t x, int pow2) {
  const Extended e = Extended::FromUnsigned(x);
  return Extended::FromBits(
      static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (e.SignExp() + pow2)), e.Significand());
}

// Every finite Single pattern met by the sweep gives four Extended values: the Single itself,
// the halfway point to the next Single up in magnitude, and the Extended just below and just
// above that halfway point. The sweep strides through all 2^32 patterns.
template <typename Check>
void SweepSingleTies(std::uint32_t stride, Check check) {
  for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32); pattern += stride) {
    const auto bits = static_cast<std::uint32_t>(pattern);
    const std::uint32_t exp = (bits >> 23) & 0xFF;
    if (exp == 0xFF) continue;
    const bool negative = (bits >> 31) != 0;
    const std::uint64_t m = exp == 0 ? (bits & 0x7FFFFF) : (bits & 0x7FFFFF) | 0x800000;
    const int pow2 = exp == 0 ? -149 : static_cast<int>(exp) - 150;  // the Single is m × 2^pow2

    check(Extended::FromSingle(BitCopy<Single>(bits)));
    // The halfway point (2m+1) × 2^(pow2-1), shifted left to fill 64 bits so that ±1 on the
    // integer is one unit in the last place of the Extended.
    const std::uint64_t half = 2 * m + 1;
    const int shift = std::countl_zero(half);
    const std::uint64_t wide = half << shift;
    check(Scaled(negative, wide, pow2 - 1 - shift));
    check(Scaled(negative, wide - 1, pow2 - 1 - shift));
    check(Scaled(negative, wide + 1, pow2 - 1 - shift));
  }
}

TEST_F(ExtendedDifferential, StoreSingleMatchesTheHardware) {
  Mismatches mismatches("StoreSingle");
  auto check = [&](Extended a) {
    if (!mismatches.Room()) return;
    const SingleResult expected = HardwareStoreSingle(a);
    const SingleResult actual = StoreSingle(a);
    if (!Same(expected, actual)) mismatches.Add(Hex(a), Describe(expected), Describe(actual));
  };

  // Halfway cases around a strided sweep of the Singles, and the edges of the Single range.
  SweepSingleTies(16411, check);
  for (const std::uint32_t edge : {0x00000000u, 0x00000001u, 0x007FFFFFu, 0x00800000u, 0x3F800000u,
                                   0x7F7FFFFEu, 0x7F7FFFFFu}) {
    check(Extended::FromSingle(BitCopy<Single>(edge)));
    check(Extended::FromSingle(BitCopy<Single>(edge | 0x80000000u)));
  }
  // Random operands, mostly in and around the Single range, where short significands of
  // about 24 significant bits make more halfway cases.
  CaseSource source(0x73746F72);
  for (std::uint64_t i = 0; i < CasesPerOperation(); ++i) {
    if (source.Chance(60)) {
      const int exp = 0x3F60 + static_cast<int>(source.Below(0x4082 - 0x3F60));
      Extended a = source.OperandAt(exp);
      if (source.Chance(30)) {
        a = Extended::FromBits(a.SignExp(),
                               source.ShortSignificand(20 + static_cast<int>(source.Below(10))));
      }
      check(a);
    } else {
      check(source.Operand());
    }
  }
}

TEST_F(ExtendedDifferential, FromSingleMatchesTheHardware) {
  Mismatches mismatches("FromSingle");
  for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32) && mismatches.Room();
       pattern += 4099) {
    const Single x = BitCopy<Single>(static_cast<std::uint32_t>(pattern));
    if (!std::isfinite(x)) continue;
    const Extended expected = FromHardware(static_cast<long double>(x));
    const Extended actual = Extended::FromSingle(x);
    if (!(expected == actual)) mismatches.Add(Hex(x), Hex(expected), Hex(actual));
  }
}

TEST_F(ExtendedDifferential, FromIntAndFromUnsignedMatchTheHardware) {
  CaseSource source(0x696E7467);
  Mismatches mismatches("FromInt/FromUnsigned");
  for (std::uint64_t i = 0; i < CasesPerOperation() && mismatches.Room(); ++i) {
    // Every width from 0 to 64 bits, with dense, sparse and extreme patterns.
    const int width = static_cast<int>(source.Below(65));
    std::uint64_t bits = width == 0 ? 0 : source.Significand() >> (64 - width);
    if (source.Chance(5)) bits = source.Chance(50) ? ~std::uint64_t{0} : std::uint64_t{1} << 63;

    const auto asInt = static_cast<std::int64_t>(bits);
    const Extended expectedInt = FromHardware(static_cast<long double>(asInt));
    const Extended actualInt = Extended::FromInt(asInt);
    if (!(expectedInt == actualInt)) {
      mismatches.Add("int " + std::to_string(asInt), Hex(expectedInt), Hex(actualInt));
    }
    const Extended expectedUnsigned = FromHardware(static_cast<long double>(bits));
    const Extended actualUnsigned = Extended::FromUnsigned(bits);
    if (!(expectedUnsigned == actualUnsigned)) {
      mismatches.Add("unsigned " + std::to_string(bits), Hex(expectedUnsigned),
                     Hex(actualUnsigned));
    }
  }
}

#else

TEST(ExtendedDifferential, NeedsTheX87Format) {
  GTEST_SKIP() << "long double is not the x87 80-bit format here: no hardware to compare with";
}

#endif

}  // namespace
}  // namespace brindlex
