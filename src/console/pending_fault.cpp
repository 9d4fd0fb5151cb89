#include "console/pending_fault.h"

namespace brindlex {

int pendingFault = 0;

void RecordFault(int errorNumber) {
  if (pendingFault == 0) pendingFault = errorNumber;
}

void RecordFault(Fault fault) {
  if (fault != Fault::None) RecordFault(ErrorNumberOf(fault));
}

}  // namespace brindlex
