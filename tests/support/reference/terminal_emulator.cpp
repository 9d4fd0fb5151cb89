/*
 * Bytes given to Feed are sorted into printable characters, line feeds and multi-byte input
 * collected in pending_; what is complete goes to Print, LineFeed or Sequence, which change the
 * cells, cursor, colours and modes. The collected input outlives a call, so a stream may be cut at
 * any byte. Unexpected input is noted through Fault and processing goes on, so one run can gather
 * several faults. DescribeDifference compares the cells and cursor with the screen model but does
 * not look at the faults, so a test has to check both.
 */
#include "support/reference/terminal_emulator.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "text/cp437.h"

namespace brindlex::testing {
namespace {

constexpr char Escape = '\x1b';

// Digits come lowest first and go in at the front: 27 gives B, then 1, so "0x1B". Testing at the
// end of the loop lets 0 yield "0x0".
std::string Hex(unsigned value) {
  constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), Digits[value % 16]);
    value /= 16;
  } while (value != 0);
  return "0x" + text;
}

// "1;2" as {1, 2}; an empty field is -1 (the default). Nothing for a malformed list.
bool ParseParameters(std::string_view text, std::vector<int>& numbers) {
  numbers.clear();
  if (text.empty()) return true;
  std::size_t start = 0;
  while (true) {
    // Without a further ';' find gives npos, which min turns into the end of the text. "1;"
    // therefore ends with an empty second field and yields {1, -1}.
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view field = text.substr(start, end - start);
    int number = -1;
    if (!field.empty()) {
      const auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), number);
      // from_chars stops without an error at the first character outside the number, so the end is
      // checked too: "1?" is refused, as is a number too large for int.
      if (error != std::errc() || rest != field.data() + field.size()) return false;
    }
    numbers.push_back(number);
    if (end == text.size()) return true;
    start = end + 1;
  }
}

// A missing field, an empty one (-1) and 0 all give the fallback, so a cursor move of 0 counts as
// 1 and ";5" for CUP means row 1, column 5.
int Parameter(const std::vector<int>& numbers, std::size_t index, int fallback) {
  if (index >= numbers.size() || numbers[index] <= 0) return fallback;
  return numbers[index];
}

}  // namespace

TerminalEmulator::TerminalEmulator(int width, int height, bool staleWrap, EraseColour erase)
    : width_(width),
      height_(height),
      staleWrap_(staleWrap),
      erase_(erase),
      cells_(static_cast<std::size_t>(width) * height) {}

const TerminalEmulator::Glyph& TerminalEmulator::At(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * width_ + (column - 1))];
}

void TerminalEmulator::Fault(std::string what) {
  faults_.push_back(std::move(what));
}

void TerminalEmulator::Feed(std::string_view bytes) {
  for (const char character : bytes) {
    const auto byte = static_cast<unsigned char>(character);
    if (!pending_.empty() && pending_[0] == Escape) {
      // CSI: parameter bytes 0x30..0x3F, then one final byte 0x40..0x7E.
      if (pending_.size() == 1) {
        if (byte != '[') {
          Fault("ESC not followed by [ but " + Hex(byte));
          pending_.clear();
          continue;
        }
        pending_.push_back(character);
      } else if (byte >= 0x30 && byte <= 0x3F) {
        pending_.push_back(character);
      } else if (byte >= 0x40 && byte <= 0x7E) {
        // The 2 skips ESC and [. The rest is copied before the clear because Sequence gets only a
        // view.
        const std::string parameters = pending_.substr(2);
        pending_.clear();
        Sequence(parameters, character);
      } else {
        Fault("byte " + Hex(byte) + " inside a control sequence");
        pending_.clear();
      }
      continue;
    }
    if (!pending_.empty()) {
      if ((byte & 0xC0) != 0x80) {
        Fault("UTF-8 character cut short by " + Hex(byte));
        pending_.clear();
        continue;
      }
      pending_.push_back(character);
      const auto lead = static_cast<unsigned char>(pending_[0]);
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (pending_.size() < length) continue;
      // The lead byte gives its low bits and each later byte adds six: E2 82 AC becomes 0x2, 0x82,
      // then 0x20AC.
      char32_t glyph = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
      for (std::size_t i = 1; i < length; ++i) {
        glyph = (glyph << 6) | (static_cast<unsigned char>(pending_[i]) & 0x3F);
      }
      pending_.clear();
      // Indexed by length: the smallest code point that needs so many bytes. E0 80 80 decodes to
      // 0, below 0x800, and is refused as overlong.
      constexpr std::array<char32_t, 5> Smallest = {0, 0, 0x80, 0x800, 0x10000};
      if (glyph < Smallest[length] || glyph > 0x10FFFF || (glyph >= 0xD800 && glyph < 0xE000)) {
        Fault("malformed UTF-8 for " + Hex(glyph));
      } else if (glyph < 0xA0) {
        Fault("C1 control " + Hex(glyph));
      } else {
        Print(glyph);
      }
      continue;
    }
    // C0 and C1 could only start overlong forms and F5 upwards would pass 0x10FFFF, so these, like
    // a continuation byte without a lead, end up as raw bytes below.
    if (byte == Escape || (byte >= 0xC2 && byte <= 0xF4)) {
      pending_.push_back(character);
    } else if (byte == '\n') {
      // A renderer moves the cursor by position; a line feed is only for scrolling.
      if (row_ < height_) Fault("line feed on row " + std::to_string(row_));
      LineFeed();
    } else if (byte < 0x20 || byte == 0x7F || byte >= 0x80) {
      Fault("raw byte " + Hex(byte));
    } else {
      Print(byte);
    }
  }
}

