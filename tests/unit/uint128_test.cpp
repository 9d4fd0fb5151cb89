// The 64x64-bit product and the 128-by-64-bit division, in the portable form and in the one in
// use (the compiler's 128-bit type where it has one), against the plain big integer of the
// tests: school multiplication and division bit by bit, nothing shared with the code under test.
//
// The division's quotient digits are estimated from the divisor's top half and corrected
// afterwards; the corrections happen when the halves of the operands sit at the ends of their
// range, so the sample builds operands from such halves.

#include "numeric/uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>

#include "support/reference/big_unsigned.h"

namespace brindlex {

// Failure messages show the numbers in decimal.
void PrintTo(Uint128 x, std::ostream* out);

namespace {

using testing::BigUnsigned;

BigUnsigned Big(std::uint64_t high, std::uint64_t low) {
  BigUnsigned value(high);
  value.ShiftLeft(64);
  value.Add(BigUnsigned(low));
  return value;
}

BigUnsigned Big(Uint128 x) {
  return Big(x.High(), x.Low());
}

// The reference value's bits first..first+127, as the words to compare with.
Uint128 Words(const BigUnsigned& x, int first = 0) {
  return Uint128::FromWords(x.Bits(first + 64, 64), x.Bits(first, 64));
}

std::string DecimalText(Uint128 x) {
  return Big(x).ToDecimal();
}

// 32-bit halves where estimates and carries go wrong most often.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Word() { return (Half() << 32) | Half(); }

  // A dividend and a divisor whose quotient fits one word.
  std::pair<Uint128, std::uint64_t> DivisionOperands() {
    for (;;) {
      const std::uint64_t divisor = Word() >> (random_() % 4 == 0 ? random_() % 64 : 0);
      const Uint128 dividend = Uint128::FromWords(Word(), Word());
      if (divisor == 0) continue;
      if (dividend.High() < divisor) return {dividend, divisor};
      // Keep the low word and bring the high one below the divisor.
      return {Uint128::FromWords(dividend.High() % divisor, dividend.Low()), divisor};
    }
  }

