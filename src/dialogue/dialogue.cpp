#include "dialogue/dialogue.h"

#include "dialogue/resize.h"

namespace brindlex {
namespace {

const Text TitleText = "an imperfect Brindlex calculator by Mivad";
const Text WidthPrompt = " Original image width ";
const Text HeightPrompt = " Original image height ";
const Text WarningText = " WARNING! - your waterfall exeeds 13.7s ";
const Text ResultWidthText = " Resize image to width";
const Text ResultHeightText = ", height";
const Text MirrorText = " Mirror, save as TMPBRXIN.BMP and run it through BRINDLEX.BAT";
const Text RenameText =
    " Then rename BRINDOUT.WAV to TEST.PMW and place in \\KORVEX\\PRECODED folder.";
const Text RestartQuestion = " Start again ? ";

// Positions of the two number outputs of the result line, as the error report names them.
constexpr std::int32_t TargetWidthPosition = 460;
constexpr std::int32_t TargetHeightPosition = 478;

}  // namespace

void RunDialogue(Console& console) {
  // Kept from cycle to cycle and never cleared: a faulting step leaves the earlier value.
  ResizeValues values;
  for (;;) {  // one cycle per pass; "y" or "Y" comes back here
    console.ClearScreen();
    console.EndLine();
    console.WriteText(TitleText);
    console.EndLine();
    console.EndLine();
    // Each fault waits for the next number output; the first one recorded is reported.
    console.RecordFault(StoreEntry(values.originalWidth, console.PromptNumber(WidthPrompt)));
    console.RecordFault(StoreEntry(values.originalHeight, console.PromptNumber(HeightPrompt)));
    console.EndLine();
    console.RecordFault(ComputeResize(values).fault);
    if (ExceedsMaxLines(values)) {
      console.WriteText(WarningText);
      console.EndLine();
      console.EndLine();
    }
    console.WriteText(ResultWidthText);
    console.WriteNumber(values.targetWidth, TargetWidthPosition);
    console.WriteText(ResultHeightText);
    console.WriteNumber(values.targetHeight, TargetHeightPosition);
    console.EndLine();
    console.EndLine();
    console.WriteText(MirrorText);
    console.EndLine();
    console.EndLine();
    console.WriteText(RenameText);
    console.EndLine();
    console.EndLine();
    console.EndLine();
    console.WriteText(RestartQuestion);
    console.EndLine();

    // The answer wait: one key per pass, in the order typed; anything but an answer letter is
    // passed over without a trace.
    for (;;) {
      const Text answer = console.PollKey();
      if (TextEquals(answer, "y") || TextEquals(answer, "Y")) break;
      if (TextEquals(answer, "n") || TextEquals(answer, "N")) console.EndProgram();
      if (answer.empty()) console.AwaitInput();
    }
  }
}

}  // namespace brindlex
