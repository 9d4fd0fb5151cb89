#include "keys/browser_key_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/doubles/decoded_bytes.h"

namespace brindlex {
namespace {

// A keydown as a browser reports it; modifiers as the letters S, C, A, M in `modifiers`.
BrowserKeyDown KeyDown(std::uint16_t keyCode, std::u16string_view key,
                       std::string_view modifiers = "") {
  return BrowserKeyDown{.keyCode = keyCode,
                        .key = key,
                        .shift = modifiers.find('S') != std::string_view::npos,
                        .ctrl = modifiers.find('C') != std::string_view::npos,
                        .alt = modifiers.find('A') != std::string_view::npos,
                        .meta = modifiers.find('M') != std::string_view::npos};
}

struct KeyDownCase {
  const char* name;
  BrowserKeyDown event;
  std::string bytes;  // what an xterm in a UTF-8 locale sends for the same key
};

void PrintTo(const KeyDownCase& key, std::ostream* out) {
  *out << key.name;
}

class BrowserKeyAsTheTerminalTest : public ::testing::TestWithParam<KeyDownCase> {};

// A key pressed in the page gives the code that the same key gives through a terminal.
TEST_P(BrowserKeyAsTheTerminalTest, KeyDownAndBytesGiveOneKey) {
  const KeyDownCase& key = GetParam();
  const std::vector<KeyEvent> terminal = DecodedBytes(key.bytes);
  ASSERT_EQ(terminal.size(), 1u) << "the terminal decoder does not read one key";
  const std::optional<WindowsKeyRecord> record = KeyRecordOfKeyDown(key.event);
  ASSERT_TRUE(record.has_value()) << "left to the browser";
  const std::optional<KeyEvent> page = TranslateKeyRecord(*record);
  ASSERT_TRUE(page.has_value()) << "the record reads as nothing";
  EXPECT_EQ(page->kind, terminal[0].kind);
  EXPECT_EQ(+page->key.character, +terminal[0].key.character);
  EXPECT_EQ(+page->key.scan, +terminal[0].key.scan);
}

// keyCode is the virtual key the browser reports (puppeteer's US layout and real keyboards).
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeyAsTheTerminalTest,
    ::testing::Values(
        KeyDownCase{"Letter", KeyDown(65, u"a"), "a"},
        KeyDownCase{"ShiftedLetter", KeyDown(89, u"Y", "S"), "Y"},
        KeyDownCase{"ShiftedDigit", KeyDown(49, u"!", "S"), "!"},
        KeyDownCase{"Digit", KeyDown(48, u"0"), "0"}, KeyDownCase{"Space", KeyDown(32, u" "), " "},
        KeyDownCase{"Enter", KeyDown(13, u"Enter"), "\r"},
        KeyDownCase{"Backspace", KeyDown(8, u"Backspace"), "\x7f"},
        KeyDownCase{"Tab", KeyDown(9, u"Tab"), "\t"},
        KeyDownCase{"ShiftTab", KeyDown(9, u"Tab", "S"), "\x1b[Z"},
        KeyDownCase{"Escape", KeyDown(27, u"Escape"), "\x1b"},
        KeyDownCase{"Left", KeyDown(37, u"ArrowLeft"), "\x1b[D"},
        KeyDownCase{"Home", KeyDown(36, u"Home"), "\x1b[H"},
        KeyDownCase{"Insert", KeyDown(45, u"Insert"), "\x1b[2~"},
        KeyDownCase{"F1", KeyDown(112, u"F1"), "\x1bOP"},
        KeyDownCase{"CtrlF5", KeyDown(116, u"F5", "C"), "\x1b[15;5~"},
        // Ctrl+C is an ordinary key, as on a terminal; Ctrl+\ is the break.
        KeyDownCase{"CtrlC", KeyDown(67, u"c", "C"), "\x03"},
        KeyDownCase{"CtrlBackslashIsTheBreak", KeyDown(220, u"\\", "C"), "\x1c"},
        // Ctrl+Break: "Cancel" with virtual key 3 on Windows, Ctrl with Pause (19) elsewhere.
        KeyDownCase{"CtrlBreakAsWindows", KeyDown(3, u"Cancel", "C"), "\x1c"},
        KeyDownCase{"CtrlPause", KeyDown(19, u"Pause", "C"), "\x1c"},
        KeyDownCase{"CtrlPauseAsWebKitGtk", KeyDown(0, u"Pause", "C"), "\x1c"},
        KeyDownCase{"AltLetter", KeyDown(88, u"x", "A"), "\x1bx"},
        KeyDownCase{"AltDigit", KeyDown(49, u"1", "A"),
                    "\x1b"
                    "1"},
        // Beyond ASCII: the code page 437 code, or a key without a character.
        KeyDownCase{"AccentedLetterOfAFrenchLayout", KeyDown(50, u"é"), "\xc3\xa9"},
        KeyDownCase{"CharacterBeyondTheFirst64K", KeyDown(0, u"\U0001F600"), "\xf0\x9f\x98\x80"},
        // AltGr: Ctrl+Alt with the character on Windows, no modifier at all on Linux.
        KeyDownCase{"AltGrAtAsWindows", KeyDown(81, u"@", "CA"), "@"},
        KeyDownCase{"AltGrAtAsLinux", KeyDown(81, u"@"), "@"},
        KeyDownCase{"AltGrEuroAsWindows", KeyDown(69, u"€", "CA"), "\xe2\x82\xac"},
        KeyDownCase{"AltGrEuroAsLinux", KeyDown(69, u"€"), "\xe2\x82\xac"}),
    [](const ::testing::TestParamInfo<KeyDownCase>& info) { return std::string(info.param.name); });

// Keydowns that are not the program's: left to the browser, or a record that reads as nothing.
TEST(BrowserKeyRecords, KeysThatAreNotTheProgramsGiveNoKey) {
  struct Case {
    const char* name;
    BrowserKeyDown event;
    bool leftToTheBrowser;
  };
  const Case cases[] = {
      {"CommandC", KeyDown(67, u"c", "M"), true},
      {"WindowsKeyWithALetter", KeyDown(82, u"r", "M"), true},
      {"Composing", KeyDown(229, u"Process"), true},
      {"ComposingUnidentified", KeyDown(229, u"Unidentified"), true},
      {"DeadKey", KeyDown(222, u"Dead"), true},
      {"ShiftAlone", KeyDown(16, u"Shift", "S"), false},
      {"ControlAlone", KeyDown(17, u"Control", "C"), false},
      {"AltGraphAlone", KeyDown(225, u"AltGraph"), false},
      {"PauseWithoutCtrl", KeyDown(19, u"Pause"), false},
      {"PauseWithoutCtrlAsWebKitGtk", KeyDown(0, u"Pause"), false},
      {"CapsLock", KeyDown(20, u"CapsLock"), false},
  };
  for (const Case& c : cases) {
    const std::optional<WindowsKeyRecord> record = KeyRecordOfKeyDown(c.event);
    EXPECT_EQ(!record.has_value(), c.leftToTheBrowser) << c.name;
    if (record) {
      EXPECT_FALSE(TranslateKeyRecord(*record).has_value()) << c.name;
    }
  }
}

// Text without a keydown, one UTF-16 unit at a time, reads as the same keys as typed text.
TEST(BrowserKeyRecords, TextReadsAsTheTerminalsCharacters) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {u"7", "7"},
      {u"e", "e"},
      {u"é", "\xc3\xa9"},
      {u"€", "\xe2\x82\xac"},
      {u"\U0001F600", "\xf0\x9f\x98\x80"},
      {u"1é€2",
       "1\xc3\xa9\xe2\x82\xac"
       "2"},
  };
  for (const Case& c : cases) {
    std::vector<KeyEvent> page;
    for (const char16_t unit : c.text) {
      if (const std::optional<KeyEvent> key = TranslateKeyRecord(KeyRecordOfText(unit))) {
        page.push_back(*key);
      }
    }
    EXPECT_EQ(page, DecodedBytes(c.bytes)) << c.bytes;
  }
}

}  // namespace
}  // namespace brindlex
