#include "console/line_entry.h"

#include "console/keyboard.h"
#include "console/output.h"
#include "console/session.h"
#include "numeric/parse_number.h"

namespace brindlex {
namespace {

// Appends a code and echoes it in one cell; a full line takes nothing more, without a sign.
void Append(std::uint8_t code) {
  if (consoleSession.entryLine.size() >= EntryCapacity) return;
  consoleSession.entryLine.push_back(static_cast<char>(code));
  PlaceText(Screen(), Text(1, static_cast<char>(code)));
}

// Erases the last character: its cell blanked, the cursor on it. Returns false when nothing
// was erased (an empty line, or the cursor at the top-left cell with nowhere to go back to).
bool EraseLast() {
  ConsoleScreen& screen = Screen();
  if (consoleSession.entryLine.empty()) return false;
  if (screen.cursorRow == 1 && screen.cursorColumn == 1 && !screen.wrapPending) return false;
  consoleSession.entryLine.pop_back();
  MoveCursorBack(screen);
  PlaceText(screen, " ");
  MoveCursorBack(screen);
  return true;
}

bool IsErase(KeyCode key) {
  return key.character == BackspaceCharacter || (key.character == 0 && key.scan == scan::Left);
}

}  // namespace

const Text& EntryLine() {
  return consoleSession.entryLine;
}

void EditLine() {
  consoleSession.entryLine.clear();
  Screen().cursorVisible = true;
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
  Screen().cursorVisible = false;
}

Extended PromptNumber(const Text& prompt) {
  ConsoleScreen& screen = Screen();
  PlaceText(screen, prompt);
  PlaceText(screen, "?");
  PlaceText(screen, " ");
  EditLine();
  EndLine(screen);
  const ExtendedResult number = ParseNumber(consoleSession.entryLine);
  RecordFault(number.fault);
  return number.value;
}

}  // namespace brindlex
