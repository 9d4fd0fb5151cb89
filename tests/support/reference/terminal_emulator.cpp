/*
 * Plays the part of the terminal behind a renderer: it turns bytes into a grid of coloured glyphs
 * and a cursor, and records a fault for output that a renderer is not expected to send. Feed hands
 * the bytes singly to Take, which picks the handler by the current state. Finished control
 * sequences go to Sequence and finished characters to Print. State, partial sequence and partial
 * UTF-8 character are members, so a sequence may be split between two calls of Feed. Much of the
 * faulted input still takes effect, which lets a lenient terminal, where faults are dropped, show
 * it.
 */
#include "support/reference/terminal_emulator.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace brindlex::testing {
namespace {

constexpr char32_t Replacement = U'\uFFFD';

// "1;2" as {1, 2}; an empty field is -1 (the default). Nothing for a malformed list.
bool ParseParameters(std::string_view text, std::vector<int>& numbers) {
  numbers.clear();
  // An empty list stays empty and does not become {-1}; SelectGraphics and the erases test for
  // that.
  if (text.empty()) return true;
  std::size_t start = 0;
  while (true) {
    // Without a further ';' the search gives npos, which min cuts to the end of the text. "1;"
    // thus yields {1, -1}, since the empty field after the separator counts.
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view field = text.substr(start, end - start);
    int number = -1;
    if (!field.empty()) {
      const auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), number);
      // A number too large for int gives an error, and a stray character such as ':' leaves rest
      // short of the field's end; either rejects the whole list.
      if (error != std::errc() || rest != field.data() + field.size()) return false;
    }
    numbers.push_back(number);
    if (end == text.size()) return true;
    start = end + 1;
  }
}

int Parameter(const std::vector<int>& numbers, std::size_t index, int fallback) {
  // Zero and an omitted field both mean the fallback, so "CSI 0;5H" goes to row 1, column 5.
  if (index >= numbers.size() || numbers[index] <= 0) return fallback;
  return numbers[index];
}

std::size_t Utf8Length(unsigned char lead) {
  // Ground stores only bytes from 0xC0 up as a lead. Leads above 0xF4 also get a length of 4 here,
  // and EndUtf8 rejects them once the character is complete.
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

}  // namespace

std::string HexCode(unsigned value) {
  constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  // The loop body runs before the test so that zero still gives a digit: "0x0".
  do {
    text.insert(text.begin(), Digits[value % 16]);
    value /= 16;
  } while (value != 0);
  return "0x" + text;
}

TerminalEmulator::TerminalEmulator(int width, int height, bool staleWrap, Erases erases)
    : width_(width),
      height_(height),
      staleWrap_(staleWrap),
      erases_(erases),
      cells_(static_cast<std::size_t>(width) * height) {}

TerminalEmulator TerminalEmulator::Lenient(int width, int height) {
  TerminalEmulator terminal(width, height);
  // Set after construction because the constructor has no argument for it; Reset has to carry it
  // over for the same reason.
  terminal.lenient_ = true;
  return terminal;
}

const TerminalEmulator::Glyph& TerminalEmulator::At(int row, int column) const {
  // Rows and columns count from 1 and are not checked here, so the caller must stay within the
  // grid.
  return cells_[static_cast<std::size_t>((row - 1) * width_ + (column - 1))];
}

