#pragma once
// The resize computation: 145 pixels wide, and four times the lines of a 145-wide copy of the
// picture, rounded down. Every value is a Single; the points at which values are reduced to
// Single precision decide the result (640 by 480 gives 434, not 435).

#include "numeric/extended.h"
#include "numeric/single.h"

namespace brindlex {

inline constexpr short HeightFactor = 4;
inline constexpr short TargetWidth = 145;
inline constexpr short MaxLines = 346;

// The six values of the run. Zero at program start; never cleared, so each holds its last
// stored value until it is stored again (a faulting step stores nothing).
extern Single originalWidth;
extern Single originalHeight;
extern Single aspect;
extern Single quarterAspect;
extern Single targetWidth;
extern Single targetHeight;

// Program start: all six values zero.
void ResetResizeValues();

// Stores an entry into `value` as the nearest Single; on overflow records error 6 and leaves
// `value` unchanged.
void StoreEntry(Single& value, Extended entry);

// aspect, quarterAspect, targetWidth, targetHeight, in that order; faulting steps record their
// fault and store nothing, and the steps after them run on the values then held.
void ComputeResize();

// True when targetHeight is greater than MaxLines.
bool ExceedsMaxLines();

}  // namespace brindlex
