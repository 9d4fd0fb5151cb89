#pragma once
// The kinds of arithmetic fault an operation reports to its caller, and the error numbers the
// run-time error report shows for them.

#include <cstdint>

namespace brindlex {

enum class Fault : std::uint8_t {
  None,
  DivisionByZero,   // nonzero divided by zero
  InvalidDivision,  // zero divided by zero
  Overflow,         // beyond the range of the destination format
};

// Error numbers of the run-time error report.
inline constexpr int DivisionByZeroError = 11;
inline constexpr int OverflowError = 6;

// 11 for both kinds of division fault, 6 for overflow, 0 for None.
constexpr int ErrorNumberOf(Fault fault) {
  switch (fault) {
    case Fault::None:
      return 0;
    case Fault::DivisionByZero:
    case Fault::InvalidDivision:
      return DivisionByZeroError;
    case Fault::Overflow:
      return OverflowError;
  }
  return 0;
}

}  // namespace brindlex
