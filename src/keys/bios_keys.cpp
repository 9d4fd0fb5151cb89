#include "keys/bios_keys.h"

#include <array>
#include <string_view>

#include "text/cp437.h"

namespace brindlex {
namespace {

// The scan codes of a special key in the four BIOS columns; 0 where the BIOS has none.
struct SpecialScans {
  std::uint8_t plain;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

// In SpecialKey order. The grey keys keep their plain code under Shift: the BIOS only sets the
// shift flag for them.
constexpr std::array<SpecialScans, 23> SpecialTable = {{
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
    {71, 71, 119, 151},  // Home
    {72, 72, 141, 152},  // Up
    {73, 73, 132, 153},  // PgUp
    {75, 75, 115, 155},  // Left
    {77, 77, 116, 157},  // Right
    {79, 79, 117, 159},  // End
    {80, 80, 145, 160},  // Down
    {81, 81, 118, 161},  // PgDn
    {82, 82, 146, 162},  // Ins
    {83, 83, 147, 163},  // Del
    {76, 76, 143, 0},    // keypad 5: Alt with a keypad key composes a code, it gives no key
}};

// Scan codes of the printable ASCII characters 32..126 on a US keyboard; shifted symbols share
// their base key's code.
constexpr std::array<std::uint8_t, 95> PrintableScans = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  //  !"#$%&'()*+,-./
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10,                          // 0..9
    39, 39, 51, 13, 52, 53, 3,                                       // :;<=>?@
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,              // A..M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,              // N..Z
    26, 43, 27, 7,  12, 41,                                          // [\]^_`
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,              // a..m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,              // n..z
    26, 43, 27, 41,                                                  // {|}~
};

constexpr std::uint8_t BackspaceScan = 14;
constexpr std::uint8_t TabScan = 15;
constexpr std::uint8_t EnterScan = 28;
constexpr std::uint8_t EscScan = 1;
constexpr std::uint8_t SpaceScan = 57;
constexpr std::uint8_t BreakByte = 28;

// Shift on a US keyboard: the symbol above a digit or punctuation key, a capital letter.
char32_t ShiftedUs(char32_t code) {
  constexpr std::string_view Bases = "1234567890-=[]\\;',./`";
  constexpr std::string_view Shifted = "!@#$%^&*()_+{}|:\"<>?~";
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  const std::size_t at = Bases.find(static_cast<char>(code));
  return at == std::string_view::npos ? code : static_cast<char32_t>(Shifted[at]);
}

// Ctrl with an ASCII key, by the BIOS Ctrl column; Shift under Ctrl does not count.
std::optional<KeyEvent> CtrlEvent(char32_t code) {
  const auto key = [](std::uint8_t character, std::uint8_t scan) {
    return KeyEvent{KeyEvent::Kind::Key, KeyCode{character, scan}};
  };
  if (code >= 'a' && code <= 'z') code = code - 'a' + 'A';
  if (code >= 'A' && code <= 'Z') {
    return key(static_cast<std::uint8_t>(code - 'A' + 1), PrintableScans[code - 32]);
  }
  switch (code) {
    case '\\':
    case '|':
      return KeyEvent{KeyEvent::Kind::Break, {}};
    case '2':
    case '@':
      return key(0, 3);
    case '6':
    case '^':
      return key(30, 7);
    case '-':
    case '_':
      return key(31, 12);
    case '[':
    case '{':
      return key(27, 26);
    case ']':
    case '}':
      return key(29, 27);
    case ' ':
      return key(32, SpaceScan);
    case 13:
      return key(10, EnterScan);
    case 8:
    case 127:
      return key(127, BackspaceScan);
    case 9:
      return key(0, 148);
    case 27:
      return key(27, EscScan);
    default:
      return std::nullopt;  // Ctrl with a digit or other symbol gives no key on a PC
  }
}

}  // namespace

std::optional<Modifiers> ModifiersOfParameter(int parameter) {
  if (parameter < 1 || parameter > 255) return std::nullopt;
  const int bits = parameter - 1;
  return Modifiers{.shift = (bits & 1) != 0, .alt = (bits & (2 | 8)) != 0, .ctrl = (bits & 4) != 0};
}

std::optional<KeyCode> SpecialKeyCode(SpecialKey key, Modifiers modifiers) {
  const SpecialScans& scans = SpecialTable[static_cast<std::size_t>(key)];
  std::uint8_t scan = scans.plain;
  if (modifiers.alt) {
    scan = scans.alt;
  } else if (modifiers.ctrl) {
    scan = scans.ctrl;
  } else if (modifiers.shift) {
    scan = scans.shift;
  }
  if (scan == 0) return std::nullopt;
  return KeyCode{0, scan};
}

std::optional<KeyCode> AsciiKeyCode(std::uint8_t byte) {
  switch (byte) {
    case 0:
      return KeyCode{0, 3};  // Ctrl+Space, Ctrl+@ and Ctrl+2 all send NUL
    case 8:
    case 127:
      return KeyCode{BackspaceCharacter, BackspaceScan};
    case 9:
      return KeyCode{9, TabScan};
    case 10:
      return KeyCode{10, EnterScan};  // Ctrl+Enter rather than Ctrl+J
    case 13:
      return KeyCode{EnterCharacter, EnterScan};
    case 27:
      return KeyCode{EscCharacter, EscScan};
    case BreakByte:
      return std::nullopt;
    case 29:
      return KeyCode{29, 27};
    case 30:
      return KeyCode{30, 7};
    case 31:
      return KeyCode{31, 12};
    default:
      break;
  }
  if (byte >= 1 && byte <= 26) return KeyCode{byte, PrintableScans['A' + byte - 1 - 32]};
  if (byte >= 32 && byte <= 126) return KeyCode{byte, PrintableScans[byte - 32]};
  return std::nullopt;
}

KeyCode AltKeyCode(KeyCode plain) {
  const std::uint8_t scan = plain.scan;
  if (scan == 0) return plain;
  // The digit row, '-' and '=' (scans 2..13) have codes of their own under Alt: 120..131.
  if (scan >= 2 && scan <= 13) return KeyCode{0, static_cast<std::uint8_t>(scan + 118)};
  if (scan == TabScan) return KeyCode{0, 165};
  if (scan == SpaceScan) return KeyCode{32, SpaceScan};
  return KeyCode{0, scan};
}

std::optional<KeyEvent> ModifiedCharacterEvent(char32_t code, Modifiers modifiers) {
  if (code == 0) return std::nullopt;
  if (code >= 128) {
    if (modifiers.alt || modifiers.ctrl) return std::nullopt;
    if (code < 0xA0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    const std::optional<std::uint8_t> cp437 = Cp437CodeOf(code);
    return KeyEvent{KeyEvent::Kind::Key, cp437 ? KeyCode{*cp437, 0} : ForeignCharacterKey};
  }
  if (modifiers.alt) {
    const std::optional<KeyCode> plain = AsciiKeyCode(static_cast<std::uint8_t>(code));
    if (!plain) return std::nullopt;
    return KeyEvent{KeyEvent::Kind::Key, AltKeyCode(*plain)};
  }
  if (modifiers.ctrl) return CtrlEvent(code);
  if (modifiers.shift) {
    if (code == 9) return KeyEvent{KeyEvent::Kind::Key, KeyCode{0, TabScan}};
    code = ShiftedUs(code);
  }
  const std::optional<KeyCode> key = AsciiKeyCode(static_cast<std::uint8_t>(code));
  if (!key) return std::nullopt;
  return KeyEvent{KeyEvent::Kind::Key, *key};
}

std::optional<KeyCode> KeypadKeyCode(std::uint8_t final) {
  // Digits 0..9 are SS3 p..y; their keys are Ins, End, Down, PgDn, Left, 5, Right, Home, Up, PgUp.
  constexpr std::array<std::uint8_t, 10> DigitScans = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  if (final >= 'p' && final <= 'y') {
    return KeyCode{static_cast<std::uint8_t>('0' + final - 'p'), DigitScans[final - 'p']};
  }
  switch (final) {
    case 'j':
      return KeyCode{'*', 55};
    case 'k':
      return KeyCode{'+', 78};
    case 'l':
      return KeyCode{',', 51};
    case 'm':
      return KeyCode{'-', 74};
    case 'n':
      return KeyCode{'.', 83};
    case 'o':
      return KeyCode{'/', 53};
    case 'M':
      return KeyCode{EnterCharacter, EnterScan};
    case 'X':
      return KeyCode{'=', 13};
    default:
      return std::nullopt;
  }
}

}  // namespace brindlex
