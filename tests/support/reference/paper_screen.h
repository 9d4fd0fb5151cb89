#pragma once
// A second, independent model of the screen for differential tests: the screen is a window of
// H rows onto an endless roll of paper. Text is written onto the roll at an absolute line, and
// the window only moves down when something must be written, or a line ended, below it. A pending
// wrap is simply a cursor one line below the window.

#include <cstdint>
#include <vector>

#include "screen/screen.h"
#include "text/text.h"

namespace brindlex::testing {

class PaperScreen {
 public:
  // Starts from what `start` shows (its cells, cursor and pending wrap).
  explicit PaperScreen(const ConsoleScreen& start);

  void Place(const Text& text);
  void EndLine();
  void Clear();
  void Scroll();
  void Fit(std::size_t length);
  void Back();

  // The same state in the screen model's terms.
  ConsoleScreen View() const;

 private:
  std::vector<Cell>& Line(std::int64_t line);
  bool BelowWindow() const { return cursorLine_ >= top_ + height_; }

  int width_;
  int height_;
  std::vector<std::vector<Cell>> roll_;  // roll_[i] is absolute line i
  std::int64_t top_ = 0;                 // absolute line shown in row 1
  std::int64_t cursorLine_ = 0;
  int column_ = 1;
  std::uint64_t scrolls_ = 0;  // every downward move of the window, across clears
  bool cursorVisible_ = false;
};

}  // namespace brindlex::testing
