// Random operations on a screen of random size. After each: the model's invariants hold and it
// agrees with the paper-roll model; at every frame the terminal emulator, fed the renderer's
// bytes, shows exactly the model and saw nothing it should not.
//
// Input: width, height, flags (glyph set, stale wrap flag), then operations, one byte each with
// their arguments in the bytes that follow.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/renderer.h"
#include "screen/screen.h"
#include "support/reference/paper_screen.h"
#include "support/reference/screen_difference.h"
#include "support/reference/terminal_emulator.h"

namespace {

using namespace brindlex;

// Reads past the end give 0 rather than fail, so an input cut off in the middle of an operation
// still runs it with zero arguments, and an empty input makes a 1 by 1 screen.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return position_ >= size_; }
  std::uint8_t Next() { return Empty() ? 0 : data_[position_++]; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

void CheckInvariants(const ConsoleScreen& screen, const testing::PaperScreen& paper) {
  // The cast comes before the multiplication, so the product is formed in size_t and not in int.
  if (screen.cells.size() != static_cast<std::size_t>(screen.width) * screen.height) {
    Fail("cells are not width by height");
  }
  if (screen.cursorRow < 1 || screen.cursorRow > screen.height || screen.cursorColumn < 1 ||
      screen.cursorColumn > screen.width) {
    Fail("cursor out of the screen");
  }
  // A wrap can be pending only with the cursor at column 1 of the bottom row.
  if (screen.wrapPending && (screen.cursorRow != screen.height || screen.cursorColumn != 1)) {
    Fail("pending wrap away from the start of the bottom row");
  }
  const ConsoleScreen expected = paper.View();
  if (screen.cells != expected.cells || screen.cursorRow != expected.cursorRow ||
      screen.cursorColumn != expected.cursorColumn || screen.wrapPending != expected.wrapPending ||
      screen.scrollCount != expected.scrollCount) {
    Fail("the model and the paper-roll model disagree");
  }
}

void ShowFrame(Renderer& renderer, testing::TerminalEmulator& terminal, const ConsoleScreen& screen,
               GlyphSet glyphs) {
  const std::string frame = renderer.Frame(screen);
  for (const char byte : frame) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control codes below
    // 0x20; as unsigned char, UTF-8 bytes get through.
    const auto code = static_cast<unsigned char>(byte);
    if (code == 0x7F || (code < 0x20 && code != 0x1B && code != '\n')) {
      Fail("control byte " + std::to_string(code) + " in a frame");
    }
  }
  terminal.Feed(frame);
  if (!terminal.Faults().empty()) Fail("terminal: " + terminal.Faults().front());
  const std::string difference = testing::DescribeDifference(terminal, screen, glyphs);
  if (!difference.empty()) Fail("terminal and model differ: " + difference);
  // This frame is not fed to the terminal: having just sent the same model, the renderer must find
  // nothing left to send.
  if (!renderer.Frame(screen).empty()) Fail("a second frame of the same model is not empty");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  // The remainder plus 1 keeps the width in 1 to 100 and the height in 1 to 40: a width byte of
  // 255 gives 55 + 1 = 56.
  const int width = 1 + input.Next() % 100;
  const int height = 1 + input.Next() % 40;
  const std::uint8_t flags = input.Next();
  const GlyphSet glyphs = (flags & 1) != 0 ? GlyphSet::Ascii : GlyphSet::Utf8;

  ConsoleScreen screen = MakeScreen(width, height);
  testing::PaperScreen paper(screen);
  testing::TerminalEmulator terminal(width, height, (flags & 2) != 0);
  Renderer renderer(width, height, glyphs);
  terminal.Feed(EnterSequence());

  while (!input.Empty()) {
    const std::uint8_t operation = input.Next();
    // Every byte value selects an operation: 23 gives 3, a clear. Placing text holds two of the
    // ten cases, so it comes up about twice as often as any other.
    switch (operation % 10) {
      case 0:
      case 1: {
        // The length is 0 to 255, so the text can be empty or longer than a row, and its codes can
        // be any byte, control codes included.
        Text text(input.Next(), ' ');
        for (char& code : text) code = static_cast<char>(input.Next());
        PlaceText(screen, text);
        paper.Place(text);
        break;
      }
      case 2:
        EndLine(screen);
        paper.EndLine();
        break;
      case 3:
        ClearScreen(screen);
        paper.Clear();
        break;
      case 4:
        Scroll(screen);
        paper.Scroll();
        break;
      case 5: {
        const std::size_t length = input.Next();
        FitLine(screen, length);
        paper.Fit(length);
        break;
      }
      case 6:
        MoveCursorBack(screen);
        paper.Back();
        break;
      case 7:
        // Only the model changes: the paper-roll model is not told, and CheckInvariants does not
        // compare this field.
        screen.cursorVisible = !screen.cursorVisible;
        break;
      case 8:
        ShowFrame(renderer, terminal, screen, glyphs);
        break;
      case 9:
        // The shell drew over the screen while the program was stopped.
        terminal.Feed(LeaveSequence());
        terminal.Feed("\x1b[0;33;41m\x1b[2;1Hjob stopped\x1b[K");
        // The terminal no longer shows what the renderer last sent, so it must forget that before
        // the next frame. Both models stay as they were, and that frame has to restore them over
        // the shell's text and colours.
        renderer.Invalidate();
        terminal.Feed(EnterSequence());
        break;
    }
    CheckInvariants(screen, paper);
  }
  // Operations after the last case 8, or an input without one, would otherwise never be compared
  // with the terminal.
  ShowFrame(renderer, terminal, screen, glyphs);
  return 0;
}
