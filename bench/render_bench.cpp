// How many bytes the renderer sends for one dialogue cycle (the 17-row result screen of the
// entries 640 and 480), frame by frame as the program flushes (before each wait for a key),
// compared with the bytes of the text that ends up visible, on a terminal with background-colour
// erase and on one without (where every blank is drawn). Prints figures; passes or fails
// nothing.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "screen/renderer.h"
#include "screen/screen.h"
#include "support/reference/calculator_screens.h"

namespace {

using namespace brindlex;

struct Totals {
  std::size_t bytes = 0;
  int frames = 0;
  int emptyFrames = 0;
};

void Flush(Renderer& renderer, const ConsoleScreen& screen, Totals& totals) {
  const std::string frame = renderer.Frame(screen);
  totals.bytes += frame.size();
  ++totals.frames;
  if (frame.empty()) ++totals.emptyFrames;
}

void WriteText(ConsoleScreen& screen, const Text& text) {
  FitLine(screen, text.size());
  PlaceText(screen, text);
}

// The prompt, then one frame per typed key as the line editor waits for the next one.
void Prompt(ConsoleScreen& screen, std::string_view prompt, const Text& typed, Renderer& renderer,
            Totals& totals) {
  PlaceText(screen, Text(prompt));
  screen.cursorVisible = true;
  Flush(renderer, screen, totals);
  for (const char key : typed) {
    PlaceText(screen, Text(1, key));
    Flush(renderer, screen, totals);
  }
  screen.cursorVisible = false;
  EndLine(screen);
}

// The rows of the result screen as the dialogue writes them, a frame at each wait for a key.
void Cycle(ConsoleScreen& screen, Renderer& renderer, Totals& totals) {
  const std::vector<std::string> rows = testing::ResultOf640By480().rows;
  ClearScreen(screen);
  EndLine(screen);
  WriteText(screen, rows[1]);
  EndLine(screen);
  EndLine(screen);
  Prompt(screen, testing::WidthPrompt, "640", renderer, totals);
  Prompt(screen, testing::HeightPrompt, "480", renderer, totals);
  for (std::size_t row = 5; row < rows.size() - 1; ++row) {
    if (!rows[row].empty()) WriteText(screen, rows[row]);
    EndLine(screen);
  }
  Flush(renderer, screen, totals);  // the answer wait
  Flush(renderer, screen, totals);  // and its next pass: nothing changed
}

// Each row up to its last non-blank cell: what a terminal must at least be sent as text.
std::size_t VisibleBytes(const ConsoleScreen& screen, int& rowsWithText) {
  std::size_t bytes = 0;
  rowsWithText = 0;
  for (int row = 1; row <= screen.height; ++row) {
    int last = 0;
    for (int column = 1; column <= screen.width; ++column) {
      if (screen.At(row, column).code != ' ') last = column;
    }
    bytes += static_cast<std::size_t>(last);
    if (last > 0) ++rowsWithText;
  }
  return bytes;
}

void Report(const char* name, const Totals& totals, std::size_t visible) {
  std::printf("%-34s %6zu bytes in %2d frames (%d empty), %.3f x visible text\n", name,
              totals.bytes, totals.frames, totals.emptyFrames,
              static_cast<double>(totals.bytes) / static_cast<double>(visible));
}

void Figures(EraseColour erase) {
  std::printf("%s:\n", erase == EraseColour::Current ? "with background-colour erase (xterm)"
                                                     : "without it (GNU screen, tmux)");
  ConsoleScreen screen = MakeScreen(80, 25);
  Renderer renderer(80, 25, GlyphSet::Utf8, erase);

  Totals first;
  Cycle(screen, renderer, first);
  int rowsWithText = 0;
  const std::size_t visible = VisibleBytes(screen, rowsWithText);
  // A cursor position per row of text and one for the cursor: "CSI r;c H" is 4 to 7 bytes.
  std::printf("visible text: %zu bytes on %d rows\n", visible, rowsWithText);

  Report("first cycle (from the start)", first, visible);
  Totals again;
  Cycle(screen, renderer, again);
  Report("second cycle (after y)", again, visible);

  Renderer cold(80, 25, GlyphSet::Utf8, erase);
  Totals repaint;
  Flush(cold, screen, repaint);
  Report("repaint of the result screen", repaint, visible);
}

}  // namespace

int main() {
  Figures(EraseColour::Current);
  Figures(EraseColour::Default);

  ConsoleScreen screen = MakeScreen(80, 25);
  Renderer renderer(80, 25, GlyphSet::Utf8);

  // Time per frame of the whole cycle (the renderer's own work, no terminal).
  constexpr int Rounds = 2000;
  Totals timed;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < Rounds; ++round) Cycle(screen, renderer, timed);
  const std::chrono::duration<double, std::micro> elapsed =
      std::chrono::steady_clock::now() - start;
  std::printf("%.2f us per frame (%d cycles of %d frames, model work included)\n",
              elapsed.count() / timed.frames, Rounds, timed.frames / Rounds);
  return 0;
}
