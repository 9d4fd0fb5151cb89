#pragma once
// The renderer: keeps what the terminal shows and turns the model into the bytes that make the
// terminal show it, only what changed, a scroll as a scroll. Pure: the bytes are returned, the
// caller sends them with one write.

#include <cstdint>
#include <string>
#include <string_view>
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
  // Every buffer a frame needs is taken here, the room for the frame's bytes included, so that
  // no frame ever asks for memory (std::bad_alloc comes from here, before the terminal is taken
  // over). The bytes of a frame have a bound known from the size: no frame is longer than
  // drawing every cell; where the shortest way would be longer, every cell is drawn.
  Renderer(int width, int height, GlyphSet glyphs, EraseColour erase = EraseColour::Current);

  // `lead` (at most MaxLead bytes: the sequence that takes the terminal over, say), then the
  // bytes that take the terminal from what it showed after the last call to `screen` (cells,
  // cursor position, cursor visibility), in the renderer's own buffer, which the next call
  // reuses. Nothing after `lead` when nothing changed.
  const std::string& Frame(const ConsoleScreen& screen, std::string_view lead = {});

  static constexpr std::size_t MaxLead = 64;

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

  // One way to draw a row, worked out in room kept from row to row.
  struct Way {
    std::vector<Look> cells;
    Pen pen;
    std::string bytes;
  };

  static void MoveCursor(Pen& pen, int row, int column, std::string& out);
  static void SetColour(Pen& pen, std::string& out);
  void Reserve();
  Look LookOf(const Cell& cell) const;
  void FullRepaint(const ConsoleScreen& screen, std::string& out);
  void DrawEverything(const ConsoleScreen& screen, std::string& out);
  void SendScroll(std::uint64_t count, std::string& out);
  bool DrawDifferences(const ConsoleScreen& screen, Shown& shown, std::string& out,
                       std::size_t limit);
  void DrawRow(const ConsoleScreen& screen, int row, Look* cells, Pen& pen, std::string& out);
  void StartWay(Way& way, const Look* cells, const Pen& pen) const;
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
  // The most bytes that drawing every cell takes (every frame keeps below it, give or take one
  // row), and the most that one row's way may take.
  std::size_t everythingBytes_ = 0;
  std::size_t rowBytes_ = 0;
  std::string out_;      // the frame's bytes, returned by Frame
  std::string repaint_;  // the erase-and-repaint way, where erases keep the colour
  Way ways_[3];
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
