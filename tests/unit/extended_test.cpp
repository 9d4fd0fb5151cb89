// Named corners of Extended, each with the reason it matters. They hold on every platform (the
// comparison with the hardware is in extended_differential_test.cpp).

#include "numeric/extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "numeric/bit_copy.h"

namespace brindlex {
namespace {

Extended X(std::uint16_t signExp, std::uint64_t sig) {
  return Extended::FromBits(signExp, sig);
}
Single S(std::uint32_t bits) {
  return BitCopy<Single>(bits);
}
std::uint32_t Bits(Single x) {
  return BitCopy<std::uint32_t>(x);
}

const Extended PlusZero = X(0x0000, 0);
const Extended MinusZero = X(0x8000, 0);
const Extended One = X(0x3FFF, std::uint64_t{1} << 63);
const Extended Half = X(0x3FFE, std::uint64_t{1} << 63);
const Extended Largest = X(0x7FFE, ~std::uint64_t{0});
const Extended SmallestNormal = X(0x0001, std::uint64_t{1} << 63);
const Extended LargestSubnormal = X(0x0000, ~std::uint64_t{0} >> 1);
const Extended SmallestSubnormal = X(0x0000, 1);

::testing::AssertionResult IsValue(const ExtendedResult& r, Extended expected) {
  if (r.fault != Fault::None) return ::testing::AssertionFailure() << "faulted";
  if (!(r.value == expected)) {
    return ::testing::AssertionFailure()
           << std::hex << std::uppercase << r.value.SignExp() << ":" << r.value.Significand()
           << " instead of " << expected.SignExp() << ":" << expected.Significand();
  }
  return ::testing::AssertionSuccess();
}

// 640 by 480, step by step: the quotient of step 4 lies just below 435 and must stay there
// until the floor. Reducing it to a Single first would round it to 435.
TEST(ExtendedCorner, SixFortyByFourEightyChainStaysBelow435) {
  const ExtendedResult ratio = Divide(Extended::FromSingle(640.0f), Extended::FromSingle(480.0f));
  ASSERT_TRUE(IsValue(ratio, X(0x3FFF, 0xAAAAAAAAAAAAAAAB)));
  const SingleResult aspect = StoreSingle(ratio.value);
  ASSERT_EQ(aspect.fault, Fault::None);
  EXPECT_EQ(Bits(aspect.value), 0x3FAAAAABu);

  const ExtendedResult quarter = Divide(Extended::FromSingle(aspect.value), Extended::FromInt(4));
  ASSERT_EQ(quarter.fault, Fault::None);
  EXPECT_EQ(Bits(StoreSingle(quarter.value).value), 0x3EAAAAABu);

  const ExtendedResult height = Divide(Extended::FromInt(145), Extended::FromSingle(S(0x3EAAAAAB)));
  ASSERT_TRUE(IsValue(height, X(0x4007, 0xD97FFF9340003660)));  // 434.99998703599...
  EXPECT_EQ(Floor(height.value), Extended::FromInt(434));
  EXPECT_EQ(StoreSingle(height.value).value, 435.0f);
}

// 1E30 / 1E-30 is about 1E60: far inside the Extended range, so the division itself is fine;
// only storing it as a Single overflows.
TEST(ExtendedCorner, RatioOverflowsOnlyWhenStored) {
  const ExtendedResult ratio = Divide(Extended::FromSingle(1e30f), Extended::FromSingle(1e-30f));
  ASSERT_TRUE(IsValue(ratio, X(0x40C6, 0x9F4F2745D5C1E67B)));
  EXPECT_EQ(StoreSingle(ratio.value).fault, Fault::Overflow);
}

// A zero divisor faults whatever the signs; a zero dividend over a nonzero divisor is a zero
// with the sign of the quotient.
TEST(ExtendedCorner, DivisionByZeroAndOfZero) {
  struct Case {
    Extended a, b;
    Fault fault;
    Extended value;
  };
  const Extended five = Extended::FromInt(5);
  const Case cases[] = {
      {One, PlusZero, Fault::DivisionByZero, {}},
      {One.Negated(), PlusZero, Fault::DivisionByZero, {}},
      {SmallestSubnormal, MinusZero, Fault::DivisionByZero, {}},
      {PlusZero, PlusZero, Fault::InvalidDivision, {}},
      {MinusZero, PlusZero, Fault::InvalidDivision, {}},
      {PlusZero, five, Fault::None, PlusZero},
      {MinusZero, five, Fault::None, MinusZero},
      {PlusZero, five.Negated(), Fault::None, MinusZero},
  };
  for (const Case& c : cases) {
    const ExtendedResult r = Divide(c.a, c.b);
    EXPECT_EQ(r.fault, c.fault) << std::hex << c.a.SignExp() << " / " << c.b.SignExp();
    if (c.fault == Fault::None) {
      EXPECT_TRUE(IsValue(r, c.value));
    }
  }
}

// The top of the range faults only once the rounded result passes the largest finite value;
// the bottom never faults and rounds at the subnormal position, ties to even.
TEST(ExtendedCorner, RangeEdges) {
  EXPECT_TRUE(IsValue(Multiply(Largest, One), Largest));
  EXPECT_EQ(Multiply(Largest, X(0x3FFF, 0x8000000000000001)).fault, Fault::Overflow);
  EXPECT_EQ(Divide(Largest, Half).fault, Fault::Overflow);
  // Near the top without passing it: no fault.
  EXPECT_TRUE(
      IsValue(Multiply(Largest, X(0x3FFE, ~std::uint64_t{0})), X(0x7FFE, ~std::uint64_t{0} - 1)));

  EXPECT_TRUE(IsValue(Multiply(SmallestNormal, Half), X(0x0000, std::uint64_t{1} << 62)));
  // Half the smallest subnormal is a tie between 0 and it: to even, so +0.
  EXPECT_TRUE(IsValue(Multiply(SmallestSubnormal, Half), PlusZero));
  EXPECT_TRUE(IsValue(Multiply(SmallestSubnormal.Negated(), Half), MinusZero));
  EXPECT_TRUE(
      IsValue(Multiply(SmallestSubnormal, X(0x3FFE, 0xC000000000000000)), SmallestSubnormal));
  // 1.5 units: a tie between 1 and 2 units, to the even 2.
  EXPECT_TRUE(IsValue(Divide(X(0x0000, 3), Extended::FromInt(2)), X(0x0000, 2)));
  // The largest subnormal times (1 + 2^-63) rounds up across the border into the normals.
  EXPECT_TRUE(IsValue(Multiply(LargestSubnormal, X(0x3FFF, 0x8000000000000001)), SmallestNormal));
}

// The Single store: nearest, ties to even, gradual underflow, Overflow once the rounded value
// passes FLT_MAX (the halfway point above it rounds to even, that is up, and overflows).
TEST(ExtendedCorner, StoreSingleEdges) {
  struct Case {
    Extended a;
    Fault fault;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {X(0x407E, 0xFFFFFF0000000000), Fault::None, 0x7F7FFFFF},  // FLT_MAX
      {X(0x407E, 0xFFFFFF7FFFFFFFFF), Fault::None, 0x7F7FFFFF},  // just below the halfway point
      {X(0x407E, 0xFFFFFF8000000000), Fault::Overflow, 0},       // halfway to 2^128
      {X(0xC07F, 0x8000000000000000), Fault::Overflow, 0},       // -2^128
      {X(0x3F69, 0x8000000000000000), Fault::None, 0x00000000},  // 2^-150: tie, to even 0
      {X(0xBF69, 0x8000000000000000), Fault::None, 0x80000000},  // -2^-150: -0
      {X(0x3F69, 0x8000000000000001), Fault::None, 0x00000001},  // just above it
      {X(0x3F6A, 0xC000000000000000), Fault::None, 0x00000002},  // 1.5 units: to even 2
      {X(0x3F80, 0xFFFFFF0000000000), Fault::None, 0x00800000},  // rounds up into the normals
      {X(0x3F80, 0xFFFFFE0000000000), Fault::None, 0x007FFFFF},  // the largest subnormal
      {Extended::FromInt(16777217), Fault::None, 0x4B800000},    // tie, to even 16777216
      {Extended::FromInt(-16777219), Fault::None, 0xCB800002},   // tie, to even -16777220
      {SmallestSubnormal, Fault::None, 0x00000000},              // far below: zero, no fault
      {MinusZero, Fault::None, 0x80000000},
  };
  for (const Case& c : cases) {
    const SingleResult r = StoreSingle(c.a);
    EXPECT_EQ(r.fault, c.fault) << std::hex << c.a.SignExp() << ":" << c.a.Significand();
    if (c.fault == Fault::None) {
      EXPECT_EQ(Bits(r.value), c.bits) << std::hex << c.a.SignExp() << ":" << c.a.Significand();
    }
  }
}

// Floor goes toward negative infinity and is exact: negative values with a fraction move one
// down, which can carry into the next binade.
TEST(ExtendedCorner, FloorTowardNegativeInfinity) {
  struct Case {
    Extended a, floor;
  };
  const Case cases[] = {
      {MinusZero, MinusZero},
      {Half, PlusZero},
      {Half.Negated(), One.Negated()},
      {SmallestSubnormal.Negated(), One.Negated()},
      {X(0x4007, 0xD97FFF9340003660), Extended::FromInt(434)},
      {X(0xC007, 0xD97FFF9340003660), Extended::FromInt(-435)},
      {Extended::FromInt(-580), Extended::FromInt(-580)},
      {X(0xC03D, ~std::uint64_t{0}), X(0xC03E, std::uint64_t{1} << 63)},  // -(2^63 - 1/2)
      {X(0x403E, 0x8000000000000001), X(0x403E, 0x8000000000000001)},     // no fraction bits
      {Largest.Negated(), Largest.Negated()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Floor(c.a), c.floor) << std::hex << c.a.SignExp() << ":" << c.a.Significand();
  }
}

// Numeric order: the zeros are equal, and the warning threshold compares 346 exactly.
TEST(ExtendedCorner, CompareOrdersNumerically) {
  struct Case {
    Extended a, b;
    std::partial_ordering order;
  };
  const Case cases[] = {
      {PlusZero, MinusZero, std::partial_ordering::equivalent},
      {MinusZero, SmallestSubnormal, std::partial_ordering::less},
      {SmallestSubnormal.Negated(), MinusZero, std::partial_ordering::less},
      {Extended::FromInt(346), Extended::FromSingle(346.0f), std::partial_ordering::equivalent},
      {Extended::FromInt(346), Extended::FromInt(347), std::partial_ordering::less},
      {Extended::FromInt(-435), Extended::FromInt(346), std::partial_ordering::less},
      {Extended::FromInt(-435), Extended::FromInt(-434), std::partial_ordering::less},
      {LargestSubnormal, SmallestNormal, std::partial_ordering::less},
      {Largest, Largest.Negated(), std::partial_ordering::greater},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Compare(c.a, c.b), c.order) << std::hex << c.a.SignExp() << " vs " << c.b.SignExp();
    EXPECT_EQ(Compare(c.b, c.a), 0 <=> c.order) << "reversed";
  }
}

// The conversions are exact, the most negative integer and the subnormal Singles included.
TEST(ExtendedCorner, ExactConversions) {
  EXPECT_EQ(Extended::FromInt(0), PlusZero);
  EXPECT_EQ(Extended::FromInt(145), X(0x4006, 0x9100000000000000));
  EXPECT_EQ(Extended::FromInt(-1), One.Negated());
  EXPECT_EQ(Extended::FromInt(std::numeric_limits<std::int64_t>::min()),
            X(0xC03E, 0x8000000000000000));
  EXPECT_EQ(Extended::FromInt(std::numeric_limits<std::int64_t>::max()),
            X(0x403D, 0xFFFFFFFFFFFFFFFE));
  EXPECT_EQ(Extended::FromUnsigned(~std::uint64_t{0}), X(0x403E, ~std::uint64_t{0}));

  EXPECT_EQ(Extended::FromSingle(-0.0f), MinusZero);
  EXPECT_EQ(Extended::FromSingle(S(0x00000001)), X(0x3F6A, 0x8000000000000000));  // 2^-149
  EXPECT_EQ(Extended::FromSingle(S(0x807FFFFF)), X(0xBF80, 0xFFFFFE0000000000));
  EXPECT_EQ(Extended::FromSingle(S(0x3DCCCCCD)), X(0x3FFB, 0xCCCCCD0000000000));  // 0.1f
  EXPECT_EQ(Extended::FromSingle(S(0x7F7FFFFF)), X(0x407E, 0xFFFFFF0000000000));  // FLT_MAX
}

}  // namespace
}  // namespace brindlex
