#pragma once
// The bits of a number as hexadecimal text, for the failure messages of the numeric tests.

#include <string>

#include "numeric/extended.h"
#include "numeric/single.h"

namespace brindlex::testing {

// Sign and exponent, then the significand: "3FFF:8000000000000000" for 1.
std::string Hex(Extended x);

// The 32 bits: "3F800000" for 1.
std::string Hex(Single x);

}  // namespace brindlex::testing
