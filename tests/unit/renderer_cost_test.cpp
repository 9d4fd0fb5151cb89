#include <gtest/gtest.h>

#include <random>
#include <string>

#include "screen/renderer.h"

namespace brindlex::testing {
namespace {

// A frame chooses between the differences and erasing the screen to draw it again, and skips
// working out the second when it cannot win. Whatever came before, a frame is then never
// longer than the full repaint that a fresh renderer sends for the same screen (which also
// sets the colour and the cursor's visibility, so it costs at least as much as the erase
// inside a frame). Frames after a scroll are left out: their line feeds come before either
// way. On a terminal without background-colour erase the repaint draws every cell, and the
// differences must not cost more than that either.
TEST(RendererCost, NoFrameIsLongerThanARepaint) {
  std::mt19937 random(11);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  for (const auto& [width, height] : {std::pair{80, 25}, {40, 25}, {10, 4}}) {
    for (int run = 0; run < 40; ++run) {
      const EraseColour erase = run % 2 == 0 ? EraseColour::Current : EraseColour::Default;
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " run " +
                   std::to_string(run));
      Renderer renderer(width, height, GlyphSet::Utf8, erase);
      ConsoleScreen screen = MakeScreen(width, height);
      renderer.Frame(screen);
      for (int frame = 0; frame < 40; ++frame) {
        const std::uint64_t scrolls = screen.scrollCount;
        for (int operation = 1 + below(3); operation > 0; --operation) {
          switch (below(6)) {
            case 0:
            case 1: {
              Text text(static_cast<std::size_t>(below(2 * width)), ' ');
              for (char& code : text) code = static_cast<char>(32 + below(95));
              PlaceText(screen, text);
              break;
            }
            case 2:
              EndLine(screen);
              break;
            case 3:
              if (below(3) == 0) ClearScreen(screen);
              break;
            case 4:
              MoveCursorBack(screen);
              PlaceText(screen, " ");
              MoveCursorBack(screen);
              break;
            case 5:
              screen.cursorVisible = !screen.cursorVisible;
              break;
          }
        }
        const std::size_t repaint =
            Renderer(width, height, GlyphSet::Utf8, erase).Frame(screen).size();
        const std::size_t sent = renderer.Frame(screen).size();
        if (screen.scrollCount == scrolls) {
          EXPECT_LE(sent, repaint) << "frame " << frame;
        }
      }
    }
  }
}

// Every frame fits in the room that the renderer took when it was made, so that no frame asks
// for memory once the terminal is taken over. The hardest screens for it: every other cell
// changing between unchanged glyphs that are not ASCII (so that each changed cell costs a cursor
// position of its own, far more than drawing every cell), random codes, a blank screen and one
// full of glyphs, by turns, on both kinds of terminal, after continues as well.
TEST(RendererCost, EveryFrameFitsInTheRoomTakenAtTheStart) {
  constexpr int Width = 120;
  constexpr int Height = 40;
  std::mt19937 random(5);
  for (const EraseColour erase : {EraseColour::Current, EraseColour::Default}) {
    SCOPED_TRACE(erase == EraseColour::Current ? "erases keep the colour" : "default colours");
    Renderer renderer(Width, Height, GlyphSet::Utf8, erase);
    ConsoleScreen screen = MakeScreen(Width, Height);
    const std::string& bytes = renderer.Frame(screen, EnterSequence());
    const std::size_t room = bytes.capacity();
    for (int frame = 0; frame < 24; ++frame) {
      for (int row = 1; row <= Height; ++row) {
        for (int column = 1; column <= Width; ++column) {
          std::uint8_t& code = screen.At(row, column).code;
          switch (frame % 4) {
            case 0:  // changing cells between unchanged box glyphs
            case 1:
              code = (row + column) % 2 == 0 ? static_cast<std::uint8_t>(0xB0 + frame % 3) : 0xDB;
              break;
            case 2:
              code = static_cast<std::uint8_t>(random());
              break;
            case 3:
              code = frame % 8 == 3 ? ' ' : 0xDB;
              break;
          }
        }
      }
      if (frame % 6 == 5) renderer.Invalidate();
      renderer.Frame(screen, frame % 6 == 5 ? EnterSequence() : std::string());
      EXPECT_EQ(bytes.capacity(), room) << "frame " << frame;
    }
  }
}

}  // namespace
}  // namespace brindlex::testing