void TerminalEmulator::Print(char32_t glyph) {
  // The wrap is put off until another character comes: at width 80 the 80th leaves the cursor in
  // column 80, and the 81st goes to column 1 of the next row. Filling the bottom right cell thus
  // does not scroll by itself.
  if (wrapNext_) {
    column_ = 1;
    LineFeed();
  }
  cells_[static_cast<std::size_t>((row_ - 1) * width_ + (column_ - 1))] = {glyph, foreground_,
                                                                           background_};
  if (column_ < width_) {
    ++column_;
  } else {
    // With auto-wrap off the cursor stays on the last column, and the next character goes
    // there too, except on a terminal with a stale wrap flag.
    wrapNext_ = autoWrap_ || staleWrap_;
  }
}

void TerminalEmulator::LineFeed() {
  wrapNext_ = false;
  if (row_ < height_) {
    ++row_;
    return;
  }
  // Rows move up by one; copying forwards suits this overlap because the target lies before the
  // source.
  std::copy(cells_.begin() + width_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - width_, cells_.end(), Glyph{});
}

// Both ends are included and the cells run on across rows: at width 80, from 2,5 to 3,80 is index
// 84 to 239. Cursor and wrap flag stay as they are.
void TerminalEmulator::Erase(int fromRow, int fromColumn, int toRow, int toColumn) {
  const auto first = static_cast<std::size_t>((fromRow - 1) * width_ + (fromColumn - 1));
  const auto last = static_cast<std::size_t>((toRow - 1) * width_ + (toColumn - 1));
  const Glyph blank =
      erase_ == EraseColour::Current ? Glyph{U' ', foreground_, background_} : Glyph{};
  for (std::size_t index = first; index <= last; ++index) cells_[index] = blank;
}

void TerminalEmulator::Sequence(std::string_view parameters, char final) {
  const std::string name = "CSI " + std::string(parameters) + final;
  if (!parameters.empty() && parameters[0] == '?') {
    const std::string_view mode = parameters.substr(1);
    const bool set = final == 'h';
    if (final != 'h' && final != 'l') {
      Fault("unknown " + name);
    } else if (mode == "7") {
      autoWrap_ = set;
      // A switch in either direction drops a waiting wrap, with staleWrap_ as well.
      wrapNext_ = false;
    } else if (mode == "25") {
      cursorVisible_ = set;
    } else {
      Fault("unknown mode " + name);
    }
    return;
  }
  std::vector<int> numbers;
  if (!ParseParameters(parameters, numbers)) {
    Fault("malformed " + name);
    return;
  }
  switch (final) {
    case 'H':
      if (numbers.size() > 2) Fault("too many parameters in " + name);
      // Parameter gives at least 1 here, so only the far edges need a clamp: 99;99 on 80 by 25
      // cells lands on row 25, column 80.
      row_ = std::min(Parameter(numbers, 0, 1), height_);
      column_ = std::min(Parameter(numbers, 1, 1), width_);
      wrapNext_ = false;
      break;
    case 'C':
      column_ = std::min(column_ + Parameter(numbers, 0, 1), width_);
      wrapNext_ = wrapNext_ && staleWrap_;
      break;
    case 'D':
      column_ = std::max(column_ - Parameter(numbers, 0, 1), 1);
      wrapNext_ = wrapNext_ && staleWrap_;
      break;
    case 'G':
      column_ = std::min(Parameter(numbers, 0, 1), width_);
      wrapNext_ = wrapNext_ && staleWrap_;
      break;
    case 'J':
    case 'K': {
      // Parameter is not used because 0 is a mode of its own here; a missing or empty field means
      // 0.
      const int mode = numbers.empty() || numbers[0] < 0 ? 0 : numbers[0];
      const bool screen = final == 'J';
      if (mode == 0) {
        Erase(row_, column_, screen ? height_ : row_, width_);
      } else if (mode == 1) {
        Erase(screen ? 1 : row_, 1, row_, column_);
      } else if (mode == 2) {
        Erase(screen ? 1 : row_, 1, screen ? height_ : row_, width_);
      } else {
        Fault("unknown " + name);
      }
      break;
    }
    case 'm':
      SelectGraphics(numbers);
      break;
    default:
      Fault("unknown " + name);
  }
}

