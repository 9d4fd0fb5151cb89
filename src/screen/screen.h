#pragma once
// The screen model: W by H cells, each an 8-bit code, and the cursor. Every cell is in the one
// output colour: the program writes no other, so a cell keeps no colour of its own.
// Pure state and the bare operations on it; nothing here reaches a terminal. The model is the
// one truth about the screen: the renderer makes the terminal show it. The console writes on
// the console's one screen (console/console.h) with these same operations.

#include <cstdint>
#include <string>
#include <vector>

#include "text/text.h"

namespace brindlex {

// Light grey on black, the only colour the program writes (PC attribute 0x07).
inline constexpr std::uint8_t OutputColour = 0x07;

struct Cell {
  std::uint8_t code = ' ';
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct ConsoleScreen {
  int width = 80;
  int height = 25;
  std::vector<Cell> cells;  // row-major, height × width
  int cursorRow = 1;        // 1..height
  int cursorColumn = 1;     // 1..width
  bool wrapPending = false;
  bool cursorVisible = false;
  // Grows by one for every scroll, so that the renderer can send a scroll as a scroll.
  std::uint64_t scrollCount = 0;

  Cell& At(int row, int column) { return cells[(row - 1) * width + (column - 1)]; }
  const Cell& At(int row, int column) const { return cells[(row - 1) * width + (column - 1)]; }
  friend bool operator==(const ConsoleScreen&, const ConsoleScreen&) = default;
};

// The largest screen served, each way. The size comes from outside (any program can set a
// pseudo-terminal's), so it is bounded: the largest display made today, 7680 by 4320 pixels
// (8K), in a 4 by 6 pixel font, about the smallest whose glyphs can be read, holds 1920 columns
// by 720 rows, or 1080 by 1280 stood on its side; 2048 each way lies above both. A screen of
// that size takes a few tens of megabytes, the model and the renderer's copy together.
inline constexpr int MaxScreenWidth = 2048;
inline constexpr int MaxScreenHeight = 2048;

// Empty when a terminal of `width` by `height` cells can be served; else why not, in a few
// words ("the window is 4000 by 50 cells, more than 2048 by 2048").
std::string ScreenSizeRefusal(int width, int height);

// A blank screen of the given size, cursor at row 1, column 1, hidden.
ConsoleScreen MakeScreen(int width, int height);

// Places the characters at the cursor, wrapping at the right edge and scrolling at the bottom;
// no code is interpreted. An empty text changes nothing (a pending scroll stays pending).
void PlaceText(ConsoleScreen& screen, const Text& text);

// Ends the current line: a pending scroll first, then column 1 of the next row (scrolling on
// the bottom row).
void EndLine(ConsoleScreen& screen);

// Every cell blank, cursor to row 1, column 1, no pending scroll.
void ClearScreen(ConsoleScreen& screen);

// Rows 2..H move up one, row H becomes blank, the cursor goes to row H, column 1.
void Scroll(ConsoleScreen& screen);

// Line-fit rule of WriteText and WriteNumber: ends the line first when a text of length
// `length` (1..W) would run past the right edge; never while a scroll is pending.
void FitLine(ConsoleScreen& screen, std::size_t length);

// Moves the cursor back one cell, as the line editor does when it erases: out of a pending
// wrap to row H, column W; else one column left; else to column W of the row above.
void MoveCursorBack(ConsoleScreen& screen);

}  // namespace brindlex
