#include "dialogue/dialogue.h"

#include "console/console.h"
#include "console/keyboard.h"
#include "console/line_entry.h"
#include "console/poll_key.h"
#include "console/termination.h"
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

void RunDialogue() {
  // Kept from cycle to cycle and never cleared: a faulting step leaves the earlier value.
  ResizeValues values;
  for (;;) {  // one cycle per pass; "y" or "Y" comes back here
    ClearScreen();
    EndLine();
    WriteText(TitleText);
    EndLine();
    EndLine();
    StoreEntry(values.originalWidth, PromptNumber(WidthPrompt));
    StoreEntry(values.originalHeight, PromptNumber(HeightPrompt));
    EndLine();
    ComputeResize(values);
    if (ExceedsMaxLines(values)) {
      WriteText(WarningText);
      EndLine();
      EndLine();
    }
    WriteText(ResultWidthText);
    WriteNumber(values.targetWidth, TargetWidthPosition);
    WriteText(ResultHeightText);
    WriteNumber(values.targetHeight, TargetHeightPosition);
    EndLine();
    EndLine();
    WriteText(MirrorText);
    EndLine();
    EndLine();
    WriteText(RenameText);
    EndLine();
    EndLine();
    EndLine();
    WriteText(RestartQuestion);
    EndLine();

    // The answer wait: one key per pass, in the order typed; anything but an answer letter is
    // passed over without a trace.
    for (;;) {
      const Text answer = PollKey();
      if (TextEquals(answer, "y") || TextEquals(answer, "Y")) break;
      if (TextEquals(answer, "n") || TextEquals(answer, "N")) EndProgram();
      if (answer.empty()) AwaitInput();
    }
  }
}

}  // namespace brindlex
