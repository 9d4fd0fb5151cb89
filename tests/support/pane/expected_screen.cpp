/*
 * Turns an expected screen into a text report of how a tmux pane differs from it, empty when they
 * match. Mismatch gathers rows, colours and cursor into one string, so a single failure shows all
 * three kinds of difference. Each kind comes from its own tmux call, so a pane that is still
 * drawing can give a mixed picture; AwaitShown therefore repeats the whole comparison until it
 * comes out empty or the time is up.
 */
#include "support/pane/expected_screen.h"

#include <sstream>

#include "support/system/poll_until.h"

namespace brindlex::testing {

std::vector<std::string> PaneRows(const ExpectedScreen& model, int height) {
  std::vector<std::string> rows;
  for (const std::string& row : model.rows) rows.emplace_back(VisibleText(row));
  // Rows are added, never cut: a model taller than the pane keeps its extra rows, and Mismatch
  // reports them against "(none)".
  if (static_cast<int>(rows.size()) < height) rows.resize(static_cast<std::size_t>(height));
  return rows;
}

ExpectedScreen ReadDriverScreen(const TmuxSession& session, int sequence) {
  const std::string name = "model-" + std::to_string(sequence);
  ExpectedScreen model;
  if (!session.WaitForFile(name)) return model;
  std::istringstream file(session.ReadFile(name));
  int visible = 0;
  file >> model.cursorRow >> model.cursorColumn >> visible;
  model.cursorVisible = visible != 0;
  // The numbers leave the newline of their line unread. Without this skip getline would first
  // return an empty row, and every row would sit one too low.
  file.ignore(1);
  for (std::string row; std::getline(file, row);) model.rows.push_back(row);
  return model;
}

namespace {

bool InOutputColour(const PaneCell& cell, OutputColours colours, CellsChecked cells) {
  const bool defaultToo = colours == OutputColours::DefaultToo;
  const bool black = cell.background == 40 || (defaultToo && cell.background == 49);
  const bool grey = cell.foreground == 37 || (defaultToo && cell.foreground == 39);
  // A drawn blank's foreground is not seen; checking every cell, it must be right too.
  const bool blankPasses = cells == CellsChecked::Drawn && cell.glyph == " ";
  // With Explicit and Drawn, a blank in colours 39;40 passes, while an "x" in the same colours
  // fails. Other attributes fail even a blank.
  return black && cell.plain && (grey || blankPasses);
}

// The first cell of each row that is not in the output colour, and with every cell checked, each
// row that tmux reports shorter than the pane.
std::string ColourMismatch(const TmuxSession& session, OutputColours colours, CellsChecked cells) {
  std::ostringstream differences;
  const std::vector<std::vector<PaneCell>> rows = session.Cells(cells == CellsChecked::Every);
  const std::size_t width = static_cast<std::size_t>(session.Width());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (cells == CellsChecked::Every && rows[row].size() != width) {
      differences << "row " << row + 1 << ": " << rows[row].size() << " cells drawn\n";
      continue;
    }
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      const PaneCell& cell = rows[row][column];
      if (!InOutputColour(cell, colours, cells)) {
        differences << "row " << row + 1 << ", column " << column + 1 << ": \"" << cell.glyph
                    << "\" in colours " << cell.foreground << ";" << cell.background
                    << (cell.plain ? "" : " with other attributes") << "\n";
        // One wrong cell is enough for a row, so 80 wrong cells give one line of report.
        break;
      }
    }
  }
  return differences.str();
}

}  // namespace

std::string Mismatch(const TmuxSession& session, const ExpectedScreen& model, OutputColours colours,
                     CellsChecked cells) {
  // Without this, a driver file that never came would pass for an expected blank screen.
  if (model.rows.empty()) return "no model";
  std::ostringstream differences;
  const std::vector<std::string> shown = session.Rows();
  const std::vector<std::string> rows = PaneRows(model, static_cast<int>(shown.size()));
  for (std::size_t row = 0; row < rows.size() || row < shown.size(); ++row) {
    const std::string expected = row < rows.size() ? rows[row] : "(none)";
    const std::string actual = row < shown.size() ? shown[row] : "(none)";
    if (expected != actual) {
      differences << "row " << row + 1 << ": pane |" << actual << "|\n"
                  << "      model |" << expected << "|\n";
    }
  }
  differences << ColourMismatch(session, colours, cells);
  // Modes counts the cursor's row and column from 1, so the model must do the same.
  const PaneModes modes = session.Modes();
  if (modes.cursorRow != model.cursorRow || modes.cursorColumn != model.cursorColumn ||
      modes.cursorVisible != model.cursorVisible) {
    differences << "cursor: pane " << modes.cursorRow << "," << modes.cursorColumn
                << (modes.cursorVisible ? " shown" : " hidden") << ", model " << model.cursorRow
                << "," << model.cursorColumn << (model.cursorVisible ? " shown" : " hidden")
                << "\n";
  }
  return differences.str();
}

std::string AwaitShown(const TmuxSession& session, const ExpectedScreen& model,
                       std::chrono::milliseconds timeout, OutputColours colours,
                       CellsChecked cells) {
  std::string mismatch;
  PollUntil(timeout, [&] {
    // Each poll overwrites the text, so on a timeout the caller sees the latest difference.
    mismatch = Mismatch(session, model, colours, cells);
    return mismatch.empty();
  });
  return mismatch;
}

}  // namespace brindlex::testing
