#include "screen/renderer.h"

// Sequences sent (ECMA-48 / DEC, understood by every current terminal):
//   CSI r;c H   cursor position (CSI r H for column 1, CSI H for the top-left cell)
//   CSI n C / D cursor forward / back, CSI n G to column n (only from a known position)
//   CSI 2 J     erase the screen, CSI K erase to the end of the row (both in the current colour;
//               never sent to a terminal whose erases give its default colours)
//   CSI 0;f;b m the colour; CSI ?25l / ?25h hide / show the cursor; CSI ?7l / ?7h auto-wrap
//   LF          on the bottom row: scroll up one row (output post-processing is off: no CR)
// Nothing else leaves the renderer: every cell is drawn as printable ASCII or as a UTF-8
// glyph outside the C0 and C1 ranges.

#include <algorithm>
#include <array>
#include <utility>

#include "text/cp437.h"
#include "text/utf8.h"

namespace brindlex {
namespace {

constexpr char32_t UnknownGlyph = 0xFFFFFFFF;  // a cell whose look is not known
constexpr std::string_view HideCursor = "\x1b[?25l";
constexpr std::string_view ShowCursor = "\x1b[?25h";
constexpr std::string_view EraseScreen = "\x1b[2J";
constexpr std::string_view EraseToRowEnd = "\x1b[K";

void AppendNumber(std::string& out, int number) {
  out += std::to_string(number);
}

// CSI n <final>, leaving out a parameter of 1 (the default).
std::string ShortSequence(int parameter, char final) {
  std::string sequence = "\x1b[";
  if (parameter != 1) AppendNumber(sequence, parameter);
  sequence.push_back(final);
  return sequence;
}

std::string CursorPosition(int row, int column) {
  std::string sequence = "\x1b[";
  if (row != 1 || column != 1) AppendNumber(sequence, row);
  if (column != 1) {
    sequence.push_back(';');
    AppendNumber(sequence, column);
  }
  sequence.push_back('H');
  return sequence;
}

// A PC attribute (foreground in bits 0-3, background in bits 4-7) as an SGR; 0x07 gives
// CSI 0;37;40m. The PC orders its colours blue, green, red; ANSI red, green, blue.
std::string ColourSequence(std::uint8_t colour) {
  constexpr std::array<int, 8> AnsiIndex = {0, 4, 2, 6, 1, 5, 3, 7};
  const int foreground = ((colour & 0x08) != 0 ? 90 : 30) + AnsiIndex[colour & 0x07];
  const int background = ((colour & 0x80) != 0 ? 100 : 40) + AnsiIndex[(colour >> 4) & 0x07];
  return "\x1b[0;" + std::to_string(foreground) + ";" + std::to_string(background) + "m";
}

// A glyph that a terminal would act on instead of drawing: C0, DEL and the C1 code points.
bool IsControl(char32_t glyph) {
  return glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0);
}

// The shortest way from the pen's position to (row, column): nothing, a move along the row
// (only when the column is known), or an absolute position. Backspace would be shorter still,
// but no control character but the scrolling line feed ever leaves the renderer.
std::string MoveSequence(int fromRow, int fromColumn, int row, int column) {
  if (fromRow == row && fromColumn == column) return {};
  std::string best = CursorPosition(row, column);
  if (fromRow == row && fromColumn != 0) {
    std::string toColumn = ShortSequence(column, 'G');
    if (toColumn.size() < best.size()) best = std::move(toColumn);
    std::string along = column > fromColumn ? ShortSequence(column - fromColumn, 'C')
                                            : ShortSequence(fromColumn - column, 'D');
    if (along.size() < best.size()) best = std::move(along);
  }
  return best;
}

}  // namespace

void Renderer::MoveCursor(Pen& pen, int row, int column, std::string& out) {
  out += MoveSequence(pen.cursorRow, pen.cursorColumn, row, column);
  pen.cursorRow = row;
  pen.cursorColumn = column;
}

void Renderer::SetColour(Pen& pen, std::string& out) {
  if (pen.colourSet) return;
  out += ColourSequence(OutputColour);
  pen.colourSet = true;
}

Renderer::Renderer(int width, int height, GlyphSet glyphs, EraseColour erase)
    : width_(width), height_(height), glyphs_(glyphs), erase_(erase) {
  Reserve();
}

