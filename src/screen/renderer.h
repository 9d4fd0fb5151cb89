#pragma once
// The renderer: keeps what the terminal shows and turns the model into the bytes that make the
// terminal show it, only what changed, a scroll as a scroll. Pure: the bytes are returned, the
// caller sends them with one write.

#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen.h"

namespace brindlex {

// How codes outside printable ASCII are drawn: their code page 437 glyph in UTF-8, or "?".
enum class GlyphSet : std::uint8_t { Utf8, Ascii };

// What an erase (CSI J, CSI K) leaves in the cells it clears: the current colour, on a terminal
// with background-colour erase ("bce" in its terminfo description: xterm, urxvt, the Linux
// console), or the terminal's own default colours (GNU screen, tmux). Where erases give
// the default colours, the renderer draws every blank as a space in the output colour, and a
// cell it skips is one it drew so itself.
enum class EraseColour : std::uint8_t { Current, Default };

class Renderer {
 public:
  // The memory for every cell it keeps is taken here, so that a frame never needs memory in
  // proportion to the screen (the frame's own bytes aside).
  Renderer(int width, int height, GlyphSet glyphs, EraseColour erase = EraseColour::Current);

  // The bytes that take the terminal from what it showed after the last call to `screen`
  // (cells, cursor position, cursor visibility). Empty when nothing changed.
  std::string Frame(const ConsoleScreen& screen);

  // Forgets what the terminal shows: the next Frame repaints every cell (after the process was
  // stopped and continued, when the shell may have drawn over the screen).
  void Invalidate();

 private:
  // A cell as the terminal draws it, in the output colour. Codes that look the same (0 and the
  // space; every non-printable code in the ASCII set) compare equal, so they are not redrawn.
  struct Look {
    char32_t glyph = 0;
    friend bool operator==(const Look&, const Look&) = default;
  };

  // The terminal's cursor, and whether the output colour is known to be set. A row or column
  // of 0: the position is not known (after writing the last column, after a wide glyph, or
  // before anything was sent).
  struct Pen {
    int cursorRow = 0;
    int cursorColumn = 0;
    bool colourSet = false;
  };

  // What the terminal shows, as far as this renderer has made it so. An unknown cell has a
  // glyph that no cell ever looks like, so it is always drawn.
  struct Shown {
    std::vector<Look> cells;
    Pen pen;
  };

  static void MoveCursor(Pen& pen, int row, int column, std::string& out);
  static void SetColour(Pen& pen, std::string& out);
  void ReserveCells();
  Look LookOf(const Cell& cell) const;
  std::string FullRepaint(const ConsoleScreen& screen);
  void SendScroll(std::uint64_t count, std::string& out);
  void DrawDifferences(const ConsoleScreen& screen, Shown& shown, std::string& out) const;
  void DrawRow(const ConsoleScreen& screen, int row, Look* cells, Pen& pen, std::string& out) const;
  void DrawChanged(const ConsoleScreen& screen, int row, int first, int last, Look* cells, Pen& pen,
                   std::string& out) const;
  void DrawCells(const ConsoleScreen& screen, int row, int first, int last, Look* cells, Pen& pen,
                 std::string& out) const;
  void EraseFrom(int row, int column, Look* cells, Pen& pen, std::string& out) const;
  void PlaceCursor(const ConsoleScreen& screen, std::string& out);

  int width_;
  int height_;
  GlyphSet glyphs_;
  EraseColour erase_;
  bool known_ = false;  // false at the start and after Invalidate: the next frame repaints
  Shown shown_;
  // The two ways a frame may take (the differences as they stand, or an erase and a repaint),
  // worked out on copies of shown_ that keep their room from frame to frame.
  Shown asIs_;
  Shown erased_;
  std::uint64_t scrollCount_ = 0;  // the model's scroll count that shown_ reflects
  enum class Visibility : std::uint8_t {
    Unknown,
    Hidden,
    Visible
  } visibility_ = Visibility::Unknown;
};

// Sent once when the program takes the terminal over: the output colour, auto-wrap off, the
// cursor hidden.
std::string EnterSequence();

// Sent at every ending: default colours, auto-wrap on, the cursor shown. Nothing that moves the
// cursor, so the shell continues below the program's last output.
std::string LeaveSequence();

}  // namespace brindlex
