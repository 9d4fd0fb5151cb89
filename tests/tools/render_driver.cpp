// Draws seeded random screens through the real terminal, for the end-to-end renderer test.
//
//   render_driver <folder> <seed> <sequences>
//
// Each sequence applies random model operations (texts of random length and content, line ends,
// scrolls, writes into the bottom-right cell, clears, cursor moves), flushes, and then writes
// <folder>/model-<n>: a line "<row> <column> <visible>" for the cursor, then the rows as the
// terminal should show them (code 0 blank, other codes outside 32..126 as their code page 437
// glyph in UTF-8, or "?" without UTF-8). Then it waits for a key: "q" ends at once, any other
// goes on. After the last sequence the next key ends it with status 0.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "posix/locale_charset.h"
#include "posix/posix_terminal.h"
#include "screen/screen.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace {

using brindlex::ConsoleScreen;
using brindlex::GlyphSet;

class Draws {
 public:
  explicit Draws(std::uint32_t seed) : engine_(seed) {}
  // 0..count-1; mt19937's output is the same everywhere, unlike the standard distributions.
  int Below(int count) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(count)); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::mt19937 engine_;
};

std::string RandomText(Draws& draws, int length) {
  // Half of the texts are letters only, which keeps a failing screen readable.
  const bool anyCode = draws.Chance(50);
  std::string text;
  for (int index = 0; index < length; ++index) {
    text.push_back(static_cast<char>(anyCode ? draws.Below(256) : 'a' + draws.Below(26)));
  }
  return text;
}

void RandomOperation(Draws& draws, ConsoleScreen& screen) {
  const int choice = draws.Below(100);
  if (choice < 35) {
    brindlex::PlaceText(screen, RandomText(draws, draws.Below(256)));
  } else if (choice < 55) {
    brindlex::EndLine(screen);
  } else if (choice < 63) {
    // Sometimes more scrolls than rows, so that nothing of the old screen is left.
    for (int count = 1 + draws.Below(draws.Chance(20) ? 2 * screen.height : 3); count > 0;
         --count) {
      brindlex::Scroll(screen);
    }
  } else if (choice < 73) {
    // A text that ends in the bottom-right cell: the scroll it owes stays pending.
    const int length = 1 + draws.Below(screen.width);
    screen.cursorRow = screen.height;
    screen.cursorColumn = screen.width - length + 1;
    screen.wrapPending = false;
    brindlex::PlaceText(screen, RandomText(draws, length));
  } else if (choice < 77) {
    brindlex::ClearScreen(screen);
  } else if (choice < 85) {
    for (int count = 1 + draws.Below(5); count > 0; --count) brindlex::MoveCursorBack(screen);
  } else if (choice < 92) {
    screen.cursorVisible = !screen.cursorVisible;
  } else {
    screen.cursorRow = 1 + draws.Below(screen.height);
    screen.cursorColumn = 1 + draws.Below(screen.width);
    screen.wrapPending = false;
  }
}

std::string ShownRow(const ConsoleScreen& screen, int row, GlyphSet glyphs) {
  std::string text;
  for (int column = 1; column <= screen.width; ++column) {
    const std::uint8_t code = screen.At(row, column).code;
    if (code >= 32 && code <= 126) {
      text.push_back(static_cast<char>(code));
    } else if (code == 0) {
      text.push_back(' ');
    } else if (glyphs == GlyphSet::Utf8) {
      brindlex::AppendUtf8(text, brindlex::Cp437Glyph(code));
    } else {
      text.push_back('?');
    }
  }
  return text;
}

// Written whole and then renamed, so that the test never reads half a model.
void WriteModel(const std::string& folder, int sequence, const ConsoleScreen& screen,
                GlyphSet glyphs) {
  const std::string path = folder + "/model-" + std::to_string(sequence);
  {
    std::ofstream file(path + ".part", std::ios::binary);
    file << screen.cursorRow << ' ' << screen.cursorColumn << ' ' << (screen.cursorVisible ? 1 : 0)
         << '\n';
    for (int row = 1; row <= screen.height; ++row) file << ShownRow(screen, row, glyphs) << '\n';
  }
  std::rename((path + ".part").c_str(), path.c_str());
}

// Flushes (nothing, unless the process was continued and must repaint) and waits for a key.
char AwaitKey(brindlex::PosixTerminal& terminal, const ConsoleScreen& screen) {
  static brindlex::KeyQueue keys(16);
  for (;;) {
    terminal.Present(screen);
    terminal.ReadKeys(keys);
    if (!keys.Empty()) return static_cast<char>(keys.Pop().character);
    terminal.WaitForInput();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: render_driver <folder> <seed> <sequences>\n");
    return 2;
  }
  const std::string folder = argv[1];
  Draws draws(static_cast<std::uint32_t>(std::stoul(argv[2])));
  const int sequences = std::stoi(argv[3]);

  std::string failure;
  const auto terminal = brindlex::PosixTerminal::Open(failure);
  if (terminal == nullptr || !terminal->TakeOver(failure)) {
    std::fprintf(stderr, "render_driver: needs a terminal (%s)\n", failure.c_str());
    return 1;
  }
  ConsoleScreen screen = brindlex::MakeScreen(terminal->Width(), terminal->Height());
  // As the terminal draws codes outside printable ASCII: it chose by the same locale.
  const GlyphSet glyphs = brindlex::GlyphsOfLocale();
  for (int sequence = 1; sequence <= sequences; ++sequence) {
    for (int count = 1 + draws.Below(6); count > 0; --count) RandomOperation(draws, screen);
    terminal->Present(screen);
    WriteModel(folder, sequence, screen, glyphs);
    if (AwaitKey(*terminal, screen) == 'q') break;
  }
  terminal->End(0);
}
