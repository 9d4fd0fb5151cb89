/*
 * Turns a stream of terminal output into a grid of characters, a cursor position and a few modes
 * that can be queried at any moment. Each byte passed to Feed goes through a state machine: plain
 * text is printed into the grid, while escape sequences are collected and then either carried out
 * or dropped. The parser state lives in the object between calls, so a sequence or UTF-8 character
 * may be split across two reads. Positions are 0-based inside and 1-based in the public methods.
 */
#pragma once
// A small terminal for the benchmark's side of the pseudo-terminal: it takes the bytes a
// program sends and keeps the screen they draw, so the benchmark can wait for what the user
// would see rather than for particular bytes. It knows the sequences a full-screen program
// uses (cursor moves, erases, scrolls, auto-wrap, cursor visibility) and skips the rest;
// UTF-8 characters fill one cell.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace brindlex::bench {

class ScreenMirror {
 public:
  ScreenMirror(int width, int height)
      : width_(width), height_(height), cells_(static_cast<std::size_t>(width * height), ' ') {}

  void Feed(std::string_view bytes) {
    for (const char byte : bytes) Take(static_cast<unsigned char>(byte));
  }

  // Row `row` (1-based) as text, trailing blanks dropped; a character beyond ASCII shows as
  // '?'.
  std::string Row(int row) const {
    std::string text(cells_.begin() + (row - 1) * width_, cells_.begin() + row * width_);
    // On a blank row the search returns npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  int CursorRow() const { return row_ + 1; }
  int CursorColumn() const { return column_ + 1; }
  bool CursorVisible() const { return cursorVisible_; }

  // The first row whose text contains `text`, 0 when none does.
  int FindRow(std::string_view text) const {
    // Rows are searched one at a time, so a text that wraps onto the next row is not found.
    for (int row = 1; row <= height_; ++row) {
      if (Row(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }

 private:
  enum class State { Ground, Escape, EscapeIntermediate, Csi, String, StringEscape };

  void Take(unsigned char byte) {
    switch (state_) {
      case State::Ground:
        return Ground(byte);
      case State::Escape:
        return Escape(byte);
      // Swallows the one byte after the intermediate: in ESC ( B the B would otherwise be printed
      // as text.
      case State::EscapeIntermediate:
        state_ = State::Ground;
        return;
      case State::Csi:
        return Csi(byte);
      case State::String:  // OSC, DCS and the like: skipped up to BEL or ST
        if (byte == 0x07) state_ = State::Ground;
        if (byte == 0x1b) state_ = State::StringEscape;
        return;
      case State::StringEscape:
        // ESC followed by a backslash is ST and ends the string; after another byte the skipping
        // goes on.
        state_ = byte == '\\' ? State::Ground : State::String;
        return;
    }
  }

  void Ground(unsigned char byte) {
    if (utf8Left_ > 0 && (byte & 0xc0) == 0x80) {
      // One '?' is printed once the last continuation byte is in, so the three bytes e2 94 80
      // count 2, 1, 0 and fill a single cell.
      if (--utf8Left_ == 0) Print('?');
      return;
    }
    // Any other byte abandons an unfinished character without printing it, and is then handled in
    // its own right.
    utf8Left_ = 0;
    switch (byte) {
      case 0x1b:
        state_ = State::Escape;
        return;
      case '\r':
        column_ = 0;
        wrapPending_ = false;
        return;
      case '\n':
      case 0x0b:
      case 0x0c:
        LineFeed();
        return;
      case '\b':
        if (column_ > 0) --column_;
        wrapPending_ = false;
        return;
      case '\t':
        // Tab stops are 8 columns apart: column 3 goes to 8, and on 80 columns 75 stops at 79
        // instead of leaving the row.
        column_ = std::min(width_ - 1, (column_ / 8 + 1) * 8);
        return;
      default:
        break;
    }
    if (byte < 0x20 || byte == 0x7f) return;
    if (byte >= 0xc0) {
      utf8Left_ = byte >= 0xf0 ? 3 : byte >= 0xe0 ? 2 : 1;
      return;
    }
    Print(byte < 0x80 ? static_cast<char>(byte) : '?');
  }

  // Wrapping is deferred: on 80 columns the 80th character leaves the cursor on the last column
  // and only sets wrapPending_; the 81st moves to the next row first. So a full row alone never
  // scrolls the screen. With auto-wrap off, further characters overwrite the last cell.
  void Print(char character) {
    if (wrapPending_) {
      column_ = 0;
      LineFeed();
    }
    cells_[static_cast<std::size_t>(row_ * width_ + column_)] = character;
    if (column_ + 1 < width_) {
      ++column_;
    } else {
      wrapPending_ = autoWrap_;
    }
  }

  void LineFeed() {
    wrapPending_ = false;
    if (row_ + 1 < height_) {
      ++row_;
    } else {
      ScrollUp(1);
    }
  }

  void ScrollUp(int count) {
    for (int step = 0; step < count; ++step) {
      // Dropping the top row and adding a blank one at the bottom keeps the size of cells_, on
      // which all the index arithmetic relies.
      cells_.erase(cells_.begin(), cells_.begin() + width_);
      cells_.insert(cells_.end(), static_cast<std::size_t>(width_), ' ');
    }
  }

  void Escape(unsigned char byte) {
    state_ = State::Ground;
    switch (byte) {
      case '[':
        state_ = State::Csi;
        // Values of the previous sequence would otherwise be taken for this one's.
        parameters_.clear();
        privateMarker_ = false;
        return;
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
        column_ = 0;
        LineFeed();
        return;
      case 'c':
        *this = ScreenMirror(width_, height_);
        return;
      default:
        break;
    }
    if (byte >= 0x20 && byte <= 0x2f) state_ = State::EscapeIntermediate;
  }

  void Csi(unsigned char byte) {
    if (byte >= '0' && byte <= '9') {
      // "12;5" builds {12, 5}; a leading ';' stores a 0 for the omitted first value, which
      // Parameter later replaces by the default.
      if (parameters_.empty()) parameters_.push_back(0);
      parameters_.back() = parameters_.back() * 10 + (byte - '0');
      return;
    }
    if (byte == ';') {
      if (parameters_.empty()) parameters_.push_back(0);
      parameters_.push_back(0);
      return;
    }
    if (byte == '?' || byte == '>' || byte == '=' || byte == '<') {
      privateMarker_ = true;
      return;
    }
    if (byte < 0x40) return;  // intermediates
    state_ = State::Ground;
    Perform(static_cast<char>(byte));
  }

  // Parameter `index`, `otherwise` when absent or 0.
  int Parameter(std::size_t index, int otherwise) const {
    return index < parameters_.size() && parameters_[index] != 0 ? parameters_[index] : otherwise;
  }

  void Perform(char final) {
    wrapPending_ = false;
    // Private sequences end here, so a marked 'J' or 'H' neither erases nor moves.
    if (privateMarker_) {
      if (final == 'h' || final == 'l') Mode(final == 'h');
      return;
    }
    switch (final) {
      case 'H':
      case 'f':
        // "12;5H" becomes row_ 11 and column_ 4; a bare "H" goes to the top left corner.
        MoveTo(Parameter(0, 1) - 1, Parameter(1, 1) - 1);
        return;
      case 'A':
        MoveTo(row_ - Parameter(0, 1), column_);
        return;
      case 'B':
        MoveTo(row_ + Parameter(0, 1), column_);
        return;
      case 'C':
        MoveTo(row_, column_ + Parameter(0, 1));
        return;
      case 'D':
        MoveTo(row_, column_ - Parameter(0, 1));
        return;
      case 'E':
        MoveTo(row_ + Parameter(0, 1), 0);
        return;
      case 'F':
        MoveTo(row_ - Parameter(0, 1), 0);
        return;
      case 'G':
      case '`':
        MoveTo(row_, Parameter(0, 1) - 1);
        return;
      case 'd':
        MoveTo(Parameter(0, 1) - 1, column_);
        return;
      case 'J':
        return EraseInDisplay(parameters_.empty() ? 0 : parameters_[0]);
      case 'K':
        return EraseInLine(parameters_.empty() ? 0 : parameters_[0]);
      case 'X':
        // Stops at the row's end so that a large count cannot blank cells of the next row; the
        // cursor stays put.
        Blank(row_, column_, std::min(width_, column_ + Parameter(0, 1)));
        return;
      case 'S':
        ScrollUp(Parameter(0, 1));
        return;
      default:
        return;  // colours and the rest change no cell
    }
  }

  void Mode(bool set) {
    // One sequence may list several modes, as "?7;25l" does.
    for (const int mode : parameters_) {
      if (mode == 7) autoWrap_ = set;
      if (mode == 25) cursorVisible_ = set;
    }
  }

  // Clamping keeps row_ and column_ valid indices into cells_, whatever the program asks for;
  // Print and the erases depend on it.
  void MoveTo(int row, int column) {
    row_ = std::clamp(row, 0, height_ - 1);
    column_ = std::clamp(column, 0, width_ - 1);
  }

  // `to` is exclusive, so width_ blanks up to the row's end.
  void Blank(int row, int from, int to) {
    std::fill(cells_.begin() + row * width_ + from, cells_.begin() + row * width_ + to, ' ');
  }

  void EraseInLine(int mode) {
    if (mode == 0) Blank(row_, column_, width_);
    // Mode 1 includes the cursor's own cell, hence the + 1.
    if (mode == 1) Blank(row_, 0, column_ + 1);
    if (mode == 2) Blank(row_, 0, width_);
  }

  void EraseInDisplay(int mode) {
    const auto cursor = cells_.begin() + row_ * width_ + column_;
    if (mode == 0) std::fill(cursor, cells_.end(), ' ');
    if (mode == 1) std::fill(cells_.begin(), cursor + 1, ' ');
    if (mode == 2 || mode == 3) std::fill(cells_.begin(), cells_.end(), ' ');
  }

  int width_;
  int height_;
  std::vector<char> cells_;
  int row_ = 0;
  int column_ = 0;
  // Set while the last column has been filled and the next character still has to wrap.
  bool wrapPending_ = false;
  bool autoWrap_ = true;
  bool cursorVisible_ = true;
  State state_ = State::Ground;
  int utf8Left_ = 0;
  std::vector<int> parameters_;
  bool privateMarker_ = false;
};

}  // namespace brindlex::bench
