#pragma once
// A small, strict terminal for renderer tests: it understands exactly the sequences a careful
// renderer may send (CUP, CUF, CUB, CHA, ED, EL, SGR colours, DECAWM, DECTCEM, LF) and the UTF-8 it
// draws, and records everything else as a fault: any other control byte, DEL, C1 code points,
// malformed UTF-8, unknown sequences, and a line feed that does not scroll.
//
// It is deliberately unkind where real terminals differ: a line feed that scrolls fills the new
// row in the default colours. The erase sequences use the current colour, as xterm does, or,
// like GNU screen, the default colours (a terminal without background-colour erase).

#include <string>
#include <string_view>
#include <vector>

#include "screen/renderer.h"
#include "screen/screen.h"

namespace brindlex::testing {

class TerminalEmulator {
 public:
  static constexpr int DefaultColour = -1;

  struct Glyph {
    char32_t glyph = U' ';
    int foreground = DefaultColour;  // an SGR number: 30..37, 90..97, or DefaultColour
    int background = DefaultColour;  // 40..47, 100..107, or DefaultColour
  };

  // `staleWrap`: like some terminals (PuTTY), it keeps the wrap flag set by writing the last
  // column even with auto-wrap off, and only an absolute cursor position clears it; a relative
  // move does not, and the next character then lands at the start of the next row.
  // `erase`: the colour that CSI J and CSI K leave in the cells they clear.
  TerminalEmulator(int width, int height, bool staleWrap = false,
                   EraseColour erase = EraseColour::Current);

  void Feed(std::string_view bytes);

  const Glyph& At(int row, int column) const;
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool AutoWrap() const { return autoWrap_; }
  // What the terminal was sent that a renderer must never send; empty when all was well.
  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  void Print(char32_t glyph);
  void LineFeed();
  void Sequence(std::string_view parameters, char final);
  void SelectGraphics(const std::vector<int>& parameters);
  void Erase(int fromRow, int fromColumn, int toRow, int toColumn);
  void Fault(std::string what);

  int width_;
  int height_;
  bool staleWrap_;
  EraseColour erase_;
  std::vector<Glyph> cells_;
  int row_ = 1;
  int column_ = 1;
  bool wrapNext_ = false;  // with auto-wrap on: the last column was written
  bool autoWrap_ = true;
  bool cursorVisible_ = true;
  int foreground_ = DefaultColour;
  int background_ = DefaultColour;
  std::string pending_;  // an escape sequence or UTF-8 character not complete yet
  std::vector<std::string> faults_;
};

// The first difference between what `terminal` shows and what `screen` holds (cells drawn with
// `glyphs`, light grey on black, cursor cell and visibility), or an empty text when they agree.
// Blank cells are compared by background only: the foreground of a space is not seen.
std::string DescribeDifference(const TerminalEmulator& terminal, const ConsoleScreen& screen,
                               GlyphSet glyphs);

}  // namespace brindlex::testing
