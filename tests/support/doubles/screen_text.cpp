/*
 * Flattens a model screen into one string per row, a byte per cell, and brings expected rows to
 * the same shape.
 */
#include "support/doubles/screen_text.h"

namespace brindlex::testing {

std::vector<std::string> RowsOf(const ConsoleScreen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= screen.height; ++row) {
    std::string text;
    for (int column = 1; column <= screen.width; ++column) {
      const std::uint8_t code = screen.At(row, column).code;
      text.push_back(code == 0 ? ' ' : static_cast<char>(code));
    }
    rows.push_back(std::move(text));
  }
  return rows;
}

std::vector<std::string> PaddedRows(std::vector<std::string> rows, int width, int height) {
  // Both resizes also cut: rows past the height and characters past the width are dropped.
  rows.resize(height);
  for (std::string& row : rows) row.resize(width, ' ');
  return rows;
}

}  // namespace brindlex::testing
