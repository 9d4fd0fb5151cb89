#pragma once
// The deferred arithmetic fault. A faulting step stores nothing and records its fault; the first
// one recorded waits in the console session until the next number output reports it, so that
// the dialogue runs on and the report comes where the user looks for the number.

#include "numeric/fault.h"

namespace brindlex {

// A later fault never replaces the first: the report names the fault that started the trouble.
void RecordFault(int errorNumber);

// Records the error number of a real fault; Fault::None records nothing.
void RecordFault(Fault fault);

// The error number waiting to be reported; 0 when there is none.
int PendingFault();

// The error number waiting to be reported, which is then no longer pending: the report takes it.
int TakePendingFault();

}  // namespace brindlex
