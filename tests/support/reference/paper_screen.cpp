/*
 * Models the screen with absolute line numbers: scrolling only advances top_, and no cells move
 * until View copies the window out. Writing and line ends push the cursor down the roll, and the
 * window follows when it must. Line adds blank lines on demand, so the roll may end above the
 * window's bottom.
 */
#include "support/reference/paper_screen.h"

#include <algorithm>

namespace brindlex::testing {

PaperScreen::PaperScreen(const ConsoleScreen& start)
    : width_(start.width), height_(start.height), cursorVisible_(start.cursorVisible) {
  for (int row = 1; row <= height_; ++row) {
    roll_.emplace_back(start.cells.begin() + (row - 1) * width_,
                       start.cells.begin() + row * width_);
  }
  // With top_ at 0, line height_ is the first one below the window, which is how a pending wrap is
  // held.
  cursorLine_ = start.wrapPending ? height_ : start.cursorRow - 1;
  column_ = start.cursorColumn;
  scrolls_ = start.scrollCount;
}

std::vector<Cell>& PaperScreen::Line(std::int64_t line) {
  while (static_cast<std::int64_t>(roll_.size()) <= line) {
    roll_.emplace_back(static_cast<std::size_t>(width_), Cell{' '});
  }
  return roll_[static_cast<std::size_t>(line)];
}

void PaperScreen::Place(const Text& text) {
  for (const char character : text) {
    // Writing below the window moves it down until the cursor's line is its bottom row.
    if (BelowWindow()) {
      // Count the move before top_ changes. With 25 rows, top_ 0 and cursorLine_ 25, this adds 1
      // and top_ becomes 1.
      scrolls_ += static_cast<std::uint64_t>(cursorLine_ - (top_ + height_ - 1));
      top_ = cursorLine_ - height_ + 1;
    }
    Line(cursorLine_)[static_cast<std::size_t>(column_ - 1)] = {
        static_cast<std::uint8_t>(character)};
    if (++column_ > width_) {
      column_ = 1;
      ++cursorLine_;
    }
  }
}

void PaperScreen::EndLine() {
  ++cursorLine_;
  column_ = 1;
  // A line ended during a pending wrap moves the window two rows, hence the loop.
  while (BelowWindow()) {
    ++top_;
    ++scrolls_;
  }
}

void PaperScreen::Clear() {
  // A fresh roll; the window's travel so far still counts.
  roll_.clear();
  top_ = 0;
  cursorLine_ = 0;
  column_ = 1;
}

void PaperScreen::Scroll() {
  ++top_;
  ++scrolls_;
  cursorLine_ = top_ + height_ - 1;
  column_ = 1;
}

void PaperScreen::Fit(std::size_t length) {
  const auto width = static_cast<std::size_t>(width_);
  // At width 80 and column 75, length 6 ends exactly at column 80 and stays; length 7 starts a new
  // line.
  if (length == 0 || length > width || BelowWindow()) return;
  if (static_cast<std::size_t>(column_) + length - 1 > width) EndLine();
}

void PaperScreen::Back() {
  // Stepping back from a pending wrap returns to the last column of the bottom row without
  // scrolling.
  if (BelowWindow()) {
    --cursorLine_;
    column_ = width_;
  } else if (column_ > 1) {
    --column_;
  } else if (cursorLine_ > top_) {
    --cursorLine_;
    column_ = width_;
  }
}

ConsoleScreen PaperScreen::View() const {
  ConsoleScreen view = MakeScreen(width_, height_);
  for (int row = 1; row <= height_; ++row) {
    const auto line = static_cast<std::size_t>(top_ + row - 1);
    if (line >= roll_.size()) continue;
    std::copy(roll_[line].begin(), roll_[line].end(), view.cells.begin() + (row - 1) * width_);
  }
  view.wrapPending = BelowWindow();
  // A pending wrap is reported on the bottom row, with column_ unchanged.
  view.cursorRow = static_cast<int>(std::min(cursorLine_ - top_ + 1, std::int64_t{height_}));
  view.cursorColumn = column_;
  view.cursorVisible = cursorVisible_;
  view.scrollCount = scrolls_;
  return view;
}

}  // namespace brindlex::testing
