/*
 * Turns two texts into a resize result and words it for output. ResizeEntries parses and stores
 * both entries, runs the computation on them and gathers values, first fault and line-limit flag
 * in one EntriesResize; the text functions only read that struct, so it has to be filled first.
 */
#include "app/resize_entries.h"

#include <optional>

#include "numeric/number_format.h"
#include "numeric/parse_number.h"

namespace brindlex {
namespace {

// Reads one entry and stores it, as PromptNumber and the dialogue do: a fault while the number
// is read (a power of ten beyond range) still leaves its signed zero to be stored.
Fault ReadEntry(Single& value, const std::string& text) {
  const ExtendedResult entry = ParseNumber(text);
  const Fault stored = StoreEntry(value, entry.value);
  // A fault from reading outranks one from storing, since reading happened first; the store has
  // already run either way.
  return entry.fault != Fault::None ? entry.fault : stored;
}

// The earliest fault wins and later ones are dropped, so the order of the calls decides which step
// gets reported.
void KeepFirst(EntriesResize& resize, ResizeFault fault) {
  if (fault.fault != Fault::None && resize.fault.fault == Fault::None) resize.fault = fault;
}

const char* KindText(Fault fault) {
  switch (fault) {
    case Fault::None:
      break;
    case Fault::DivisionByZero:
      return "division by zero";
    case Fault::InvalidDivision:
      return "zero divided by zero";
    case Fault::Overflow:
      return "overflow";
  }
  // Reached for Fault::None, or for a value outside the listed ones.
  return "no fault";
}

const char* StepText(ResizeStep step) {
  switch (step) {
    case ResizeStep::OriginalWidth:
      return "the width";
    case ResizeStep::OriginalHeight:
      return "the height";
    case ResizeStep::Aspect:
      return "the aspect, width / height";
    case ResizeStep::QuarterAspect:
      return "the quarter aspect, aspect / 4";
    case ResizeStep::TargetWidth:
      return "the target width";
    case ResizeStep::TargetHeight:
      return "the target height, 145 / quarter aspect";
  }
  return "nothing";
}

// A number as WriteNumber shows it, without the sign blank and the trailing blank.
std::string Trimmed(Single x) {
  std::string text = FormatNumber(x).value_or("?");
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  // For " 145 ", first is 1 and last is 3, so three characters from index 1 remain: "145".
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

EntriesResize ResizeEntries(const std::string& width, const std::string& height) {
  EntriesResize resize;
  ResizeValues& v = resize.values;
  // Each ReadEntry fills its field of v before KeepFirst runs. Both entries must be stored before
  // ComputeResize works on v, and the limit check comes after it because it needs the computed
  // values.
  KeepFirst(resize, {ReadEntry(v.originalWidth, width), ResizeStep::OriginalWidth});
  KeepFirst(resize, {ReadEntry(v.originalHeight, height), ResizeStep::OriginalHeight});
  KeepFirst(resize, ComputeResize(v));
  resize.exceedsMaxLines = ExceedsMaxLines(v);
  return resize;
}

std::string ResultText(const EntriesResize& resize) {
  return Trimmed(resize.values.targetWidth) + " " + Trimmed(resize.values.targetHeight);
}

std::string FaultText(const EntriesResize& resize) {
  return "error " + std::to_string(ErrorNumberOf(resize.fault.fault)) + " (" +
         KindText(resize.fault.fault) + ") in " + StepText(resize.fault.step);
}

std::string WarningLineText(const EntriesResize& resize) {
  return "warning: " + Trimmed(resize.values.targetHeight) + " lines exceed " +
         std::to_string(MaxLines) + ", the waterfall runs longer than 13.7 s";
}

}  // namespace brindlex
