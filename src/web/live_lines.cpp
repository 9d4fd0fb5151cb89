#include "web/live_lines.h"

#include <algorithm>

namespace brindlex {
namespace {

bool IsBlank(const Cell& cell) {
  return cell.code == ' ' || cell.code == 0;
}

// The first `columns` cells of `row`, without trailing blanks.
Text RowText(const ConsoleScreen& screen, int row, int columns) {
  Text text;
  for (int column = 1; column <= columns; ++column) {
    text.push_back(static_cast<char>(screen.At(row, column).code));
  }
  std::size_t end = text.size();
  while (end > 0 && IsBlank(Cell{static_cast<std::uint8_t>(text[end - 1])})) --end;
  text.resize(end);
  return text;
}

// The cells from (row, column) up to the cursor, as the line editor has placed them.
Text TextUpToCursor(const ConsoleScreen& screen, int row, int column) {
  const int from = (row - 1) * screen.width + (column - 1);
  const int to = (screen.cursorRow - 1) * screen.width + (screen.cursorColumn - 1) +
                 (screen.wrapPending ? 1 : 0);
  Text text;
  for (int at = from; at < to; ++at) text.push_back(static_cast<char>(screen.cells[at].code));
  return text;
}

}  // namespace

std::vector<LiveLine> LiveLines::Presented(const ConsoleScreen& screen, bool enterHandedOver) {
  // Rows that scrolled away move up with the screen; what left the top was told or is lost.
  const std::uint64_t scrolled = screen.scrollCount - scrollCount_;
  scrollCount_ = screen.scrollCount;
  const int shift = static_cast<int>(std::min<std::uint64_t>(scrolled, screen.height));
  nextRow_ = std::max(1, nextRow_ - shift);
  entryRow_ -= shift;
  if (entryRow_ < 1) entryRow_ = entryColumn_ = 1;

  // An Enter taken ends the entry; so does the cursor's going (the program shows it only in one).
  if (inEntry_ && (enterHandedOver || !screen.cursorVisible)) inEntry_ = false;
  // Outside an entry the cursor goes back up only when the screen was cleared.
  if (!inEntry_ && screen.cursorRow < nextRow_) nextRow_ = 1;

  std::vector<LiveLine> lines;
  const int last = inEntry_ ? entryRow_ - 1 : screen.cursorRow - 1;
  for (int row = nextRow_; row <= last; ++row) {
    Text text = RowText(screen, row, screen.width);
    if (text.empty()) continue;
    lastTold_ = text;
    lines.push_back({LiveLine::Kind::Finished, std::move(text)});
  }
  nextRow_ = std::max(nextRow_, last + 1);
  return lines;
}

std::vector<LiveLine> LiveLines::Waiting(const ConsoleScreen& screen) {
  std::vector<LiveLine> lines;
  if (screen.cursorVisible && !inEntry_) {
    inEntry_ = true;
    entryRow_ = screen.cursorRow;
    entryColumn_ = screen.wrapPending ? screen.width + 1 : screen.cursorColumn;
    nextRow_ = screen.cursorRow;
    lines.push_back({LiveLine::Kind::Question, RowText(screen, entryRow_, entryColumn_ - 1)});
  }
  if (!inEntry_) {
    lines.push_back({LiveLine::Kind::Asking, lastTold_});
    lines.push_back({LiveLine::Kind::Entry, Text()});
    return lines;
  }
  lines.push_back({LiveLine::Kind::Entry, TextUpToCursor(screen, entryRow_, entryColumn_)});
  return lines;
}

std::vector<LiveLine> LiveLines::Ended(const ConsoleScreen& screen) {
  // A break in an entry leaves the entry as typed, which is no line of the program's; so does a
  // break behind an Enter that the program never took.
  if (inEntry_ || screen.cursorRow == entryRow_) return {};
  Text text = RowText(screen, screen.cursorRow, screen.width);
  if (text.empty()) return {};
  return {{LiveLine::Kind::LastWords, std::move(text)}};
}

}  // namespace brindlex
