#include "dialogue/resize.h"

#include <compare>

#include "console/pending_fault.h"

namespace brindlex {

Single originalWidth = 0;
Single originalHeight = 0;
Single aspect = 0;
Single quarterAspect = 0;
Single targetWidth = 0;
Single targetHeight = 0;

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

void ResetResizeValues() {
  originalWidth = 0;
  originalHeight = 0;
  aspect = 0;
  quarterAspect = 0;
  targetWidth = 0;
  targetHeight = 0;
}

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
void ComputeResize() {
  // 1. The ratio of the entries, reduced to a Single on storing.
  Assign(aspect, Divide(Extended::FromSingle(originalWidth), Extended::FromSingle(originalHeight)));

  // 2. A quarter of that: exact unless the result is subnormal.
  Assign(quarterAspect, Divide(Extended::FromSingle(aspect), Extended::FromInt(HeightFactor)));

  // 3. The fixed width.
  Assign(targetWidth, {Extended::FromInt(TargetWidth)});

  // 4. The height: the quotient keeps its 64-bit significand and is floored before it is reduced
  //    to a Single; reducing it first would turn 434.99998703599 into 435.
  const ExtendedResult quotient =
      Divide(Extended::FromSingle(targetWidth), Extended::FromSingle(quarterAspect));
  Assign(targetHeight,
         quotient.fault == Fault::None ? ExtendedResult{Floor(quotient.value)} : quotient);
}

bool ExceedsMaxLines() {
  return Compare(Extended::FromInt(MaxLines), Extended::FromSingle(targetHeight)) ==
         std::partial_ordering::less;
}

}  // namespace brindlex
