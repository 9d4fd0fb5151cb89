/*
 * Checks how a console key record becomes a key event, mostly by holding it against a second
 * reading of the same key. Two of the three tests feed TranslateKeyRecord a record and
 * DecodedBytes the byte sequence a terminal would send, then require the two results to agree, so
 * the terminal decoder serves as the expected value there. The third compares the translation with
 * events written out by hand, for records that have no byte sequence to set against them. The
 * cases share no state: each translates a single record, so their order does not matter.
 */
#include "keys/windows_key_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/doubles/decoded_bytes.h"

namespace brindlex {
namespace {

using namespace windows_keys;

// The tables use the left Ctrl and Alt flags for the plain modifiers; that the right-hand flags
// count the same is checked by RecordCase rows of their own.
constexpr std::uint32_t Shift = ShiftPressed;
constexpr std::uint32_t Ctrl = LeftCtrlPressed;
constexpr std::uint32_t Alt = LeftAltPressed;

// Builds a key-down record. A character of 0 stands for a key that types nothing, and a virtual
// key of 0 for a character that arrives without one; the key-up cases spell the record out
// instead.
WindowsKeyRecord Down(std::uint16_t virtualKey, char16_t character, std::uint32_t state = 0) {
  return WindowsKeyRecord{
      .keyDown = true, .virtualKey = virtualKey, .character = character, .controlKeyState = state};
}

// One key in both forms. The name becomes part of the generated test's name, so it must be unique
// in the table and made of letters and digits. The bytes come from string literals, whose
// conversion to std::string stops at the first zero byte, so a sequence containing code 0 would be
// cut short.
struct SameKeyCase {
  const char* name;
  WindowsKeyRecord record;
  std::string bytes;  // what an xterm sends for the same key
};

// GoogleTest finds this overload through the argument's namespace and prints the name for the
// parameter, instead of a dump of the struct's bytes.
void PrintTo(const SameKeyCase& key, std::ostream* out) {
  *out << key.name;
}

class SameKeyAsTheTerminalTest : public ::testing::TestWithParam<SameKeyCase> {};

// A key pressed at the console gives the code that the same key gives through a terminal, as
// the terminal decoder reads its bytes: one program, the same keys, on both systems.
TEST_P(SameKeyAsTheTerminalTest, RecordAndBytesGiveOneKey) {
  const SameKeyCase& key = GetParam();
  const std::vector<KeyEvent> terminal = DecodedBytes(key.bytes);
  // Has to stop the test on failure, because the comparisons below index terminal[0]. It also
  // catches a table row whose bytes decode to several keys.
  ASSERT_EQ(terminal.size(), 1u) << "the terminal decoder does not read one key";
  const std::optional<KeyEvent> console = TranslateKeyRecord(key.record);
  // Each row of this table is a key that must come through, so an empty result fails here, before
  // the optional is dereferenced.
  ASSERT_TRUE(console.has_value());
  EXPECT_EQ(console->kind, terminal[0].kind);
  // The unary plus promotes the value to int, so a failure shows plain numbers and not a control
  // character.
  EXPECT_EQ(+console->key.character, +terminal[0].key.character);
  EXPECT_EQ(+console->key.scan, +terminal[0].key.scan);
}

// F-keys are given as offsets from VkF1, so VkF1 + 3 is F4. The AltDigit bytes are two adjacent
// literals because a \x escape takes in all the hex digits that follow: written as one literal,
// the digit 1 would become part of the escape. "\x1bx" needs no split, since x is no hex digit.
INSTANTIATE_TEST_SUITE_P(
    Keys, SameKeyAsTheTerminalTest,
    ::testing::Values(SameKeyCase{"Letter", Down('A', u'a'), "a"},
                      SameKeyCase{"ShiftedLetter", Down('Y', u'Y', Shift), "Y"},
                      SameKeyCase{"ShiftedDigit", Down('1', u'!', Shift), "!"},
                      SameKeyCase{"Space", Down(0x20, u' '), " "},
                      SameKeyCase{"Enter", Down(VkReturn, u'\r'), "\r"},
                      SameKeyCase{"Backspace", Down(VkBack, u'\b'), "\x7f"},
                      SameKeyCase{"Tab", Down(VkTab, u'\t'), "\t"},
                      SameKeyCase{"ShiftTab", Down(VkTab, u'\t', Shift), "\x1b[Z"},
                      // wine gives Esc no character, Windows gives it 27: the virtual key decides.
                      SameKeyCase{"EscAsWine", Down(VkEscape, 0), "\x1b"},
                      SameKeyCase{"EscAsWindows", Down(VkEscape, 27), "\x1b"},
                      SameKeyCase{"CtrlA", Down('A', 1, Ctrl), "\x01"},
                      SameKeyCase{"CtrlC", Down('C', 3, Ctrl), "\x03"},
                      SameKeyCase{"CtrlBackslashIsTheBreak", Down(0xDC, 0x1C, Ctrl), "\x1c"},
                      SameKeyCase{"CtrlCloseBracket", Down(0xDD, 0x1D, Ctrl), "\x1d"},
                      SameKeyCase{"CtrlCaret", Down(0xDE, 0x1E, Ctrl | Shift), "\x1e"},
                      SameKeyCase{"CtrlUnderscore", Down(0xBD, 0x1F, Ctrl | Shift), "\x1f"},
                      SameKeyCase{"AltLetterAsWine", Down('X', u'X', Alt), "\x1bx"},
                      SameKeyCase{"AltLetterAsWindows", Down('X', u'x', Alt), "\x1bx"},
                      SameKeyCase{"AltDigit", Down('1', u'1', Alt),
                                  "\x1b"
                                  "1"},
                      SameKeyCase{"Up", Down(VkUp, 0), "\x1b[A"},
                      SameKeyCase{"Left", Down(VkLeft, 0), "\x1b[D"},
                      SameKeyCase{"CtrlLeft", Down(VkLeft, 0, Ctrl), "\x1b[1;5D"},
                      SameKeyCase{"AltRight", Down(VkRight, 0, Alt), "\x1b[1;3C"},
                      SameKeyCase{"Home", Down(VkHome, 0), "\x1b[H"},
                      SameKeyCase{"CtrlEnd", Down(VkEnd, 0, Ctrl), "\x1b[1;5F"},
                      SameKeyCase{"Insert", Down(VkInsert, 0), "\x1b[2~"},
                      SameKeyCase{"Delete", Down(VkDelete, 0), "\x1b[3~"},
                      SameKeyCase{"PageUp", Down(VkPrior, 0), "\x1b[5~"},
                      SameKeyCase{"CtrlPageDown", Down(VkNext, 0, Ctrl), "\x1b[6;5~"},
                      SameKeyCase{"F1", Down(VkF1, 0), "\x1bOP"},
                      SameKeyCase{"ShiftF1", Down(VkF1, 0, Shift), "\x1b[1;2P"},
                      SameKeyCase{"AltF4", Down(VkF1 + 3, 0, Alt), "\x1b[1;3S"},
                      SameKeyCase{"F2", Down(VkF1 + 1, 0), "\x1bOQ"},
                      SameKeyCase{"F3", Down(VkF1 + 2, 0), "\x1bOR"},
                      SameKeyCase{"F4", Down(VkF1 + 3, 0), "\x1bOS"},
                      SameKeyCase{"F5", Down(VkF1 + 4, 0), "\x1b[15~"},
                      SameKeyCase{"F6", Down(VkF1 + 5, 0), "\x1b[17~"},
                      SameKeyCase{"F7", Down(VkF1 + 6, 0), "\x1b[18~"},
                      SameKeyCase{"F8", Down(VkF1 + 7, 0), "\x1b[19~"},
                      SameKeyCase{"F9", Down(VkF1 + 8, 0), "\x1b[20~"},
                      SameKeyCase{"F10", Down(VkF1 + 9, 0), "\x1b[21~"},
                      SameKeyCase{"F11", Down(VkF1 + 10, 0), "\x1b[23~"},
                      SameKeyCase{"F12", Down(VkF12, 0), "\x1b[24~"},
                      SameKeyCase{"Down", Down(VkDown, 0), "\x1b[B"},
                      SameKeyCase{"Right", Down(VkRight, 0), "\x1b[C"},
                      SameKeyCase{"End", Down(VkEnd, 0), "\x1b[F"},
                      SameKeyCase{"PageDown", Down(VkNext, 0), "\x1b[6~"},
                      SameKeyCase{"KeypadFive", Down(VkClear, 0), "\x1b[E"},
                      SameKeyCase{"CtrlF12", Down(VkF12, 0, Ctrl), "\x1b[24;5~"},
                      // Beyond ASCII: wine gives no virtual key, only the character.
                      SameKeyCase{"EAcute", Down(0, u'\u00e9'), "\xc3\xa9"},
                      SameKeyCase{"BoxDrawing", Down(0, u'\u2592'), "\xe2\x96\x92"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every key without a character, with each modifier, against the terminal decoder's reading of
// xterm's sequence for it ("CSI 1;m letter", "CSI n;m ~"): the whole table, not a sample.
TEST(SpecialKeysTest, EveryKeyWithEachModifierAsTheTerminal) {
  // The parts of a sequence around the modifier: the number before the semicolon and the closing
  // character.
  struct Key {
    std::uint16_t virtualKey;
    const char* prefix;
    const char* final;
  };
  // The numbers are listed, not computed, because they skip: F5 is 15 but F6 is 17, and F10 is 21
  // but F11 is 23. With 23 keys and four modifier states the loops check 92 pairs.
  const Key keys[] = {
      {VkF1, "1", "P"},      {VkF1 + 1, "1", "Q"},  {VkF1 + 2, "1", "R"},   {VkF1 + 3, "1", "S"},
      {VkF1 + 4, "15", "~"}, {VkF1 + 5, "17", "~"}, {VkF1 + 6, "18", "~"},  {VkF1 + 7, "19", "~"},
      {VkF1 + 8, "20", "~"}, {VkF1 + 9, "21", "~"}, {VkF1 + 10, "23", "~"}, {VkF12, "24", "~"},
      {VkHome, "1", "H"},    {VkUp, "1", "A"},      {VkPrior, "5", "~"},    {VkLeft, "1", "D"},
      {VkRight, "1", "C"},   {VkEnd, "1", "F"},     {VkDown, "1", "B"},     {VkNext, "6", "~"},
      {VkInsert, "2", "~"},  {VkDelete, "3", "~"},  {VkClear, "1", "E"},
  };
  // xterm's parameter is 1 plus a bit for each modifier: Shift 1, Alt 2, Ctrl 4. Ctrl alone is
  // therefore "5", and no modifier is an explicit "1".
  const std::pair<std::uint32_t, const char*> modifiers[] = {
      {0, "1"}, {Shift, "2"}, {Alt, "3"}, {Ctrl, "5"}};
  for (const Key& key : keys) {
    for (const auto& [state, parameter] : modifiers) {
      // For F5 with Ctrl this gives ESC, then "[15;5~".
      const std::string bytes = std::string("\x1b[") + key.prefix + ";" + parameter + key.final;
      // Leaves out the leading ESC, so that a failure message does not send a live control
      // sequence to the screen it is read on.
      SCOPED_TRACE(bytes.substr(1));
      const std::vector<KeyEvent> terminal = DecodedBytes(bytes);
      const std::optional<KeyEvent> console = TranslateKeyRecord(Down(key.virtualKey, 0, state));
      // No event from the decoder means that the combination has no key code; the console must
      // then report none either, rather than fall back to the unmodified key.
      if (terminal.empty()) {
        EXPECT_EQ(console, std::nullopt);
      } else {
        ASSERT_EQ(terminal.size(), 1u);
        // Compares the whole event at once. An empty optional is unequal to any value, so a
        // missing key fails here without a separate check.
        EXPECT_EQ(console, terminal[0]);
      }
    }
  }
}

// A record with its event written out by hand; an expected nullopt says that the record must yield
// no key at all.
struct RecordCase {
  const char* name;
  WindowsKeyRecord record;
  std::optional<KeyEvent> expected;
};

void PrintTo(const RecordCase& key, std::ostream* out) {
  *out << key.name;
}

// A fixture takes one parameter type, so these cases need their own beside
// SameKeyAsTheTerminalTest.
class RecordTest : public ::testing::TestWithParam<RecordCase> {};

// Records that only the console has: releases, modifiers on their own, Ctrl+Break, AltGr,
// characters without a code page 437 glyph, surrogate pairs, the keypad.
TEST_P(RecordTest, Translates) {
  const RecordCase& key = GetParam();
  // Comparing the optionals covers both outcomes: a key where none is due fails just as a wrong or
  // missing one does.
  EXPECT_EQ(TranslateKeyRecord(key.record), key.expected);
}

// KeyPress takes the character, then the scan code. With a character of 0 the scan code tells the
// keys apart: Shift+F1 is 84, so Shift+F10 is 84 + 9 = 93. Where a character was typed, the scan
// code goes with the character and not with the virtual key: AltGr+Q typing @ expects 3, the code
// of the 2 key. A surrogate pair arrives as two records but must count as one key, so the high
// half gives the event and the low half nothing. ComposedWithAlt is the one release here that
// yields a key.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordTest,
    ::testing::Values(
        RecordCase{"KeyUp",
                   WindowsKeyRecord{.keyDown = false, .virtualKey = 'A', .character = u'a'},
                   std::nullopt},
        RecordCase{"ShiftAlone", Down(VkShift, 0, Shift), std::nullopt},
        RecordCase{"CtrlAlone", Down(VkControl, 0, Ctrl), std::nullopt},
        RecordCase{"AltAlone", Down(VkMenu, 0, Alt), std::nullopt},
        RecordCase{"LeftShiftAlone", Down(VkLShift, 0, Shift), std::nullopt},
        RecordCase{"CapsLock", Down(VkCapital, 0, CapsLockOn), std::nullopt},
        RecordCase{"WindowsKey", Down(VkLWin, 0), std::nullopt},
        RecordCase{"F13HasNoCode", Down(VkF12 + 1, 0), std::nullopt},
        RecordCase{"CtrlBreak", Down(VkCancel, 0, Ctrl), BreakEvent},
        RecordCase{"CtrlTwo", Down('2', 0, Ctrl), KeyPress(0, 3)},
        RecordCase{"CtrlDigitHasNoCode", Down('5', 0, Ctrl), std::nullopt},
        RecordCase{"CtrlOpenBracketIsNotEsc", Down(0xDB, 0x1B, Ctrl), KeyPress(27, 26)},
        RecordCase{"CtrlEnter", Down(VkReturn, u'\n', Ctrl), KeyPress(10, 28)},
        RecordCase{"ShiftF10", Down(VkF1 + 9, 0, Shift), KeyPress(0, 93)},
        RecordCase{"RightCtrlCounts", Down(VkUp, 0, RightCtrlPressed), KeyPress(0, 141)},
        RecordCase{"RightAltCounts", Down(VkF12, 0, RightAltPressed), KeyPress(0, 140)},
        RecordCase{"AltWinsOverCtrlAndShift", Down(VkHome, 0, Alt | Ctrl | Shift),
                   KeyPress(0, 151)},
        RecordCase{"KeypadFiveWithoutNumLock", Down(VkClear, 0), KeyPress(0, 76)},
        RecordCase{"EnhancedFlagChangesNothing", Down(VkDelete, 0, EnhancedKey), KeyPress(0, 83)},
        RecordCase{"KeypadDigitWithNumLock", Down(0x67, u'7', NumLockOn), KeyPress('7', 8)},
        RecordCase{"KeypadSixWithNumLock", Down(0x66, u'6', NumLockOn), KeyPress('6', 7)},
        RecordCase{"KeypadZeroWithNumLock", Down(0x60, u'0', NumLockOn), KeyPress('0', 11)},
        RecordCase{"CtrlAltDigitWithoutCharacterIsAltDigit", Down('0', 0, Ctrl | Alt),
                   KeyPress(0, 0x81)},
        RecordCase{"CtrlAltLetterWithoutCharacterIsAltLetter", Down('A', 0, Ctrl | Alt),
                   KeyPress(0, 30)},
        RecordCase{"AltNineWithoutCharacter", Down('9', 0, Alt), KeyPress(0, 128)},
        RecordCase{"CtrlAltZWithoutCharacter", Down('Z', 0, Ctrl | Alt), KeyPress(0, 44)},
        // AltGr is Ctrl+Alt to the console; the character it types is what counts.
        RecordCase{"AltGrAt", Down('Q', u'@', RightAltPressed | LeftCtrlPressed), KeyPress('@', 3)},
        RecordCase{"AltGrEuroHasNoGlyph", Down('E', u'\u20ac', RightAltPressed | LeftCtrlPressed),
                   KeyPress(0, 0)},
        RecordCase{"NoGlyphIsAKeyWithoutCharacter", Down(0, u'\u20ac'), KeyPress(0, 0)},
        RecordCase{"HighSurrogateStandsForTheCharacter", Down(0, u'\xd83d'), KeyPress(0, 0)},
        RecordCase{"LowSurrogateIsPassedOver", Down(0, u'\xde00'), std::nullopt},
        RecordCase{"AltWithCharacterBeyondAscii", Down(0, u'\u00e9', Alt), KeyPress(0x82, 0)},
        // Alt and keypad digits compose a character, delivered with the release of Alt.
        RecordCase{"ComposedWithAlt",
                   WindowsKeyRecord{.keyDown = false, .virtualKey = VkMenu, .character = u'\u00e9'},
                   KeyPress(0x82, 0)},
        RecordCase{"KeypadDigitWhileComposing", Down(0x61, 0, Alt), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindlex
