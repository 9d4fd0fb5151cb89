#include "numeric/power_of_ten.h"

#include <cassert>
#include <cstdint>

namespace brindlex {
namespace {

constexpr std::array<std::uint64_t, 8> SmallPowersOfTen = {1,     10,     100,     1000,
                                                           10000, 100000, 1000000, 10000000};

}  // namespace

ExtendedResult PowerOfTen(int exponent) {
  assert(exponent >= 0 && exponent <= MaxPowerOfTenExponent);
  ExtendedResult power{Extended::FromUnsigned(SmallPowersOfTen[exponent % 8])};
  // Lowest bit first. Above 4096 the top bit is 10^4096's, so the excess is built first and
  // 10^4096 comes last.
  std::size_t step = 0;
  for (int bits = exponent / 8; bits != 0; bits >>= 1, ++step) {
    if ((bits & 1) == 0) continue;
    power = Multiply(power.value, PowerOfTenSteps[step]);
    if (power.fault != Fault::None) return power;
  }
  return power;
}

}  // namespace brindlex
