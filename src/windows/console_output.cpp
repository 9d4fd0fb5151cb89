/*
 * Draws a ConsoleScreen into a fixed window of the console, writing only what differs from the
 * last frame. Present builds the wanted cells, compares them with shown_, has WriteRows send the
 * band of rows that spans the changes, and then places the cursor. WriteRows brings shown_ up to
 * date, which the next comparison depends on; cursor_ and visible_ do the same for the cursor.
 */
#include "windows/console_output.h"

#include <algorithm>

#include "text/cp437.h"

namespace brindlex {
namespace {

bool SameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

}  // namespace

CHAR_INFO WindowsConsoleCellOf(const Cell& cell) {
  CHAR_INFO shown{};
  // Every code page 437 glyph lies in the first 64K code points: one UTF-16 unit.
  shown.Char.UnicodeChar = static_cast<WCHAR>(Cp437Glyph(cell.code));
  shown.Attributes = OutputColour;
  return shown;
}

// The window's edges are inclusive: Left 0 and Right 79 make 80 columns. shown_ is sized from
// width_ and height_, so both must stay declared before it.
WindowsConsoleOutput::WindowsConsoleOutput(HANDLE output, SMALL_RECT window, DWORD cursorSize)
    : output_(output),
      window_(window),
      cursorSize_(cursorSize),
      width_(window.Right - window.Left + 1),
      height_(window.Bottom - window.Top + 1),
      shown_(static_cast<std::size_t>(width_) * height_) {}

void WindowsConsoleOutput::Present(const ConsoleScreen& screen) {
  const int width = std::min(width_, screen.width);
  const int height = std::min(height_, screen.height);
  // Laid out by the window's width, not the screen's, so that an index means the same cell here
  // and in shown_.
  std::vector<CHAR_INFO> wanted(static_cast<std::size_t>(width_) * height_);
  int first = -1;
  int last = -1;
  for (int row = 0; row < height; ++row) {
    // Until the first frame is written shown_ holds only zeroed cells, not the window's real
    // contents, so every row counts as changed.
    bool changed = !known_;
    for (int column = 0; column < width; ++column) {
      const std::size_t at = static_cast<std::size_t>(row) * width_ + column;
      wanted[at] = WindowsConsoleCellOf(screen.At(row + 1, column + 1));
      changed = changed || !SameCell(wanted[at], shown_[at]);
    }
    if (!changed) continue;
    if (first < 0) first = row;
    last = row;
  }
  // Changes in rows 3 and 7 write rows 3 to 7, the unchanged ones between included; with no change
  // nothing is written.
  if (first >= 0) WriteRows(wanted, first, last);
  known_ = true;
  PlaceCursor(screen);
}

void WindowsConsoleOutput::WriteRows(const std::vector<CHAR_INFO>& cells, int first, int last) {
  const CHAR_INFO* from = cells.data() + static_cast<std::size_t>(first) * width_;
  const SHORT top = static_cast<SHORT>(window_.Top + first);
  SMALL_RECT area{window_.Left, top, window_.Right, static_cast<SHORT>(window_.Top + last)};
  const COORD size{static_cast<SHORT>(width_), static_cast<SHORT>(last - first + 1)};
  // One call for the whole band of changed rows; a console that refuses so large a write (old
  // ones take about 64 KB at a time) gets the rows one by one.
  if (WriteConsoleOutputW(output_, from, size, COORD{0, 0}, &area) == 0) {
    for (int row = first; row <= last; ++row) {
      // Built anew for each row, because the call writes the area it really used back into the
      // rectangle.
      SMALL_RECT line{window_.Left, static_cast<SHORT>(window_.Top + row), window_.Right,
                      static_cast<SHORT>(window_.Top + row)};
      WriteConsoleOutputW(output_, cells.data() + static_cast<std::size_t>(row) * width_,
                          COORD{static_cast<SHORT>(width_), 1}, COORD{0, 0}, &line);
    }
  }
  // For rows 3 to 7 of an 80-column window this copies 400 cells to index 240 onwards.
  std::copy(from, from + static_cast<std::size_t>(last - first + 1) * width_,
            shown_.begin() + static_cast<std::ptrdiff_t>(first) * width_);
}

void WindowsConsoleOutput::PlaceCursor(const ConsoleScreen& screen) {
  // The model's cursor counts from 1, the buffer from 0. A column past the window is held at its
  // last one: 90 in a window of 80 at Left 0 gives X 79.
  const COORD place{static_cast<SHORT>(window_.Left + std::min(screen.cursorColumn, width_) - 1),
                    static_cast<SHORT>(window_.Top + std::min(screen.cursorRow, height_) - 1)};
  if (place.X != cursor_.X || place.Y != cursor_.Y) {
    SetConsoleCursorPosition(output_, place);
    cursor_ = place;
  }
  const int visible = screen.cursorVisible ? 1 : 0;
  // visible_ starts at -1, which equals neither 0 nor 1, so the first frame always sets the
  // visibility.
  if (visible != visible_) {
    const CONSOLE_CURSOR_INFO info{cursorSize_, screen.cursorVisible ? TRUE : FALSE};
    SetConsoleCursorInfo(output_, &info);
    visible_ = visible;
  }
}

}  // namespace brindlex