// Room for every cell in what is shown and in the two ways a frame may take, and for the bytes
// of the worst frame, made here so that no frame needs memory. A drawn cell takes at most three
// bytes (a code page 437 glyph in UTF-8); a cell drawn on its own at most a cursor position as
// well; a row at most that for each of its cells, an erase and the colour.
void Renderer::Reserve() {
  const auto count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  const auto width = static_cast<std::size_t>(width_);
  const auto height = static_cast<std::size_t>(height_);
  const std::size_t position = CursorPosition(height_, width_).size();
  const std::size_t colour = ColourSequence(OutputColour).size();
  constexpr std::size_t MaxGlyphBytes = 3;
  everythingBytes_ = height * (CursorPosition(height_, 1).size() + MaxGlyphBytes * width);
  rowBytes_ = width * (position + MaxGlyphBytes) + position + EraseToRowEnd.size() + colour;
  // Besides the cells: the lead, the cursor hidden, a scroll (the colour, a position and a line
  // feed for each row), the erase of the screen, the cursor placed and shown.
  const std::size_t frameExtra = MaxLead + HideCursor.size() + colour + position + height +
                                 EraseScreen.size() + position + ShowCursor.size();
  shown_.cells.assign(count, Look{UnknownGlyph});
  asIs_.cells.reserve(count);
  out_.reserve(frameExtra + everythingBytes_ + rowBytes_);
  if (erase_ == EraseColour::Current) {
    erased_.cells.reserve(count);
    repaint_.reserve(colour + EraseScreen.size() + everythingBytes_ + 2 * rowBytes_);
  }
  for (Way& way : ways_) {
    way.cells.reserve(width);
    way.bytes.reserve(rowBytes_);
  }
}

void Renderer::Invalidate() {
  known_ = false;
  visibility_ = Visibility::Unknown;
}

Renderer::Look Renderer::LookOf(const Cell& cell) const {
  const std::uint8_t code = cell.code;
  if (code == 0) return {U' '};
  if (code >= 32 && code < 127) return {code};
  if (glyphs_ == GlyphSet::Ascii) return {U'?'};
  const char32_t glyph = Cp437Glyph(code);
  return {IsControl(glyph) ? U'?' : glyph};
}

const std::string& Renderer::Frame(const ConsoleScreen& screen, std::string_view lead) {
  if (screen.width != width_ || screen.height != height_) {
    width_ = screen.width;
    height_ = screen.height;
    Reserve();
    known_ = false;
  }
  out_.assign(lead);
  // A model that scrolled more than a whole screen (or was replaced) shares nothing with what
  // the terminal shows.
  if (!known_ || screen.scrollCount < scrollCount_ ||
      screen.scrollCount - scrollCount_ > static_cast<std::uint64_t>(height_)) {
    FullRepaint(screen, out_);
    return out_;
  }
  // Hidden before anything moves, shown only once everything is in place.
  if (visibility_ == Visibility::Visible && !screen.cursorVisible) {
    out_ += HideCursor;
    visibility_ = Visibility::Hidden;
  }
  SendScroll(screen.scrollCount - scrollCount_, out_);
  scrollCount_ = screen.scrollCount;

  // The differences as they stand, or the screen erased and every non-blank cell drawn:
  // whichever is shorter (the second wins after the screen is blanked and a few new rows).
  // Differences that cost more than drawing every cell give way to a repaint of everything,
  // which then costs less.
  asIs_ = shown_;
  const std::size_t start = out_.size();
  if (!DrawDifferences(screen, asIs_, out_, start + everythingBytes_)) {
    out_.resize(lead.size());
    FullRepaint(screen, out_);
    return out_;
  }
  const std::size_t differences = out_.size() - start;
  // The repaint costs the erase and at least a byte for every cell that is not blank. When the
  // differences cost no more it cannot win and is not worked out: that would be a second pass
  // over the whole screen at every key.
  const Look blank{U' '};
  const auto repaintMayWin = [&] {
    if (differences <= EraseScreen.size()) return false;
    std::size_t allowed = differences - EraseScreen.size();
    for (const Cell& cell : screen.cells) {
      if (LookOf(cell) != blank && --allowed == 0) return false;
    }
    return true;
  };
  repaint_.clear();
  bool repaintWins = false;
  if (erase_ == EraseColour::Current && repaintMayWin()) {
    erased_ = shown_;
    SetColour(erased_.pen, repaint_);
    repaint_ += EraseScreen;
    // Some terminals home the cursor on an erase of the screen: its position is not known.
    erased_.pen.cursorRow = 0;
    erased_.pen.cursorColumn = 0;
    std::fill(erased_.cells.begin(), erased_.cells.end(), blank);
    // Given up as soon as it is longer than the differences: it cannot win then.
    repaintWins =
        DrawDifferences(screen, erased_, repaint_, differences) && repaint_.size() < differences;
  }
  // The way taken becomes what is shown; the other keeps its room for the next frame.
  if (repaintWins) {
    out_.resize(start);
    out_ += repaint_;
    std::swap(shown_, erased_);
  } else {
    std::swap(shown_, asIs_);
  }

  PlaceCursor(screen, out_);
  if (screen.cursorVisible && visibility_ != Visibility::Visible) {
    out_ += ShowCursor;
    visibility_ = Visibility::Visible;
  }
  return out_;
}

