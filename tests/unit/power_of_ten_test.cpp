#include "numeric/power_of_ten.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/reference/big_unsigned.h"

namespace brindlex {
namespace {

using testing::BigUnsigned;

// The Extended nearest 10^n, worked out on the exact integer 5^n (10^n = 5^n × 2^n).
Extended NearestPowerOfTen(int n) {
  const BigUnsigned five = BigUnsigned::Power(5, n);
  const int length = five.BitLength();
  std::uint64_t sig = 0;
  int topExponent = n + length - 1;
  if (length <= 64) {
    sig = five.Bits(0, length) << (64 - length);
  } else {
    const int dropped = length - 64;
    sig = five.Bits(dropped, 64);
    const bool half = five.Bit(dropped - 1);
    if (half && (five.AnyBitBelow(dropped - 1) || (sig & 1) != 0) && ++sig == 0) {
      sig = std::uint64_t{1} << 63;
      ++topExponent;
    }
  }
  return Extended::FromBits(static_cast<std::uint16_t>(16383 + topExponent), sig);
}

TEST(PowerOfTen, StepsAreTheNearestValuesOfTheExactPowers) {
  for (std::size_t j = 0; j < PowerOfTenSteps.size(); ++j) {
    const int n = 8 << j;
    const Extended expected = NearestPowerOfTen(n);
    EXPECT_EQ(PowerOfTenSteps[j].SignExp(), expected.SignExp()) << "10^" << n;
    EXPECT_EQ(PowerOfTenSteps[j].Significand(), expected.Significand()) << "10^" << n;
  }
}

// Up to 10^27 every step multiplies exact values into an exact product; 10^28 is the first
// power that a 64-bit significand cannot hold, and it is rounded once.
TEST(PowerOfTen, ExactUpTo27AndNearestAt28) {
  for (int n = 0; n <= 28; ++n) {
    const ExtendedResult power = PowerOfTen(n);
    ASSERT_EQ(power.fault, Fault::None) << n;
    EXPECT_EQ(power.value, NearestPowerOfTen(n)) << "10^" << n;
  }
}

// The largest power that fits, the first that does not, and the top of the accepted range.
TEST(PowerOfTen, OverflowsFrom4933) {
  EXPECT_EQ(PowerOfTen(4932).fault, Fault::None);
  EXPECT_EQ(PowerOfTen(4933).fault, Fault::Overflow);
  EXPECT_EQ(PowerOfTen(4951).fault, Fault::Overflow);
  EXPECT_EQ(PowerOfTen(MaxPowerOfTenExponent).fault, Fault::Overflow);
}

}  // namespace
}  // namespace brindlex
