#pragma once
// The exact value of a Single, cut to a number of significant decimal digits and rounded to
// nearest with ties to even. A Single is an integer times a power of two, so its decimal
// expansion is finite (at most 112 significant digits); it is worked out here in full with
// integer arithmetic alone, which gives the same digits on every processor and needs nothing of
// the standard library's floating-point conversions.

#include <string>

#include "numeric/single.h"

namespace brindlex {

// `digits` significant digits d1..dn (d1 never 0) and the exponent E such that the rounded
// value is 0.d1..dn × 10^E.
struct DecimalExpansion {
  std::string digits;
  int exponent = 0;
};

// The expansion of `magnitude`, which is finite and above zero, to `count` digits (1 or more).
DecimalExpansion ExpandSingle(Single magnitude, int count);

}  // namespace brindlex
