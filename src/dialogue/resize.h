#pragma once
// The resize computation: 145 pixels wide, and four times the lines of a 145-wide copy of the
// picture, rounded down. Every value is a Single; the points at which values are reduced to
// Single precision decide the result (640 by 480 gives 434, not 435).

#include <cstdint>

#include "numeric/extended.h"
#include "numeric/fault.h"
#include "numeric/single.h"

namespace brindlex {

inline constexpr short HeightFactor = 4;
inline constexpr short TargetWidth = 145;
inline constexpr short MaxLines = 346;

// The six values of the computation. The dialogue holds one set for the whole run and never
// clears it, so each value keeps its last stored value until it is stored again (a faulting
// step stores nothing). Nothing here records a fault: each step reports its own to the caller,
// and the dialogue records it for the report (console/console.h), the command line writes it.
struct ResizeValues {
  Single originalWidth = 0;
  Single originalHeight = 0;
  Single aspect = 0;
  Single quarterAspect = 0;
  Single targetWidth = 0;
  Single targetHeight = 0;
};

// The steps of one cycle that can fault, in the order they run: the two entries stored, then
// the four of ComputeResize.
enum class ResizeStep : std::uint8_t {
  OriginalWidth,
  OriginalHeight,
  Aspect,
  QuarterAspect,
  TargetWidth,
  TargetHeight,
};

// A step that faulted, and its fault; Fault::None when none did.
struct ResizeFault {
  Fault fault = Fault::None;
  ResizeStep step = ResizeStep::Aspect;
};

// Stores an entry into `value` as the nearest Single; on overflow leaves `value` unchanged.
// Returns the fault (Fault::Overflow, error 6), Fault::None when the value was stored.
Fault StoreEntry(Single& value, Extended entry);

// aspect, quarterAspect, targetWidth, targetHeight, in that order; faulting steps store
// nothing, and the steps after them run on the values then held. Returns the first step that
// faulted in this call and its fault.
ResizeFault ComputeResize(ResizeValues& values);

// True when targetHeight is greater than MaxLines.
bool ExceedsMaxLines(const ResizeValues& values);

}  // namespace brindlex
