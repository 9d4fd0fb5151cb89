#pragma once
// A small terminal: it takes the bytes a program sends and keeps the screen they draw (each
// cell's character and colours), the cursor and the two modes a full-screen program sets. It is
// of two kinds.
//
// Strict, for renderer tests: it understands exactly the sequences a careful renderer may send
// (CUP, CUF, CUB, CHA, ED, EL, SGR colours, DECAWM, DECTCEM, LF) and the UTF-8 it draws, and
// records everything else as a fault: any other control byte, DEL, C1 code points, malformed
// UTF-8, other sequences, and a line feed that does not scroll. It is deliberately unkind where
// real terminals differ: a line feed that scrolls fills the new row in the default colours. The
// erase sequences use the current colour, as xterm does, or, like GNU screen, the default
// colours (a terminal without background-colour erase).
//
// Lenient, for the benchmarks, which wait on a pseudo-terminal for what a user would see: it
// records no faults, also follows the other moves, erases and scrolls that full-screen programs
// (and wine's console) send, CR, BS and TAB, skips what it does not know (strings, other modes,
// other escapes), and shows malformed UTF-8 as U+FFFD.
//
// Standard library only, so that the benchmarks, which stand outside the program, can take it.

#include <string>
#include <string_view>
#include <vector>

namespace brindlex::testing {

class TerminalEmulator {
 public:
  static constexpr int DefaultColour = -1;

  // The colour that CSI J and CSI K leave in the cells they clear.
  enum class Erases { InCurrentColour, InDefaultColour };

  struct Glyph {
    char32_t glyph = U' ';
    int foreground = DefaultColour;  // an SGR number: 30..37, 90..97, or DefaultColour
    int background = DefaultColour;  // 40..47, 100..107, or DefaultColour
  };

  // A strict terminal. `staleWrap`: like some terminals (PuTTY), it keeps the wrap flag set by
  // writing the last column even with auto-wrap off, and only an absolute cursor position
  // clears it; a relative move does not, and the next character then lands at the start of the
  // next row.
  TerminalEmulator(int width, int height, bool staleWrap = false,
                   Erases erases = Erases::InCurrentColour);

  // A lenient terminal, with background-colour erase and no stale wrap flag.
  static TerminalEmulator Lenient(int width, int height);

  void Feed(std::string_view bytes);

  const Glyph& At(int row, int column) const;
  // Row `row` (1-based) as text, trailing blanks dropped; a character beyond ASCII shows as '?'.
  std::string Row(int row) const;
  // The first row whose text contains `text`, 0 when none does.
  int FindRow(std::string_view text) const;
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool AutoWrap() const { return autoWrap_; }
  // What the terminal was sent that a renderer must never send; empty when all was well, and
  // always empty for a lenient terminal.
  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  enum class State { Ground, Escape, EscapeIntermediate, Csi, String, StringEscape };

  void Take(unsigned char byte);
  void Ground(unsigned char byte);
  void Escape(unsigned char byte);
  void Csi(unsigned char byte);
  void EndUtf8();
  void Malformed();
  void Print(char32_t glyph);
  void LineFeed();
  void ScrollUp(int rows);
  void Sequence(char final);
  void Modes(char marker, std::string_view modes, char final, const std::string& name);
  void SelectGraphics(const std::vector<int>& parameters);
  void MoveTo(int row, int column);
  void Erase(int fromRow, int fromColumn, int toRow, int toColumn);
  void Reset();
  void Fault(std::string what);

  int width_;
  int height_;
  bool staleWrap_;
  Erases erases_;
  bool lenient_ = false;
  std::vector<Glyph> cells_;
  int row_ = 1;
  int column_ = 1;
  bool wrapNext_ = false;  // the last column was written: the next character goes on a new row
  bool autoWrap_ = true;
  bool cursorVisible_ = true;
  int foreground_ = DefaultColour;
  int background_ = DefaultColour;
  State state_ = State::Ground;
  std::string utf8_;      // a UTF-8 character not complete yet
  std::string sequence_;  // a control sequence's parameter and intermediate bytes so far
  std::vector<std::string> faults_;
};

// `value` as "0x1F", for the messages about what a terminal was sent and shows.
std::string HexCode(unsigned value);

}  // namespace brindlex::testing
