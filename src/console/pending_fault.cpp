/*
 * Keeps one fault number in the console session, shared by all callers, with 0 marking the slot
 * empty.
 */
#include "console/pending_fault.h"

#include "console/session.h"

namespace brindlex {

void RecordFault(int errorNumber) {
  if (consoleSession.pendingFault == 0) consoleSession.pendingFault = errorNumber;
}

void RecordFault(Fault fault) {
  if (fault != Fault::None) RecordFault(ErrorNumberOf(fault));
}

int PendingFault() { return consoleSession.pendingFault; }

int TakePendingFault() {
  const int errorNumber = consoleSession.pendingFault;
  // Without this reset, RecordFault would drop every later fault.
  consoleSession.pendingFault = 0;
  return errorNumber;
}

}  // namespace brindlex