void Renderer::FullRepaint(const ConsoleScreen& screen, std::string& out) {
  if (!screen.cursorVisible) out += HideCursor;
  out += ColourSequence(OutputColour);
  // Without background-colour erase every cell is drawn, blanks as spaces in the output colour.
  Look erased{UnknownGlyph};
  if (erase_ == EraseColour::Current) {
    out += EraseScreen;
    erased = Look{U' '};
  }
  const std::size_t start = out.size();
  std::fill(shown_.cells.begin(), shown_.cells.end(), erased);
  shown_.pen = {0, 0, true};
  if (!DrawDifferences(screen, shown_, out, start + everythingBytes_)) {
    // The short ways, cell by cell, would cost more than this.
    out.resize(start);
    DrawEverything(screen, out);
  }
  PlaceCursor(screen, out);
  if (screen.cursorVisible) out += ShowCursor;
  visibility_ = screen.cursorVisible ? Visibility::Visible : Visibility::Hidden;
  scrollCount_ = screen.scrollCount;
  known_ = true;
}

// Every cell of every row in one run from its first column, whatever the terminal shows.
void Renderer::DrawEverything(const ConsoleScreen& screen, std::string& out) {
  for (int row = 1; row <= height_; ++row) {
    out += CursorPosition(row, 1);
    Look* cells = shown_.cells.data() + static_cast<std::ptrdiff_t>(row - 1) * width_;
    for (int column = 1; column <= width_; ++column) {
      cells[column - 1] = LookOf(screen.At(row, column));
      AppendUtf8(out, cells[column - 1].glyph);
    }
  }
  // After the last column the position is not known (see DrawCells).
  shown_.pen = {0, 0, true};
}

// Line feeds on the bottom row move what the terminal shows up with it, so the rows that stay
// need not be sent again. The rows scrolled in count as unknown: a terminal without
// background-colour erase (GNU screen, for one) fills them in its default colours, so they are
// drawn or erased in the output colour afterwards.
void Renderer::SendScroll(std::uint64_t count, std::string& out) {
  if (count == 0) return;
  // The colour first: a terminal with background-colour erase fills the new rows with it.
  SetColour(shown_.pen, out);
  if (shown_.pen.cursorRow != height_) MoveCursor(shown_.pen, height_, 1, out);
  out.append(static_cast<std::size_t>(count), '\n');
  const auto shift = static_cast<std::ptrdiff_t>(count) * width_;
  std::copy(shown_.cells.begin() + shift, shown_.cells.end(), shown_.cells.begin());
  std::fill(shown_.cells.end() - shift, shown_.cells.end(), Look{UnknownGlyph});
}

// False as soon as `out` has grown beyond `limit` (by one row at most): the rest is not drawn.
bool Renderer::DrawDifferences(const ConsoleScreen& screen, Shown& shown, std::string& out,
                               std::size_t limit) {
  for (int row = 1; row <= height_; ++row) {
    DrawRow(screen, row, shown.cells.data() + static_cast<std::ptrdiff_t>(row - 1) * width_,
            shown.pen, out);
    if (out.size() > limit) return false;
  }
  return true;
}

void Renderer::StartWay(Way& way, const Look* cells, const Pen& pen) const {
  way.cells.assign(cells, cells + width_);
  way.pen = pen;
  way.bytes.clear();
}

