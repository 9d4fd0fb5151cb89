#pragma once
// Arithmetic faults. A faulting step stores nothing and records its fault; the first recorded
// fault waits in pendingFault until the next number output reports it.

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
int ErrorNumberOf(Fault fault);

// The error number of the first fault not yet reported; 0 when there is none.
extern int pendingFault;

// Keeps errorNumber when no fault is pending; a later fault never replaces the first.
void RecordFault(int errorNumber);

// RecordFault(ErrorNumberOf(fault)) for a real fault; nothing for Fault::None.
void RecordFault(Fault fault);

}  // namespace brindlex
