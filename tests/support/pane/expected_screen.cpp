#include "support/pane/expected_screen.h"

#include <sstream>

#include "support/pane/poll_until.h"

namespace brindlex::testing {

std::vector<std::string> PaneRows(const ExpectedScreen& model, int height) {
  std::vector<std::string> rows;
  for (const std::string& row : model.rows) rows.emplace_back(VisibleText(row));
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
  file.ignore(1);
  for (std::string row; std::getline(file, row);) model.rows.push_back(row);
  return model;
}

std::string Mismatch(const TmuxSession& session, const ExpectedScreen& model) {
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
  // Every cell light grey on black (a blank cell's foreground is not seen).
  const std::vector<std::vector<PaneCell>> cells = session.Cells();
  for (std::size_t row = 0; row < cells.size(); ++row) {
    for (std::size_t column = 0; column < cells[row].size(); ++column) {
      const PaneCell& cell = cells[row][column];
      if (cell.background != 40 || !cell.plain || (cell.glyph != " " && cell.foreground != 37)) {
        differences << "row " << row + 1 << ", column " << column + 1 << ": \"" << cell.glyph
                    << "\" in colours " << cell.foreground << ";" << cell.background
                    << (cell.plain ? "" : " with other attributes") << "\n";
        break;
      }
    }
  }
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
                       std::chrono::milliseconds timeout) {
  std::string mismatch;
  PollUntil(timeout, [&] {
    mismatch = Mismatch(session, model);
    return mismatch.empty();
  });
  return mismatch;
}

}  // namespace brindlex::testing
