#include "dialogue/resize.h"

#include <compare>

namespace brindlex {

namespace {

// Completes one assignment of `step`: a step that faulted, or a result that does not fit a
// Single, leaves `value` as it was. The first faulting step of the pass is kept in `first`.
void Assign(Single& value, ExtendedResult result, ResizeStep step, ResizeFault& first) {
  const Fault fault = result.fault != Fault::None ? result.fault : StoreEntry(value, result.value);
  if (fault != Fault::None && first.fault == Fault::None) first = {fault, step};
}

}  // namespace

Fault StoreEntry(Single& value, Extended entry) {
  const SingleResult stored = StoreSingle(entry);
  if (stored.fault != Fault::None) return stored.fault;
  value = stored.value;
  return Fault::None;
}

// Each step reads the values as they are held when it runs, so after a faulting step the
// later ones work on what the earlier cycle left (or on zero in the first cycle).
ResizeFault ComputeResize(ResizeValues& v) {
  ResizeFault first;
  // 1. The ratio of the entries, reduced to a Single on storing.
  Assign(v.aspect,
         Divide(Extended::FromSingle(v.originalWidth), Extended::FromSingle(v.originalHeight)),
         ResizeStep::Aspect, first);

  // 2. A quarter of that: exact unless the result is subnormal.
  Assign(v.quarterAspect, Divide(Extended::FromSingle(v.aspect), Extended::FromInt(HeightFactor)),
         ResizeStep::QuarterAspect, first);

  // 3. The fixed width.
  Assign(v.targetWidth, {Extended::FromInt(TargetWidth)}, ResizeStep::TargetWidth, first);

  // 4. The height: the quotient keeps its 64-bit significand and is floored before it is reduced
  //    to a Single; reducing it first would turn 434.99998703599 into 435.
  const ExtendedResult quotient =
      Divide(Extended::FromSingle(v.targetWidth), Extended::FromSingle(v.quarterAspect));
  Assign(v.targetHeight,
         quotient.fault == Fault::None ? ExtendedResult{Floor(quotient.value)} : quotient,
         ResizeStep::TargetHeight, first);
  return first;
}

bool ExceedsMaxLines(const ResizeValues& values) {
  return Compare(Extended::FromInt(MaxLines), Extended::FromSingle(values.targetHeight)) ==
         std::partial_ordering::less;
}

}  // namespace brindlex
