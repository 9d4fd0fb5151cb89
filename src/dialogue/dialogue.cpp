#include "dialogue/dialogue.h"

#include "console/keyboard.h"
#include "console/line_entry.h"
#include "console/output.h"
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
  ConsoleScreen& screen = Screen();
  for (;;) {  // one cycle per pass; "y" or "Y" comes back here
    ClearScreen(screen);
    EndLine(screen);
    WriteText(TitleText);
    EndLine(screen);
    EndLine(screen);
    // Each fault waits for the next number output; the first one recorded is reported.
    RecordFault(StoreEntry(values.originalWidth, PromptNumber(WidthPrompt)));
    RecordFault(StoreEntry(values.originalHeight, PromptNumber(HeightPrompt)));
    EndLine(screen);
    RecordFault(ComputeResize(values).fault);
    if (ExceedsMaxLines(values)) {
      WriteText(WarningText);
      EndLine(screen);
      EndLine(screen);
    }
    WriteText(ResultWidthText);
    WriteNumber(values.targetWidth, TargetWidthPosition);
    WriteText(ResultHeightText);
    WriteNumber(values.targetHeight, TargetHeightPosition);
    EndLine(screen);
    EndLine(screen);
    WriteText(MirrorText);
    EndLine(screen);
    EndLine(screen);
    WriteText(RenameText);
    EndLine(screen);
    EndLine(screen);
    EndLine(screen);
    WriteText(RestartQuestion);
    EndLine(screen);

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
