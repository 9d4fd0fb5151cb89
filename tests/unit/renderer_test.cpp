#include "screen/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/reference/screen_difference.h"
#include "support/reference/terminal_emulator.h"

namespace brindlex::testing {
namespace {

// Control bytes in a frame: only ESC, leading a sequence, and LF (the emulator checks that
// each LF scrolls). Returns what is wrong.
std::string CheckControlBytes(const std::string& frame) {
  for (std::size_t index = 0; index < frame.size(); ++index) {
    const auto byte = static_cast<unsigned char>(frame[index]);
    if (byte == 0x7F || (byte < 0x20 && byte != 0x1B && byte != '\n')) {
      return "control byte " + std::to_string(byte) + " at " + std::to_string(index);
    }
  }
  return {};
}

constexpr EraseColour BothErases[] = {EraseColour::Current, EraseColour::Default};

std::string NameOf(EraseColour erase) {
  return erase == EraseColour::Current ? "with bce" : "without bce";
}

// An erase of the screen or of a row (CSI J, CSI K with any parameter) in a frame, as the text
// from its start; empty when there is none.
std::string FindErase(const std::string& frame) {
  for (std::size_t at = frame.find("\x1b["); at != std::string::npos;
       at = frame.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < frame.size() && frame[end] >= '0' && frame[end] <= '9') ++end;
    if (end < frame.size() && (frame[end] == 'J' || frame[end] == 'K')) {
      return "erase at " + std::to_string(at);
    }
  }
  return {};
}

// A terminal and its renderer, fed every frame. The renderer knows what the terminal's erases
// do, as the program learns it from the terminal's description.
struct Rig {
  Rig(int width, int height, GlyphSet glyphs = GlyphSet::Utf8, bool staleWrap = false,
      EraseColour erase = EraseColour::Current)
      : terminal(width, height, staleWrap, ErasesOf(erase)),
        renderer(width, height, glyphs, erase),
        glyphs(glyphs),
        erase(erase) {
    terminal.Feed(EnterSequence());
  }

  // Sends the frame for `screen` and checks that the terminal then shows it; returns the frame.
  std::string Show(const ConsoleScreen& screen) {
    const std::string frame = renderer.Frame(screen);
    terminal.Feed(frame);
    EXPECT_EQ(CheckControlBytes(frame), "");
    if (erase == EraseColour::Default) {
      EXPECT_EQ(FindErase(frame), "");
    }
    EXPECT_EQ(DescribeDifference(terminal, screen, glyphs), "");
    EXPECT_TRUE(terminal.Faults().empty()) << terminal.Faults().front();
    return frame;
  }

