/*
 * Runs the dialogue in-process on a scripted terminal and turns a model screen into the UTF-8 rows
 * and cursor that a pane can be compared with. RunDialogueOn gives the last presented screen, and
 * PaneViewOf converts such a screen cell by cell.
 */
#include "support/dialogue_oracle.h"

#include "console/cp437.h"
#include "dialogue/dialogue.h"
#include "dialogue/resize.h"
#include "support/scripted_terminal.h"

namespace brindlex::testing {
namespace {

// Covers the one, two and three byte forms only, so a glyph must lie below 0x10000. U+2588, for
// example, becomes E2 96 88.
void AppendUtf8(std::string& text, char32_t glyph) {
  if (glyph < 0x80) {
    text.push_back(static_cast<char>(glyph));
  } else if (glyph < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (glyph >> 6)));
    text.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xE0 | (glyph >> 12)));
    text.push_back(static_cast<char>(0x80 | ((glyph >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (glyph & 0x3F)));
  }
}

}  // namespace

OracleRun RunDialogueOn(std::string_view bytes, int width, int height) {
  ScriptedTerminal terminal(width, height);
  terminal.Type(bytes);
  OracleRun run;
  StartConsoleServices(terminal);
  ResetResizeValues();
  try {
    RunDialogue();
  } catch (const ProgramEnded& ended) {
    run.ended = true;
    run.status = ended.status;
  } catch (const ScriptExhausted&) {
  }
  // Both ways out of the dialogue meet here; when the script ran out, ended stays false and status
  // 0.
  run.screen = terminal.Shown();
  return run;
}

ExpectedScreen PaneViewOf(const ConsoleScreen& screen) {
  ExpectedScreen view;
  view.cursorRow = screen.cursorRow;
  view.cursorColumn = screen.cursorColumn;
  view.cursorVisible = screen.cursorVisible;
  for (int row = 1; row <= screen.height; ++row) {
    std::string text;
    for (int column = 1; column <= screen.width; ++column) {
      AppendUtf8(text, Cp437Glyph(screen.At(row, column).code));
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    view.rows.push_back(std::move(text));
  }
  return view;
}

}  // namespace brindlex::testing
