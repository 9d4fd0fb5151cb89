/*
 * Runs the dialogue on the fixture's own console and reads back rows its terminal shows.
 */
#include "support/doubles/scripted_console.h"

#include "dialogue/dialogue.h"
#include "support/doubles/screen_text.h"

namespace brindlex::testing {

std::optional<int> ScriptedConsole::RunCalculator() {
  try {
    return Ending([this] { RunDialogue(console); });
  } catch (const ScriptExhausted&) {
    // Ending catches only ProgramEnded, so running out of keys surfaces here.
    return std::nullopt;
  }
}

std::string ScriptedConsole::ShownRow(int row) const {
  return RowsOf(terminal.Shown())[static_cast<std::size_t>(row - 1)];
}

}  // namespace brindlex::testing