// One row, the shortest of three ways: the changed cells only; the changed cells up to the
// row's blank tail and an erase from the first change in it; or an erase of the whole row and
// its non-blank cells.
void Renderer::DrawRow(const ConsoleScreen& screen, int row, Look* cells, Pen& pen,
                       std::string& out) {
  const auto differs = [&](int column) {
    return cells[column - 1] != LookOf(screen.At(row, column));
  };
  // Most rows are unchanged in most frames: they cost one comparison per cell.
  int firstChange = 1;
  while (firstChange <= width_ && !differs(firstChange)) ++firstChange;
  if (firstChange > width_) return;
  // An erase would leave its cells in the terminal's default colours: the changed cells are
  // drawn, blanks included.
  if (erase_ == EraseColour::Default) {
    return DrawChanged(screen, row, firstChange, width_, cells, pen, out);
  }
  const Look blank{U' '};
  int tail = width_ + 1;  // the first column from which the model's row is blank
  while (tail > 1 && LookOf(screen.At(row, tail - 1)) == blank) --tail;
  int eraseFrom = std::max(firstChange, tail);  // the first changed column of the blank tail
  while (eraseFrom <= width_ && !differs(eraseFrom)) ++eraseFrom;
  if (eraseFrom > width_) eraseFrom = 0;  // none

  Way* best = &ways_[0];
  StartWay(*best, cells, pen);
  DrawChanged(screen, row, 1, width_, best->cells.data(), best->pen, best->bytes);
  const auto consider = [&](Way& way) {
    if (way.bytes.size() < best->bytes.size()) best = &way;
  };
  if (eraseFrom != 0) {
    Way& way = ways_[1];
    StartWay(way, cells, pen);
    DrawChanged(screen, row, 1, tail - 1, way.cells.data(), way.pen, way.bytes);
    EraseFrom(row, eraseFrom, way.cells.data(), way.pen, way.bytes);
    consider(way);
  }
  Way& way = ways_[2];
  StartWay(way, cells, pen);
  EraseFrom(row, 1, way.cells.data(), way.pen, way.bytes);
  DrawChanged(screen, row, 1, tail - 1, way.cells.data(), way.pen, way.bytes);
  consider(way);

  std::copy(best->cells.begin(), best->cells.end(), cells);
  pen = best->pen;
  out += best->bytes;
}

// Draws the cells of columns first..last that look different from what is shown, in runs.
// Two runs become one when sending the unchanged cells between them again is shorter than
// moving the cursor over them.
void Renderer::DrawChanged(const ConsoleScreen& screen, int row, int first, int last, Look* cells,
                           Pen& pen, std::string& out) const {
  const auto differs = [&](int column) {
    return cells[column - 1] != LookOf(screen.At(row, column));
  };
  int column = first;
  while (column <= last) {
    if (!differs(column)) {
      ++column;
      continue;
    }
    const int runStart = column;
    int runEnd = column;
    while (true) {
      while (runEnd < last && differs(runEnd + 1)) ++runEnd;
      int next = runEnd + 1;  // the next changed cell after the gap, if any
      while (next <= last && !differs(next)) ++next;
      if (next > last) break;
      // Rewriting the gap costs its bytes, as long as it is plain ASCII.
      std::size_t gapBytes = 0;
      bool plain = true;
      for (int gap = runEnd + 1; gap < next; ++gap) {
        plain = plain && cells[gap - 1].glyph < 0x80;
        ++gapBytes;
      }
      if (!plain || gapBytes >= MoveSequence(row, runEnd + 1, row, next).size()) break;
      runEnd = next;
    }
    DrawCells(screen, row, runStart, runEnd, cells, pen, out);
    column = runEnd + 1;
  }
}

void Renderer::DrawCells(const ConsoleScreen& screen, int row, int first, int last, Look* cells,
                         Pen& pen, std::string& out) const {
  MoveCursor(pen, row, first, out);
  bool positionKept = true;
  for (int column = first; column <= last; ++column) {
    const Look look = LookOf(screen.At(row, column));
    SetColour(pen, out);
    AppendUtf8(out, look.glyph);
    // A terminal that draws ambiguous-width glyphs two cells wide moves on by two.
    positionKept = positionKept && look.glyph < 0x80;
    cells[column - 1] = look;
  }
  // After the last column the cursor stays put with auto-wrap off, but some terminals keep a
  // stale wrap flag there: the next move is always absolute.
  if (last == width_ || !positionKept) {
    pen.cursorRow = 0;
    pen.cursorColumn = 0;
  } else {
    pen.cursorColumn = last + 1;
  }
}

void Renderer::EraseFrom(int row, int column, Look* cells, Pen& pen, std::string& out) const {
  MoveCursor(pen, row, column, out);
  SetColour(pen, out);
  out += EraseToRowEnd;
  std::fill(cells + column - 1, cells + width_, Look{U' '});
}

void Renderer::PlaceCursor(const ConsoleScreen& screen, std::string& out) {
  MoveCursor(shown_.pen, std::clamp(screen.cursorRow, 1, height_),
             std::clamp(screen.cursorColumn, 1, width_), out);
}

std::string EnterSequence() {
  return ColourSequence(OutputColour) + "\x1b[?7l" + std::string(HideCursor);
}

std::string LeaveSequence() {
  return "\x1b[0m\x1b[?7h" + std::string(ShowCursor);
}

}  // namespace brindlex