// Numbers apply from left to right to the colours that later Print and Erase calls use: "0;97;44"
// resets, then sets both. Attributes such as bold (1) are faults.
void TerminalEmulator::SelectGraphics(const std::vector<int>& parameters) {
  if (parameters.empty()) {
    foreground_ = background_ = DefaultColour;
    return;
  }
  for (const int number : parameters) {
    if (number <= 0) {
      foreground_ = background_ = DefaultColour;
    } else if ((number >= 30 && number <= 37) || (number >= 90 && number <= 97)) {
      foreground_ = number;
    } else if ((number >= 40 && number <= 47) || (number >= 100 && number <= 107)) {
      background_ = number;
    } else if (number == 39) {
      foreground_ = DefaultColour;
    } else if (number == 49) {
      background_ = DefaultColour;
    } else {
      Fault("unknown SGR " + std::to_string(number));
    }
  }
}

// TerminalEmulator::At does not check its range, so the terminal must be at least as large as the
// screen. A cell still in DefaultColour does not match even when blank, as the model's background
// is a number from 40 up.
std::string DescribeDifference(const TerminalEmulator& terminal, const ConsoleScreen& screen,
                               GlyphSet glyphs) {
  // Every cell of the model is in the output colour. PC colour numbers in ANSI order: black,
  // blue, green, cyan, red, magenta, brown, grey.
  constexpr std::array<int, 8> Ansi = {0, 4, 2, 6, 1, 5, 3, 7};
  // The bit 0x08 picks the bright range, and 0x80 does so for the background: 0x1E would give 90 +
  // 3 = 93 on 40 + 4 = 44.
  constexpr int foreground = ((OutputColour & 0x08) != 0 ? 90 : 30) + Ansi[OutputColour & 0x07];
  constexpr int background =
      ((OutputColour & 0x80) != 0 ? 100 : 40) + Ansi[(OutputColour >> 4) & 0x07];
  for (int row = 1; row <= screen.height; ++row) {
    for (int column = 1; column <= screen.width; ++column) {
      const Cell& cell = screen.At(row, column);
      char32_t glyph = cell.code;
      if (cell.code == 0) {
        glyph = U' ';
      } else if (cell.code < 32 || cell.code >= 127) {
        glyph = glyphs == GlyphSet::Ascii ? U'?' : Cp437Glyph(cell.code);
      }
      const TerminalEmulator::Glyph& shown = terminal.At(row, column);
      const bool same = shown.glyph == glyph && shown.background == background &&
                        (glyph == U' ' || shown.foreground == foreground);
      if (!same) {
        return "cell " + std::to_string(row) + "," + std::to_string(column) + ": shows " +
               Hex(shown.glyph) + " in " + std::to_string(shown.foreground) + "/" +
               std::to_string(shown.background) + ", model " + Hex(glyph) + " in " +
               std::to_string(foreground) + "/" + std::to_string(background);
      }
    }
  }
  if (terminal.CursorRow() != screen.cursorRow || terminal.CursorColumn() != screen.cursorColumn) {
    return "cursor at " + std::to_string(terminal.CursorRow()) + "," +
           std::to_string(terminal.CursorColumn()) + ", model " + std::to_string(screen.cursorRow) +
           "," + std::to_string(screen.cursorColumn);
  }
  if (terminal.CursorVisible() != screen.cursorVisible) {
    return std::string("cursor ") + (terminal.CursorVisible() ? "shown" : "hidden") + ", model " +
           (screen.cursorVisible ? "shown" : "hidden");
  }
  return {};
}

}  // namespace brindlex::testing
