#pragma once
// The deferred arithmetic fault. A faulting step stores nothing and records its fault; the
// first recorded fault waits in pendingFault until the next number output reports it.

#include "numeric/fault.h"

namespace brindlex {

// The error number of the first fault not yet reported; 0 when there is none.
extern int pendingFault;

// Keeps errorNumber when no fault is pending; a later fault never replaces the first.
void RecordFault(int errorNumber);

// RecordFault(ErrorNumberOf(fault)) for a real fault; nothing for Fault::None.
void RecordFault(Fault fault);

}  // namespace brindlex