std::string TerminalEmulator::Row(int row) const {
  std::string text;
  for (int column = 1; column <= width_; ++column) {
    const char32_t glyph = At(row, column).glyph;
    text += glyph < 0x80 ? static_cast<char>(glyph) : '?';
  }
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int TerminalEmulator::FindRow(std::string_view text) const {
  for (int row = 1; row <= height_; ++row) {
    if (Row(row).find(text) != std::string::npos) return row;
  }
  // Rows start at 1, which leaves 0 free to mean that no row holds the text.
  return 0;
}

void TerminalEmulator::Fault(std::string what) {
  if (!lenient_) faults_.push_back(std::move(what));
}

void TerminalEmulator::Feed(std::string_view bytes) {
  for (const char byte : bytes) Take(static_cast<unsigned char>(byte));
}

void TerminalEmulator::Take(unsigned char byte) {
  switch (state_) {
    case State::Ground:
      return Ground(byte);
    case State::Escape:
      return Escape(byte);
    case State::EscapeIntermediate:  // the escape's final byte
      state_ = State::Ground;
      return;
    case State::Csi:
      return Csi(byte);
    case State::String:  // OSC, DCS and the like: skipped up to BEL or ST
      if (byte == 0x07) state_ = State::Ground;
      if (byte == 0x1B) state_ = State::StringEscape;
      return;
    case State::StringEscape:
      state_ = byte == '\\' ? State::Ground : State::String;
      return;
  }
}

void TerminalEmulator::Ground(unsigned char byte) {
  if (!utf8_.empty()) {
    if ((byte & 0xC0) == 0x80) {
      utf8_.push_back(static_cast<char>(byte));
      if (utf8_.size() == Utf8Length(static_cast<unsigned char>(utf8_[0]))) EndUtf8();
      return;
    }
    Fault("UTF-8 character cut short by " + HexCode(byte));
    // Only the unfinished character is dropped. The byte that cut it short is handled below as
    // usual, so an ESC still opens its sequence.
    utf8_.clear();
  }
  switch (byte) {
    case 0x1B:
      state_ = State::Escape;
      return;
    case '\n':
      // A renderer moves the cursor by position; a line feed is only for scrolling.
      if (row_ < height_) Fault("line feed on row " + std::to_string(row_));
      LineFeed();
      return;
    case 0x0B:
    case 0x0C:
      Fault("raw byte " + HexCode(byte));
      LineFeed();
      return;
    case '\r':
      Fault("raw byte " + HexCode(byte));
      column_ = 1;
      wrapNext_ = false;
      return;
    case '\b':
      Fault("raw byte " + HexCode(byte));
      column_ = std::max(column_ - 1, 1);
      wrapNext_ = false;
      return;
    case '\t':
      Fault("raw byte " + HexCode(byte));
      // Tab stops lie at columns 1, 9, 17 and so on: column 3 gives (2 / 8 + 1) * 8 + 1 = 9. The
      // last column is the limit.
      column_ = std::min(width_, ((column_ - 1) / 8 + 1) * 8 + 1);
      return;
    default:
      break;
  }
  if (byte < 0x20 || byte == 0x7F) {
    Fault("raw byte " + HexCode(byte));
  } else if (byte >= 0xC0) {
    utf8_.push_back(static_cast<char>(byte));
  } else if (byte >= 0x80) {
    Fault("raw byte " + HexCode(byte));
    Malformed();
  } else {
    Print(byte);
  }
}

void TerminalEmulator::EndUtf8() {
  const auto lead = static_cast<unsigned char>(utf8_[0]);
  const std::size_t length = utf8_.size();
  // The lead byte keeps 5, 4 or 3 payload bits and each later byte adds 6. E2 96 88 starts as 0x2,
  // becomes 0x96 and ends as 0x2588.
  char32_t glyph = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (std::size_t i = 1; i < length; ++i) {
    glyph = (glyph << 6) | (static_cast<unsigned char>(utf8_[i]) & 0x3F);
  }
  utf8_.clear();
  // The smallest code that needs each length, indexed by that length. A lower one is an overlong
  // form: C0 80 decodes to 0, below 0x80, and is refused. The surrogates D800..DFFF are refused as
  // well.
  constexpr std::array<char32_t, 5> Smallest = {0, 0, 0x80, 0x800, 0x10000};
  if (lead > 0xF4 || glyph < Smallest[length] || glyph > 0x10FFFF ||
      (glyph >= 0xD800 && glyph < 0xE000)) {
    Fault("malformed UTF-8 for " + HexCode(glyph));
    Malformed();
  } else if (glyph < 0xA0) {
    Fault("C1 control " + HexCode(glyph));
    Malformed();
  } else {
    Print(glyph);
  }
}

// What a lenient terminal shows for bytes that are no character.
void TerminalEmulator::Malformed() {
  if (lenient_) Print(Replacement);
}

void TerminalEmulator::Escape(unsigned char byte) {
  // Ground is the default outcome; only the branches that expect more bytes set another state.
  state_ = State::Ground;
  if (byte == '[') {
    state_ = State::Csi;
    // Csi only appends to the sequence and nothing empties it at the end, so without this the
    // previous parameters would run into the new ones.
    sequence_.clear();
    return;
  }
  Fault("ESC not followed by [ but " + HexCode(byte));
  switch (byte) {
    case ']':
    case 'P':
    case '_':
    case '^':
      state_ = State::String;
      return;
    case 'D':
      LineFeed();
      return;
    case 'E':
      column_ = 1;
      LineFeed();
      return;
    case 'c':
      Reset();
      return;
    default:
      break;
  }
  if (byte >= 0x20 && byte <= 0x2F) state_ = State::EscapeIntermediate;
}

// CSI: parameter bytes 0x30..0x3F, intermediate bytes 0x20..0x2F, then one final byte
// 0x40..0x7E. A control byte inside is skipped; DEL or a byte beyond ASCII ends it.
void TerminalEmulator::Csi(unsigned char byte) {
  // Parameter and intermediate bytes are gathered together here; Sequence tells them apart when
  // the final byte arrives.
  if (byte >= 0x20 && byte <= 0x3F) {
    sequence_.push_back(static_cast<char>(byte));
  } else if (byte >= 0x40 && byte <= 0x7E) {
    state_ = State::Ground;
    Sequence(static_cast<char>(byte));
  } else {
    Fault("byte " + HexCode(byte) + " inside a control sequence");
    if (byte >= 0x7F) state_ = State::Ground;
  }
}

void TerminalEmulator::Sequence(char final) {
  const std::string name = "CSI " + sequence_ + final;
  const bool intermediates = std::any_of(sequence_.begin(), sequence_.end(),
                                         [](char byte) { return byte >= 0x20 && byte <= 0x2F; });
  if (intermediates) return Fault("unknown " + name);
  std::string_view parameters = sequence_;
  if (!parameters.empty() && parameters[0] >= '<') {  // a private marker: < = > ?
    return Modes(parameters[0], parameters.substr(1), final, name);
  }
  std::vector<int> numbers;
  if (!ParseParameters(parameters, numbers)) return Fault("malformed " + name);
  const int count = Parameter(numbers, 0, 1);
  switch (final) {
    case 'H':
      if (numbers.size() > 2) Fault("too many parameters in " + name);
      MoveTo(Parameter(numbers, 0, 1), Parameter(numbers, 1, 1));
      wrapNext_ = false;
      return;
    case 'C':
    case 'D':
    case 'G':
      MoveTo(row_, final == 'G' ? count : column_ + (final == 'C' ? count : -count));
      // On a terminal with a stale wrap flag a pending wrap survives these column moves, so the
      // next character still wraps to a new line. CSI H above clears it on either kind.
      wrapNext_ = wrapNext_ && staleWrap_;
      return;
    case 'J':
    case 'K': {
      // An omitted erase mode means 0, so Parameter, which treats zero as missing, is not used
      // with its fallback of 1.
      const int mode = numbers.empty() || numbers[0] < 0 ? 0 : numbers[0];
      const bool screen = final == 'J';
      if (mode == 0) {
        Erase(row_, column_, screen ? height_ : row_, width_);
      } else if (mode == 1) {
        Erase(screen ? 1 : row_, 1, row_, column_);
      } else if (mode == 2 || (mode == 3 && screen)) {
        // Mode 3 is reported, yet it clears the screen just as mode 2 does.
        if (mode == 3) Fault("unknown " + name);
        Erase(screen ? 1 : row_, 1, screen ? height_ : row_, width_);
      } else {
        Fault("unknown " + name);
      }
      return;
    }
    case 'm':
      return SelectGraphics(numbers);
    default:
      break;
  }
  // The moves, erases and scrolls that a renderer does without.
  Fault("unknown " + name);
  // The fault is already recorded; what follows applies the effect all the same.
  switch (final) {
    case 'f':
      MoveTo(Parameter(numbers, 0, 1), Parameter(numbers, 1, 1));
      break;
    case 'A':
    case 'B':
      MoveTo(row_ + (final == 'B' ? count : -count), column_);
      break;
    case 'E':
    case 'F':
      MoveTo(row_ + (final == 'E' ? count : -count), 1);
      break;
    case '`':
      MoveTo(row_, count);
      break;
    case 'd':
      MoveTo(count, column_);
      break;
    case 'X':
      // The count includes the cursor's own cell: 3 at column 5 blanks columns 5 to 7, and never
      // runs into the next row.
      Erase(row_, column_, row_, std::min(width_, column_ + count - 1));
      break;
    case 'S':
      ScrollUp(count);
      break;
    default:
      return;  // the rest change no cell
  }
  wrapNext_ = false;
}

// CSI ? 7 h/l is auto-wrap, CSI ? 25 h/l the cursor's visibility; a renderer sets one at a time.
void TerminalEmulator::Modes(char marker, std::string_view modes, char final,
                             const std::string& name) {
  std::vector<int> numbers;
  if ((final != 'h' && final != 'l') || !ParseParameters(modes, numbers)) {
    return Fault("unknown " + name);
  }
  if (marker != '?' || numbers.size() != 1) Fault("unknown " + name);
  const bool set = final == 'h';
  for (const int mode : numbers) {
    if (mode == 7) {
      autoWrap_ = set;
      // Switching auto-wrap either way drops a wrap that is still pending.
      wrapNext_ = false;
    } else if (mode == 25) {
      cursorVisible_ = set;
    } else {
      Fault("unknown mode " + name);
    }
  }
}

void TerminalEmulator::SelectGraphics(const std::vector<int>& parameters) {
  if (parameters.empty()) {
    foreground_ = background_ = DefaultColour;
    return;
  }
  // Numbers apply from left to right, so "0;37;40" first resets both colours and then sets each.
  // An empty field arrives as -1 and resets like 0.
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

void TerminalEmulator::Print(char32_t glyph) {
  // The wrap is put off until another character comes. Filling the bottom right cell therefore
  // does not scroll the screen by itself; the next printed character does.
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
  // Cleared before the move, so one pending wrap cannot cause two line feeds. The column is left
  // alone, and callers that want a new line set it to 1 first.
  wrapNext_ = false;
  if (row_ < height_) {
    ++row_;
  } else {
    ScrollUp(1);
  }
}

// The rows move up; the new ones at the bottom are in the default colours.
void TerminalEmulator::ScrollUp(int rows) {
  // Capped at the height so that the shift never exceeds the grid; at the cap nothing is copied
  // and every cell is blanked. The cursor does not move with the text.
  const auto shift = static_cast<std::size_t>(std::min(rows, height_)) * width_;
  std::copy(cells_.begin() + shift, cells_.end(), cells_.begin());
  std::fill(cells_.end() - shift, cells_.end(), Glyph{});
}

void TerminalEmulator::MoveTo(int row, int column) {
  // A target beyond the edge stops at the edge, so "CSI 999;999H" reaches the bottom right cell.
  // The wrap flag is left to the callers, since they treat it differently.
  row_ = std::clamp(row, 1, height_);
  column_ = std::clamp(column, 1, width_);
}

void TerminalEmulator::Erase(int fromRow, int fromColumn, int toRow, int toColumn) {
  // Both ends are inclusive and the range runs on through the row ends, so an erase from row 2,
  // column 5 to the last cell takes the rest of row 2 and all rows below. The start must not come
  // after the end.
  const auto first = static_cast<std::size_t>((fromRow - 1) * width_ + (fromColumn - 1));
  const auto last = static_cast<std::size_t>((toRow - 1) * width_ + (toColumn - 1));
  const Glyph blank =
      erases_ == Erases::InCurrentColour ? Glyph{U' ', foreground_, background_} : Glyph{};
  for (std::size_t index = first; index <= last; ++index) cells_[index] = blank;
}

// ESC c: everything as at the start, but the faults seen so far.
void TerminalEmulator::Reset() {
  // The assignment below replaces every member, so the faults are moved out first and put back
  // after it.
  std::vector<std::string> faults = std::move(faults_);
  const bool lenient = lenient_;
  *this = TerminalEmulator(width_, height_, staleWrap_, erases_);
  lenient_ = lenient;
  faults_ = std::move(faults);
}

}  // namespace brindlex::testing
