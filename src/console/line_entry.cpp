#include "console/console.h"
#include "numeric/parse_number.h"

namespace brindlex {
namespace {

bool IsErase(KeyCode key) {
  return key.character == BackspaceCharacter || (key.character == 0 && key.scan == scan::Left);
}

}  // namespace

// Appends a code and echoes it in one cell; a full line takes nothing more, without a sign.
void Console::Append(std::uint8_t code) {
  if (entryLine_.size() >= EntryCapacity) return;
  entryLine_.push_back(static_cast<char>(code));
  PlaceText(Text(1, static_cast<char>(code)));
}

// Erases the last character: its cell blanked, the cursor on it. Returns false when nothing
// was erased (an empty line, or the cursor at the top-left cell with nowhere to go back to).
bool Console::EraseLast() {
  if (entryLine_.empty()) return false;
  if (screen_.cursorRow == 1 && screen_.cursorColumn == 1 && !screen_.wrapPending) return false;
  entryLine_.pop_back();
  MoveCursorBack(screen_);
  PlaceText(" ");
  MoveCursorBack(screen_);
  return true;
}

void Console::EditLine() {
  entryLine_.clear();
  screen_.cursorVisible = true;
  for (;;) {
    const KeyCode key = ReadKey();
    if (key.character == EnterCharacter) break;
    if (IsErase(key)) {
      EraseLast();
    } else if (key.character == EscCharacter) {
      while (EraseLast()) {
      }
    } else {
      Append(key.character);
    }
  }
  screen_.cursorVisible = false;
}

Extended Console::PromptNumber(const Text& prompt) {
  PlaceText(prompt);
  PlaceText("?");
  PlaceText(" ");
  EditLine();
  EndLine();
  const ExtendedResult number = ParseNumber(entryLine_);
  RecordFault(number.fault);
  return number.value;
}

}  // namespace brindlex