  TerminalEmulator terminal;
  Renderer renderer;
  GlyphSet glyphs;
  EraseColour erase;
};

ConsoleScreen ScreenWithText(int width, int height, const Text& text) {
  ConsoleScreen screen = MakeScreen(width, height);
  PlaceText(screen, text);
  return screen;
}

TEST(Renderer, EnterAndLeaveSequences) {
  EXPECT_EQ(EnterSequence(), "\x1b[0;37;40m\x1b[?7l\x1b[?25l");
  EXPECT_EQ(LeaveSequence(), "\x1b[0m\x1b[?7h\x1b[?25h");

  TerminalEmulator terminal(10, 4);
  terminal.Feed("\x1b[3;5H");
  terminal.Feed(EnterSequence());
  EXPECT_FALSE(terminal.AutoWrap());
  EXPECT_FALSE(terminal.CursorVisible());
  terminal.Feed(LeaveSequence());
  EXPECT_TRUE(terminal.AutoWrap());
  EXPECT_TRUE(terminal.CursorVisible());
  // The shell goes on where the program's cursor stood.
  EXPECT_EQ(terminal.CursorRow(), 3);
  EXPECT_EQ(terminal.CursorColumn(), 5);
  EXPECT_TRUE(terminal.Faults().empty());
}

// The first frame paints everything, whatever the terminal showed before, in the output
// colour, and leaves the cursor hidden on the model's cursor cell.
TEST(Renderer, FirstFramePaintsEverything) {
  for (const EraseColour erase : BothErases) {
    SCOPED_TRACE(NameOf(erase));
    Rig rig(10, 4, GlyphSet::Utf8, false, erase);
    rig.terminal.Feed("\x1b[0;31;44m\x1b[2Jold text\x1b[?25h");
    ConsoleScreen screen = ScreenWithText(10, 4, "Hello, world, and more");
    rig.Show(screen);
    EXPECT_EQ(rig.terminal.At(4, 10).background, 40);
    EXPECT_EQ(rig.terminal.At(1, 1).foreground, 37);
  }
}

TEST(Renderer, UnchangedModelGivesEmptyFrame) {
  struct Case {
    const char* name;
    Text text;
    bool cursorVisible;
  };
  const std::vector<Case> cases = {
      {"blank screen", "", false},
      {"some text, cursor shown", "Original image width ? 640", true},
      {"pending wrap", std::string(40, 'x'), false},
      {"control codes", std::string("\x01\x1b\x7f\x9b\xff\x00", 6), true},
  };
  for (const Case& c : cases) {
    for (const EraseColour erase : BothErases) {
      SCOPED_TRACE(std::string(c.name) + ", " + NameOf(erase));
      Rig rig(10, 4, GlyphSet::Utf8, false, erase);
      ConsoleScreen screen = ScreenWithText(10, 4, c.text);
      screen.cursorVisible = c.cursorVisible;
      rig.Show(screen);
      EXPECT_EQ(rig.Show(screen), "");
    }
  }
}

void ExpectSmallChangesGiveFewBytes(EraseColour erase) {
  Rig rig(80, 25, GlyphSet::Utf8, false, erase);
  ConsoleScreen screen = MakeScreen(80, 25);
  for (int row = 0; row < 24; ++row) {
    PlaceText(screen, "Row " + std::to_string(row) + ": some text of the dialogue");
    EndLine(screen);
  }
  PlaceText(screen, " Original image width ? ");
  screen.cursorVisible = true;
  rig.Show(screen);

  PlaceText(screen, "6");
  EXPECT_EQ(rig.Show(screen), "6");
  PlaceText(screen, "4");
  EXPECT_EQ(rig.Show(screen), "4");

  // Backspace: back one cell, a blank there, back again.
  MoveCursorBack(screen);
  PlaceText(screen, " ");
  MoveCursorBack(screen);
  EXPECT_EQ(rig.Show(screen), "\x1b[D \x1b[D");

  // One cell elsewhere: there, the character, and back to the cursor.
  screen.At(3, 40).code = '#';
  EXPECT_EQ(rig.Show(screen), "\x1b[3;40H#\x1b[25;26H");
}

// Typing and erasing at the cursor, the common case, costs the character and little more, on
// either kind of terminal.
TEST(Renderer, SmallChangesGiveFewBytes) {
  for (const EraseColour erase : BothErases) {
    SCOPED_TRACE(NameOf(erase));
    ExpectSmallChangesGiveFewBytes(erase);
  }
}

TEST(Renderer, CursorVisibilityIsSentOnlyWhenItChanges) {
  Rig rig(10, 4);
  ConsoleScreen screen = ScreenWithText(10, 4, "abc");
  rig.Show(screen);
  screen.cursorVisible = true;
  EXPECT_EQ(rig.Show(screen), "\x1b[?25h");
  EXPECT_EQ(rig.Show(screen), "");
  screen.cursorVisible = false;
  PlaceText(screen, "d");
  // Hidden first, so that the cursor is not seen moving.
  EXPECT_EQ(rig.Show(screen), "\x1b[?25ld");
}

// How one cell holding each kind of code is drawn, as the whole frame that puts it after "..".
// After a glyph outside ASCII the cursor goes back by absolute position: a terminal may draw
// an ambiguous-width glyph two cells wide.
TEST(Renderer, CodesAreDrawnAsAsciiGlyphsOrQuestionMarks) {
  const std::string back = "\x1b[1;4H";
  struct Case {
    std::uint8_t code;
    std::string utf8;
    std::string ascii;
  };
  const std::vector<Case> cases = {
      {'A', "A", "A"},
      {'~', "~", "~"},
      {0, "\x1b[C", "\x1b[C"},            // blank already: only the cursor moves on
      {1, "\xE2\x98\xBA" + back, "?"},    // smiling face
      {10, "\xE2\x97\x99" + back, "?"},   // line feed: inverse white circle, never a line feed
      {13, "\xE2\x99\xAA" + back, "?"},   // carriage return: eighth note
      {27, "\xE2\x86\x90" + back, "?"},   // escape: leftwards arrow, never a sequence
      {127, "\xE2\x8C\x82" + back, "?"},  // house
      {0x9B, "\xC2\xA2" + back, "?"},     // cent sign; as a byte this would be CSI
      {0x80, "\xC3\x87" + back, "?"},     // C cedilla
      {0xFF, "\xC2\xA0" + back, "?"},     // no-break space
  };
  for (const Case& c : cases) {
    for (const GlyphSet glyphs : {GlyphSet::Utf8, GlyphSet::Ascii}) {
      SCOPED_TRACE(std::to_string(c.code) + (glyphs == GlyphSet::Utf8 ? " utf8" : " ascii"));
      Rig rig(10, 4, glyphs);
      ConsoleScreen screen = ScreenWithText(10, 4, "..");
      rig.Show(screen);
      PlaceText(screen, Text(1, static_cast<char>(c.code)));
      EXPECT_EQ(rig.Show(screen), glyphs == GlyphSet::Utf8 ? c.utf8 : c.ascii);
    }
  }
}

// Every code in every cell, through both glyph sets, on a terminal that keeps a stale wrap flag:
// nothing raw leaves, and the screen is right.
TEST(Renderer, AllCodesDrawSafely) {
  for (const GlyphSet glyphs : {GlyphSet::Utf8, GlyphSet::Ascii}) {
    for (const EraseColour erase : BothErases) {
      Rig rig(16, 17, glyphs, /*staleWrap=*/true, erase);
      ConsoleScreen screen = MakeScreen(16, 17);
      for (int code = 0; code < 256; ++code) {
        PlaceText(screen, Text(1, static_cast<char>(code)));
      }
      rig.Show(screen);
    }
  }
}

TEST(Renderer, ScrollIsSentAsLineFeeds) {
  for (const EraseColour erase : BothErases) {
    SCOPED_TRACE(NameOf(erase));
    Rig rig(10, 4, GlyphSet::Utf8, false, erase);
    ConsoleScreen screen = MakeScreen(10, 4);
    for (const char* row : {"first", "second", "third", "fourth"}) {
      PlaceText(screen, row);
      if (screen.cursorRow < 4) EndLine(screen);
    }
    rig.Show(screen);

    EndLine(screen);
    PlaceText(screen, "fifth");
    const std::string frame = rig.Show(screen);
    EXPECT_EQ(std::count(frame.begin(), frame.end(), '\n'), 1);
    EXPECT_EQ(frame.find("second"), std::string::npos) << "rows that moved were drawn again";
    // The row scrolled in is black even though the line feed filled it in default colours.
    for (int column = 1; column <= 10; ++column) {
      EXPECT_EQ(rig.terminal.At(4, column).background, 40);
    }

    // From the cursor on another row: to the start of the bottom row first, then the feed.
    screen.cursorRow = 1;
    screen.cursorColumn = 1;
    rig.Show(screen);
    screen.cursorRow = 4;
    screen.cursorColumn = 6;
    EndLine(screen);
    PlaceText(screen, "sixth");
    EXPECT_EQ(rig.Show(screen), erase == EraseColour::Current ? "\x1b[4H\nsixth\x1b[K"
                                                              : "\x1b[4H\nsixth     \x1b[4;6H");
  }
}

TEST(Renderer, ScrollsUpToAScreenAreLineFeedsMoreRepaint) {
  struct Case {
    int scrolls;
    long lineFeeds;
  };
  for (const Case c : std::vector<Case>{{1, 1}, {3, 3}, {4, 4}, {5, 0}, {9, 0}}) {
    for (const EraseColour erase : BothErases) {
      SCOPED_TRACE(std::to_string(c.scrolls) + " scrolls, " + NameOf(erase));
      Rig rig(10, 4, GlyphSet::Utf8, false, erase);
      ConsoleScreen screen = ScreenWithText(10, 4, "abcdefghijklmnopqrstuvwxyz0123456789");
      rig.Show(screen);
      for (int i = 0; i < c.scrolls; ++i) Scroll(screen);
      PlaceText(screen, "end");
      const std::string frame = rig.Show(screen);
      EXPECT_EQ(std::count(frame.begin(), frame.end(), '\n'), c.lineFeeds);
    }
  }
}

// After Invalidate the terminal may show anything (a shell drew over it): the next frame must
// not rely on it.
TEST(Renderer, InvalidateRepaintsEverything) {
  for (const EraseColour erase : BothErases) {
    SCOPED_TRACE(NameOf(erase));
    Rig rig(10, 4, GlyphSet::Utf8, false, erase);
    ConsoleScreen screen = ScreenWithText(10, 4, "The quick brown fox");
    screen.cursorVisible = true;
    rig.Show(screen);
    rig.terminal.Feed(LeaveSequence());
    rig.terminal.Feed("\x1b[0m\x1b[1;1H$ fg\x1b[2;1Hjunk\x1b[K\x1b[?7h\x1b[4;1H\x1b[J");
    rig.renderer.Invalidate();
    rig.terminal.Feed(EnterSequence());
    rig.Show(screen);
  }
}

// A renderer that wrote the last column must not trust the cursor afterwards: after a stale
// wrap flag, or where the cursor stops on the last column, a relative move goes astray.
TEST(Renderer, PositionsAbsolutelyAfterTheLastColumn) {
  for (const bool staleWrap : {false, true}) {
    for (const EraseColour erase : BothErases) {
      Rig rig(10, 4, GlyphSet::Utf8, staleWrap, erase);
      ConsoleScreen screen = MakeScreen(10, 4);
      rig.Show(screen);
      screen.At(2, 9).code = 'y';
      screen.At(2, 10).code = 'x';
      screen.cursorRow = 2;
      screen.cursorColumn = 5;
      rig.Show(screen);
      PlaceText(screen, "typed");
      rig.Show(screen);
    }
  }
}

// The cheaper of two ways wins: unchanged cells between changes are sent again when that is
// shorter than moving over them, and after the screen is blanked one erase beats blanking row by
// row; at a tie, the differences.
TEST(Renderer, ChoosesTheShorterWay) {
  Rig rig(80, 25);
  ConsoleScreen screen = ScreenWithText(80, 25, "abcdef");
  rig.Show(screen);
  screen.At(1, 2).code = 'X';
  screen.At(1, 5).code = 'Y';
  EXPECT_EQ(rig.Show(screen), "\x1b[2GXcdY\x1b[C");

  // Esc erasing a whole entry at once: one erase to the end of the row.
  EndLine(screen);
  PlaceText(screen, " Original image width ? 12345678");
  rig.Show(screen);
  for (int erased = 0; erased < 8; ++erased) {
    MoveCursorBack(screen);
    PlaceText(screen, " ");
    MoveCursorBack(screen);
  }
  EXPECT_EQ(rig.Show(screen), "\x1b[8D\x1b[K");

  for (int row = 0; row < 30; ++row) {
    PlaceText(screen, "a row of dialogue text " + std::to_string(row));
    EndLine(screen);
  }
  rig.Show(screen);
  ClearScreen(screen);
  EndLine(screen);
  PlaceText(screen, " Title");
  EXPECT_EQ(rig.Show(screen), "\x1b[2J\x1b[2;2HTitle");

  // Where both cost the same (a blank over the one old glyph, then the same position as after
  // an erase), the differences: nothing else is touched.
  Rig tie(80, 25);
  screen = ScreenWithText(80, 25, "a");
  tie.Show(screen);
  ClearScreen(screen);
  EndLine(screen);
  PlaceText(screen, " T");
  EXPECT_EQ(tie.Show(screen), "\x1b[H \x1b[2;2HT");
}

// The exact frame for one change after a screen of text with the cursor on row 5: each way of
// moving and of passing over unchanged cells, the shortest of them.
TEST(Renderer, OneChangeGivesTheseBytes) {
  struct Case {
    const char* name;
    Text before;  // row 1
    void (*change)(ConsoleScreen&);
    std::string frame;
  };
  const Case cases[] = {
      {"to the top-left cell", "abcdef", [](ConsoleScreen& s) { s.At(1, 1).code = 'X'; },
       "\x1b[HX\x1b[5H"},
      {"to another cell of row 1", "abcdef", [](ConsoleScreen& s) { s.At(1, 4).code = 'X'; },
       "\x1b[1;4HX\x1b[5H"},
      {"a plain gap is rewritten", "abcdef",
       [](ConsoleScreen& s) {
         s.At(1, 1).code = 'X';
         s.At(1, 3).code = 'Y';
       },
       "\x1b[HXbY\x1b[5H"},
      {"a gap that begins outside ASCII is moved over",
       "a\x82\x82"
       "bcd",
       [](ConsoleScreen& s) {
         s.At(1, 1).code = 'X';
         s.At(1, 4).code = 'Y';
       },
       "\x1b[HX\x1b[4GY\x1b[5H"},
      {"and one of a single glyph outside ASCII",
       "a\x82"
       "bcd",
       [](ConsoleScreen& s) {
         s.At(1, 1).code = 'X';
         s.At(1, 3).code = 'Y';
       },
       "\x1b[HX\x1b[CY\x1b[5H"},
      {"and one that ends outside ASCII",
       "ab\x82"
       "cd",
       [](ConsoleScreen& s) {
         s.At(1, 1).code = 'X';
         s.At(1, 4).code = 'Y';
       },
       "\x1b[HX\x1b[4GY\x1b[5H"},
      {"blanks to the end of the row: the row erased", "abcdefgh",
       [](ConsoleScreen& s) {
         s.At(1, 1).code = 'X';
         for (int column = 3; column <= 8; ++column) s.At(1, column).code = ' ';
       },
       "\x1b[H\x1b[KXb\x1b[5H"},
      {"blanks to the end of the row: erased from the first", "abcdefghijklmnop",
       [](ConsoleScreen& s) {
         s.At(1, 2).code = 'X';
         for (int column = 9; column <= 16; ++column) s.At(1, column).code = ' ';
       },
       "\x1b[1;2HX\x1b[9G\x1b[K\x1b[5H"},
      {"a glyph outside ASCII drawn", "abcdef", [](ConsoleScreen& s) { s.At(1, 2).code = '\x82'; },
       "\x1b[1;2H\xc3\xa9\x1b[5H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(80, 25);
    ConsoleScreen screen = ScreenWithText(80, 25, c.before);
    for (int row = 1; row < 5; ++row) EndLine(screen);
    rig.Show(screen);
    c.change(screen);
    EXPECT_EQ(rig.Show(screen), c.frame);
  }
}

// On a terminal whose erases leave its default colours (GNU screen), a renderer that erases
// leaves cells that are not black: the leading blank of a prompt, skipped with CSI C, and every
// cell erased. This renderer draws those blanks instead, and still sends only what changed.
TEST(Renderer, WithoutBceBlanksAreDrawnInTheOutputColour) {
  const auto dialogueRows = [](ConsoleScreen& screen) {
    EndLine(screen);
    PlaceText(screen, " an imperfect calculator");
    EndLine(screen);
    EndLine(screen);
    PlaceText(screen, " Original image width ? 12345678");
  };
  {
    SCOPED_TRACE("a renderer that relies on bce");
    TerminalEmulator terminal(80, 25, false, TerminalEmulator::Erases::InDefaultColour);
    Renderer renderer(80, 25, GlyphSet::Utf8, EraseColour::Current);
    ConsoleScreen screen = MakeScreen(80, 25);
    dialogueRows(screen);
    terminal.Feed(EnterSequence() + renderer.Frame(screen));
    EXPECT_EQ(terminal.At(4, 1).background, TerminalEmulator::DefaultColour);
    EXPECT_EQ(terminal.At(4, 40).background, TerminalEmulator::DefaultColour);
    EXPECT_NE(DescribeDifference(terminal, screen, GlyphSet::Utf8), "");
  }

  Rig rig(80, 25, GlyphSet::Utf8, false, EraseColour::Default);
  ConsoleScreen screen = MakeScreen(80, 25);
  dialogueRows(screen);
  rig.Show(screen);

  // Esc erasing the entry: blanks over the eight digits, the cursor back where they began.
  for (int erased = 0; erased < 8; ++erased) {
    MoveCursorBack(screen);
    PlaceText(screen, " ");
    MoveCursorBack(screen);
  }
  EXPECT_EQ(rig.Show(screen), "\x1b[8D        \x1b[8D");

  // A clear of the screen blanks the cells that were not blank, and only those.
  ClearScreen(screen);
  EndLine(screen);
  PlaceText(screen, " Title");
  EXPECT_EQ(rig.Show(screen), "\x1b[2;2HTitle" + std::string(18, ' ') + "\x1b[4;2H" +
                                  std::string(22, ' ') + "\x1b[2;7H");
}

// Operations of every kind at random, frames in between, on screens of several sizes, with
// Invalidate (after a shell scribbled on the terminal) now and then.
TEST(Renderer, TerminalAlwaysShowsTheModel) {
  struct Setup {
    int width, height;
    GlyphSet glyphs;
    bool staleWrap;
  };
  const std::vector<Setup> setups = {
      {10, 4, GlyphSet::Utf8, false},   {80, 25, GlyphSet::Utf8, true},
      {80, 25, GlyphSet::Ascii, false}, {1, 1, GlyphSet::Utf8, true},
      {3, 2, GlyphSet::Ascii, true},    {40, 25, GlyphSet::Utf8, false}};
  std::mt19937 random(7);
  for (const Setup& setup : setups) {
    for (int run = 0; run < 24; ++run) {
      // Every other run on a terminal without background-colour erase.
      const EraseColour erase = run % 2 == 0 ? EraseColour::Current : EraseColour::Default;
      SCOPED_TRACE(std::to_string(setup.width) + "x" + std::to_string(setup.height) + " run " +
                   std::to_string(run) + ", " + NameOf(erase));
      Rig rig(setup.width, setup.height, setup.glyphs, setup.staleWrap, erase);
      ConsoleScreen screen = MakeScreen(setup.width, setup.height);
      for (int frame = 0; frame < 40; ++frame) {
        const int operations = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < operations; ++i) {
          switch (random() % 9) {
            case 0:
            case 1: {
              // Text of any codes, mostly printable, sometimes longer than a row.
              Text text(random() % (2 * setup.width + 3), ' ');
              for (char& code : text) {
                code = static_cast<char>(random() % 3 == 0 ? random() % 256 : 32 + random() % 95);
              }
              PlaceText(screen, text);
              break;
            }
            case 2: {
              const int lines =
                  random() % 5 == 0 ? static_cast<int>(random() % (2 * setup.height + 2)) : 1;
              for (int line = 0; line < lines; ++line) EndLine(screen);
              break;
            }
            case 3: {
              // Up to the bottom-right cell.
              const int room = 1 + static_cast<int>(random() % setup.width);
              screen.wrapPending = false;
              screen.cursorRow = setup.height;
              screen.cursorColumn = setup.width - room + 1;
              PlaceText(screen, Text(static_cast<std::size_t>(room),
                                     static_cast<char>('a' + random() % 26)));
              break;
            }
            case 4:
              if (random() % 3 == 0) ClearScreen(screen);
              break;
            case 5:
              screen.cursorVisible = !screen.cursorVisible;
              break;
            case 6:
              MoveCursorBack(screen);
              PlaceText(screen, " ");
              MoveCursorBack(screen);
              break;
            case 7:
              FitLine(screen, random() % (setup.width + 1));
              PlaceText(screen, "12345");
              break;
            case 8:
              if (random() % 4 == 0) {
                rig.terminal.Feed(LeaveSequence());
                rig.terminal.Feed("\x1b[0;35;42m\x1b[Hshell\x1b[2Kdrew\x1b[2;3Hhere\x1b[?7h");
                rig.renderer.Invalidate();
                rig.terminal.Feed(EnterSequence());
              }
              break;
          }
        }
        rig.Show(screen);
        if (HasFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace brindlex::testing