 private:
  std::uint64_t Half() {
    constexpr std::uint64_t Edges[] = {0,          1,          2,          0x7FFFFFFF,
                                       0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
    const std::uint64_t kind = random_() % 3;
    if (kind == 0) return Edges[random_() % 8];
    return random_() & 0xFFFFFFFF;
  }

  std::mt19937_64 random_;
};

using Multiplier = Uint128 (*)(std::uint64_t, std::uint64_t);
using Divider = WordQuotient (*)(Uint128, std::uint64_t);

struct Form {
  const char* name;
  Multiplier multiply;
  Divider divide;
};

const Form Forms[] = {
    {"Portable", portable::MultiplyWords, portable::DivideWords},
    {"InUse", MultiplyWords, DivideWords},
};

void PrintTo(const Form& form, std::ostream* out) {
  *out << form.name;
}

class Uint128Arithmetic : public ::testing::TestWithParam<Form> {};

void ExpectProduct(const Form& form, std::uint64_t a, std::uint64_t b) {
  BigUnsigned expected(a);
  expected.Multiply(BigUnsigned(b));
  const Uint128 product = form.multiply(a, b);
  EXPECT_EQ(product, Words(expected))
      << std::hex << a << " * " << b << ": got " << std::dec << DecimalText(product)
      << ", expected " << expected.ToDecimal();
}

void ExpectQuotient(const Form& form, Uint128 dividend, std::uint64_t divisor) {
  const auto [quotient, remainder] = Divide(Big(dividend), BigUnsigned(divisor));
  const WordQuotient got = form.divide(dividend, divisor);
  EXPECT_TRUE(quotient.BitLength() <= 64 && got.quotient == quotient.Bits(0, 64) &&
              got.remainder == remainder.Bits(0, 64))
      << DecimalText(dividend) << " / " << divisor << ": got " << got.quotient << " rest "
      << got.remainder << ", expected " << quotient.ToDecimal() << " rest "
      << remainder.ToDecimal();
}

TEST_P(Uint128Arithmetic, ProductsAtTheEdges) {
  constexpr std::uint64_t Max = ~std::uint64_t{0};
  const std::pair<std::uint64_t, std::uint64_t> cases[] = {
      {0, Max},
      {1, Max},
      {Max, Max},  // the largest product: every carry runs through
      {0xFFFFFFFF, 0xFFFFFFFF},
      {0x100000000, 0x100000000},  // exactly 2^64: all in the high word
      {0xFFFFFFFF00000000, 0xFFFFFFFF00000000},
      {0x80000000FFFFFFFF, 0xFFFFFFFF80000000},  // the middle sum carries into the high word
      {std::uint64_t{1} << 63, 2},
  };
  for (const auto& [a, b] : cases) ExpectProduct(GetParam(), a, b);
}

TEST_P(Uint128Arithmetic, QuotientsAtTheEdges) {
  constexpr std::uint64_t Max = ~std::uint64_t{0};
  const std::pair<Uint128, std::uint64_t> cases[] = {
      {Uint128::FromWords(0, 0), 1},
      {Uint128::FromWords(0, Max), 1},
      {Uint128::FromWords(Max - 1, Max), Max},  // the largest quotient and remainder
      {Uint128::FromWords(0x7FFFFFFFFFFFFFFF, Max), std::uint64_t{1} << 63},
      {Uint128::FromWords(0, Max), 3},  // divisor shifted by 62 before dividing
      {Uint128::FromWords(1, 0), 2},
      // The first estimated digit is two too large: divisor's top half just above 2^31.
      {Uint128::FromWords(0x800000007FFFFFFF, 0xFFFFFFFF00000000), 0x80000000FFFFFFFF},
      {Uint128::FromWords(0x7FFFFFFF80000000, 0), 0x8000000000000001},
      // The top half of the remainder reaches 2^32 during the correction.
      {Uint128::FromWords(0xFFFFFFFE00000000, 0x00000000FFFFFFFF), 0xFFFFFFFF00000001},
      {Uint128::FromWords(0x0000000100000000, 0), 0x0000000100000001},
  };
  for (const auto& [dividend, divisor] : cases) ExpectQuotient(GetParam(), dividend, divisor);
}

TEST_P(Uint128Arithmetic, SampledProductsAndQuotientsMatchTheReference) {
  OperandSource source(0x75313238);
  for (int i = 0; i < 20000 && !HasFailure(); ++i) {
    ExpectProduct(GetParam(), source.Word(), source.Word());
    const auto [dividend, divisor] = source.DivisionOperands();
    ExpectQuotient(GetParam(), dividend, divisor);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, Uint128Arithmetic, ::testing::ValuesIn(Forms),
                         [](const ::testing::TestParamInfo<Form>& info) {
                           return std::string(info.param.name);
                         });

// The word operations that the rounding relies on, against the same reference; the shifts at
// the word boundary are the ones to get wrong.
TEST(Uint128Words, ShiftsSubtractionAndOrderMatchTheReference) {
  OperandSource source(0x73686966);
  for (int i = 0; i < 2000 && !HasFailure(); ++i) {
    const Uint128 x = Uint128::FromWords(source.Word(), source.Word());
    const Uint128 y = Uint128::FromWords(source.Word(), source.Word());
    for (unsigned n : {0u, 1u, 31u, 32u, 63u, 64u, 65u, 96u, 127u}) {
      BigUnsigned shifted = Big(x);
      shifted.ShiftLeft(static_cast<int>(n));
      EXPECT_EQ(x << n, Words(shifted)) << DecimalText(x) << " << " << n;  // bits past 127 dropped
      EXPECT_EQ(x >> n, Words(Big(x), static_cast<int>(n))) << DecimalText(x) << " >> " << n;
    }
    const bool below = Compare(Big(x), Big(y)) < 0;
    EXPECT_EQ(x < y, below) << DecimalText(x) << " < " << DecimalText(y);
    BigUnsigned difference = below ? Big(y) : Big(x);
    difference.Subtract(below ? Big(x) : Big(y));
    EXPECT_EQ(below ? y - x : x - y, Words(difference))
        << DecimalText(x) << " - " << DecimalText(y);
  }
}

}  // namespace

void PrintTo(Uint128 x, std::ostream* out) {
  *out << DecimalText(x);
}

}  // namespace brindlex
