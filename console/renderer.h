#pragma once
// The renderer: keeps what the terminal shows and turns the model into the bytes that make the
// terminal show it, only what changed, a scroll as a scroll. Pure: the bytes are returned, the
// caller sends them with one write.

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"

namespace brindlex {

// How codes outside printable ASCII are drawn: their code page 437 glyph in UTF-8, or "?".
enum class GlyphSet : std::uint8_t { Utf8, Ascii };

class Renderer {
 public:
  Renderer(int width, int height, GlyphSet glyphs);

  // The bytes that take the terminal from what it showed after the last call to `screen`
  // (cells, cursor position, cursor visibility). Empty when nothing changed.
  std::string Frame(const ConsoleScreen& screen);

  // Forgets what the terminal shows: the next Frame repaints every cell (after the process was
  // stopped and continued, when the shell may have drawn over the screen).
  void Invalidate();

 private:
  // Implementation state: see renderer.cpp.
  int width_;
  int height_;
  GlyphSet glyphs_;
};

// Sent once when the program takes the terminal over: the output colour, auto-wrap off, the
// cursor hidden.
std::string EnterSequence();

// Sent at every ending: default colours, auto-wrap on, the cursor shown. Nothing that moves the
// cursor, so the shell continues below the program's last output.
std::string LeaveSequence();

}  // namespace brindlex
