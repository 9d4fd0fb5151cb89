#include "screen/screen.h"

#include <algorithm>

namespace brindlex {
namespace {

constexpr Cell BlankCell{' '};

// The scroll that a character placed in the bottom-right cell left waiting, if any.
void TakePendingScroll(ConsoleScreen& screen) {
  if (screen.wrapPending) Scroll(screen);
}

}  // namespace

std::string ScreenSizeRefusal(int width, int height) {
  if (width <= MaxScreenWidth && height <= MaxScreenHeight) return {};
  return "the window is " + std::to_string(width) + " by " + std::to_string(height) +
         " cells, more than " + std::to_string(MaxScreenWidth) + " by " +
         std::to_string(MaxScreenHeight);
}

ConsoleScreen MakeScreen(int width, int height) {
  // A screen has at least one cell: every rule below relies on row H and column W existing.
  ConsoleScreen screen;
  screen.width = std::max(width, 1);
  screen.height = std::max(height, 1);
  screen.cells.assign(static_cast<std::size_t>(screen.width) * screen.height, BlankCell);
  return screen;
}

void PlaceText(ConsoleScreen& screen, const Text& text) {
  if (text.empty()) return;
  TakePendingScroll(screen);
  for (std::size_t index = 0; index < text.size(); ++index) {
    screen.At(screen.cursorRow, screen.cursorColumn) = {static_cast<std::uint8_t>(text[index])};
    if (++screen.cursorColumn <= screen.width) continue;
    // Past the right edge: wrap. On the bottom row the scroll waits when this was the last
    // character, so that a text ending in the bottom-right cell does not scroll the screen.
    screen.cursorColumn = 1;
    if (screen.cursorRow < screen.height) {
      ++screen.cursorRow;
    } else if (index + 1 < text.size()) {
      Scroll(screen);
    } else {
      screen.wrapPending = true;
    }
  }
}

void EndLine(ConsoleScreen& screen) {
  TakePendingScroll(screen);
  screen.cursorColumn = 1;
  if (screen.cursorRow < screen.height) {
    ++screen.cursorRow;
  } else {
    Scroll(screen);
  }
}

void ClearScreen(ConsoleScreen& screen) {
  std::fill(screen.cells.begin(), screen.cells.end(), BlankCell);
  screen.cursorRow = 1;
  screen.cursorColumn = 1;
  screen.wrapPending = false;
}

void Scroll(ConsoleScreen& screen) {
  const auto rowLength = static_cast<std::ptrdiff_t>(screen.width);
  std::copy(screen.cells.begin() + rowLength, screen.cells.end(), screen.cells.begin());
  std::fill(screen.cells.end() - rowLength, screen.cells.end(), BlankCell);
  // The fresh row is the line that a pending wrap was waiting for.
  screen.cursorRow = screen.height;
  screen.cursorColumn = 1;
  screen.wrapPending = false;
  ++screen.scrollCount;
}

void FitLine(ConsoleScreen& screen, std::size_t length) {
  // A pending wrap already begins a fresh line; a text longer than a row wraps where it stands.
  if (screen.wrapPending || length == 0) return;
  const auto width = static_cast<std::size_t>(screen.width);
  if (length > width) return;
  if (static_cast<std::size_t>(screen.cursorColumn) + length - 1 > width) EndLine(screen);
}

void MoveCursorBack(ConsoleScreen& screen) {
  if (screen.wrapPending) {
    screen.wrapPending = false;
    screen.cursorRow = screen.height;
    screen.cursorColumn = screen.width;
  } else if (screen.cursorColumn > 1) {
    --screen.cursorColumn;
  } else if (screen.cursorRow > 1) {
    // The top-left cell has no cell before it: there the cursor stays put.
    --screen.cursorRow;
    screen.cursorColumn = screen.width;
  }
}

}  // namespace brindlex
