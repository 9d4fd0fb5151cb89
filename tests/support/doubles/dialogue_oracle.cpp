/*
 * Runs the calculator on keys typed in advance, and converts a model screen into the rows and
 * cursor a pane should show.
 */
#include "support/doubles/dialogue_oracle.h"

#include "support/doubles/scripted_console.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace brindlex::testing {

OracleRun RunDialogueOn(std::string_view bytes, int width, int height) {
  ScriptedConsole program(width, height);
  program.terminal.Type(bytes);
  const std::optional<int> status = program.RunCalculator();
  // Status 0 also stands for a run still waiting for a key, so read it only when ended is true.
  return OracleRun{program.terminal.Shown(), status.has_value(), status.value_or(0)};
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
    // A blank row stays as an empty string, so screen row n is view.rows[n - 1].
    view.rows.push_back(std::move(text));
  }
  return view;
}

}  // namespace brindlex::testing
