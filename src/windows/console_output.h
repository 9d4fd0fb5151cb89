#pragma once
// The screen model onto the Windows console's window with cell writes: the rows that changed since
// the last flush in one WriteConsoleOutputW call, each cell's code page 437 glyph in its colour;
// the cursor's place and visibility when they changed. The console ignores nothing here that a
// terminal would interpret: no text stream, no escape sequences.

#include <vector>

#include "screen/screen.h"
#include "windows/console_handles.h"

namespace brindlex {

class WindowsConsoleOutput {
 public:
  // `window`: the buffer's cells that the console's window shows, read once at the start;
  // nothing outside it is written. `cursorSize`: the cursor's size while it is shown.
  WindowsConsoleOutput(HANDLE output, SMALL_RECT window, DWORD cursorSize);

  // Makes the window show `screen`. What is already shown is not written again.
  void Present(const ConsoleScreen& screen);

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void WriteRows(const std::vector<CHAR_INFO>& cells, int first, int last);
  void PlaceCursor(const ConsoleScreen& screen);

  HANDLE output_;
  SMALL_RECT window_;
  DWORD cursorSize_;
  int width_;
  int height_;
  bool known_ = false;  // false until the first flush has written every cell
  std::vector<CHAR_INFO> shown_;
  COORD cursor_{-1, -1};
  int visible_ = -1;  // -1: not set yet
};

// A model cell as the console shows it: code 0 as a blank, every other code as its glyph.
CHAR_INFO WindowsConsoleCellOf(const Cell& cell);

}  // namespace brindlex
