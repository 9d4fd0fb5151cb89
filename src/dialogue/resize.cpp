#include "dialogue/resize.h"

#include <compare>

#include "console/pending_fault.h"

namespace brindlex {

namespace {

// Completes one assignment: a step that faulted, or a result that does not fit a Single,
// records the fault and leaves `value` as it was.
void Assign(Single& value, ExtendedResult result) {
  if (result.fault != Fault::None) {
    RecordFault(result.fault);
    return;
  }
  StoreEntry(value, result.value);
}

}  // namespace

void StoreEntry(Single& value, Extended entry) {
  const SingleResult stored = StoreSingle(entry);
  if (stored.fault != Fault::None) {
    RecordFault(stored.fault);
    return;
  }
  value = stored.value;
}

// Each step reads the values as they are held when it runs, so after a faulting step the
// later ones work on what the earlier cycle left (or on zero in the first cycle).
void ComputeResize(ResizeValues& v) {
  // 1. The ratio of the entries, reduced to a Single on storing.
  Assign(v.aspect,
         Divide(Extended::FromSingle(v.originalWidth), Extended::FromSingle(v.originalHeight)));

  // 2. A quarter of that: exact unless the result is subnormal.
  Assign(v.quarterAspect, Divide(Extended::FromSingle(v.aspect), Extended::FromInt(HeightFactor)));

  // 3. The fixed width.
  Assign(v.targetWidth, {Extended::FromInt(TargetWidth)});

  // 4. The height: the quotient keeps its 64-bit significand and is floored before it is reduced
  //    to a Single; reducing it first would turn 434.99998703599 into 435.
  const ExtendedResult quotient =
      Divide(Extended::FromSingle(v.targetWidth), Extended::FromSingle(v.quarterAspect));
  Assign(v.targetHeight,
         quotient.fault == Fault::None ? ExtendedResult{Floor(quotient.value)} : quotient);
}

bool ExceedsMaxLines(const ResizeValues& values) {
  return Compare(Extended::FromInt(MaxLines), Extended::FromSingle(values.targetHeight)) ==
         std::partial_ordering::less;
}

}  // namespace brindlex
