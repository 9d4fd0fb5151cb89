/*
 * Turns faults into error numbers and keeps the first in one global slot: 0 means free, so later
 * errors are dropped until it is zeroed again.
 */
#include "console/fault.h"

namespace brindlex {

int pendingFault = 0;

int ErrorNumberOf(Fault fault) {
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

void RecordFault(int errorNumber) {
  if (pendingFault == 0) pendingFault = errorNumber;
}

void RecordFault(Fault fault) {
  if (fault != Fault::None) RecordFault(ErrorNumberOf(fault));
}

}  // namespace brindlex
