#pragma once
// Powers of ten in the Extended format, always built by the same steps in the same order: each
// product is rounded, so the order decides the bits, and an entry must convert to the same bits
// on every machine.

#include <array>

#include "numeric/extended.h"

namespace brindlex {

// 10^(8·2^j) for j = 0..9 (10^8, 10^16, ..., 10^4096), each the Extended nearest the exact
// power; 10^8 and 10^16 are exact. Literal bit patterns, so nothing is computed at start-up.
inline constexpr std::array<Extended, 10> PowerOfTenSteps = {
    Extended::FromBits(0x4019, 0xBEBC200000000000),  // 10^8
    Extended::FromBits(0x4034, 0x8E1BC9BF04000000),  // 10^16
    Extended::FromBits(0x4069, 0x9DC5ADA82B70B59E),  // 10^32
    Extended::FromBits(0x40D3, 0xC2781F49FFCFA6D5),  // 10^64
    Extended::FromBits(0x41A8, 0x93BA47C980E98CE0),  // 10^128
    Extended::FromBits(0x4351, 0xAA7EEBFB9DF9DE8E),  // 10^256
    Extended::FromBits(0x46A3, 0xE319A0AEA60E91C7),  // 10^512
    Extended::FromBits(0x4D48, 0xC976758681750C17),  // 10^1024
    Extended::FromBits(0x5A92, 0x9E8B3B5DC53D5DE5),  // 10^2048
    Extended::FromBits(0x7525, 0xC46052028A20979B),  // 10^4096
};

// Largest exponent PowerOfTen accepts: beyond it the steps would need a 10^8192.
inline constexpr int MaxPowerOfTenExponent = 8191;

// 10^exponent, 0 <= exponent <= MaxPowerOfTenExponent: the exact 10^(exponent mod 8) times the
// step for each set bit of exponent div 8, lowest bit first, each product rounded. Above 4096
// the excess is built that way and 10^4096 multiplied in last. Exact up to 10^27.
// Faults: Overflow from 10^4933 on, beyond the largest Extended.
ExtendedResult PowerOfTen(int exponent);

}  // namespace brindlex
