/*
 * Compares a terminal emulator with the console screen model cell by cell, then by cursor position
 * and cursor visibility, and words the first mismatch as text. The model holds character codes
 * under one output colour, so each code is first turned into the glyph and the SGR colour numbers
 * that the emulator records. A message about the cursor therefore means that all the cells agreed.
 */
#include "support/reference/screen_difference.h"

#include <array>

#include "text/cp437.h"

namespace brindlex::testing {

TerminalEmulator::Erases ErasesOf(EraseColour erase) {
  return erase == EraseColour::Current ? TerminalEmulator::Erases::InCurrentColour
                                       : TerminalEmulator::Erases::InDefaultColour;
}

std::string DescribeDifference(const TerminalEmulator& terminal, const ConsoleScreen& screen,
                               GlyphSet glyphs) {
  // Every cell of the model is in the output colour. PC colour numbers in ANSI order: black,
  // blue, green, cyan, red, magenta, brown, grey.
  constexpr std::array<int, 8> Ansi = {0, 4, 2, 6, 1, 5, 3, 7};
  // Bit 3 of a PC colour is its brightness, which picks the SGR range 90..97 instead of 30..37. A
  // low digit of 7 gives 30 + 7 = 37.
  constexpr int foreground = ((OutputColour & 0x08) != 0 ? 90 : 30) + Ansi[OutputColour & 0x07];
  constexpr int background =
      ((OutputColour & 0x80) != 0 ? 100 : 40) + Ansi[(OutputColour >> 4) & 0x07];
  for (int row = 1; row <= screen.height; ++row) {
    for (int column = 1; column <= screen.width; ++column) {
      const Cell& cell = screen.At(row, column);
      char32_t glyph = cell.code;
      // Code 0 counts as a blank cell, so it must match a space and not the CP437 glyph or the '?'
      // of the branch below.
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
               HexCode(shown.glyph) + " in " + std::to_string(shown.foreground) + "/" +
               std::to_string(shown.background) + ", model " + HexCode(glyph) + " in " +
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
