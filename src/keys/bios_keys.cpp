#include "keys/bios_keys.h"

#include <array>

#include "text/cp437.h"

namespace brindlex {
namespace {

// Where the BIOS has no code for a key with a modifier.
constexpr std::uint8_t NoScan = 0;

// The scan codes of a special key in the four BIOS columns; NoScan where the BIOS has none.
struct SpecialScans {
  std::uint8_t plain;
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

// In SpecialKey order. The grey keys keep their plain code under Shift: the BIOS only sets the
// shift flag for them.
constexpr std::array<SpecialScans, 23> SpecialTable = {{
    {scan::F1, scan::ShiftF1, scan::CtrlF1, scan::AltF1},
    {scan::F2, scan::ShiftF2, scan::CtrlF2, scan::AltF2},
    {scan::F3, scan::ShiftF3, scan::CtrlF3, scan::AltF3},
    {scan::F4, scan::ShiftF4, scan::CtrlF4, scan::AltF4},
    {scan::F5, scan::ShiftF5, scan::CtrlF5, scan::AltF5},
    {scan::F6, scan::ShiftF6, scan::CtrlF6, scan::AltF6},
    {scan::F7, scan::ShiftF7, scan::CtrlF7, scan::AltF7},
    {scan::F8, scan::ShiftF8, scan::CtrlF8, scan::AltF8},
    {scan::F9, scan::ShiftF9, scan::CtrlF9, scan::AltF9},
    {scan::F10, scan::ShiftF10, scan::CtrlF10, scan::AltF10},
    {scan::F11, scan::ShiftF11, scan::CtrlF11, scan::AltF11},
    {scan::F12, scan::ShiftF12, scan::CtrlF12, scan::AltF12},
    {scan::Home, scan::Home, scan::CtrlHome, scan::AltHome},
    {scan::Up, scan::Up, scan::CtrlUp, scan::AltUp},
    {scan::PgUp, scan::PgUp, scan::CtrlPgUp, scan::AltPgUp},
    {scan::Left, scan::Left, scan::CtrlLeft, scan::AltLeft},
    {scan::Right, scan::Right, scan::CtrlRight, scan::AltRight},
    {scan::End, scan::End, scan::CtrlEnd, scan::AltEnd},
    {scan::Down, scan::Down, scan::CtrlDown, scan::AltDown},
    {scan::PgDn, scan::PgDn, scan::CtrlPgDn, scan::AltPgDn},
    {scan::Ins, scan::Ins, scan::CtrlIns, scan::AltIns},
    {scan::Del, scan::Del, scan::CtrlDel, scan::AltDel},
    // Keypad 5: Alt with a keypad key composes a code, it gives no key.
    {scan::Keypad5, scan::Keypad5, scan::CtrlKeypad5, NoScan},
}};

// The keys of the US layout that type a printable character: the character alone, with Shift,
// and the key's scan code.
struct UsKey {
  char plain;
  char shifted;
  std::uint8_t scan;
};

constexpr UsKey UsKeys[] = {
    {'`', '~', scan::Backquote},
    {'1', '!', scan::Digit1},
    {'2', '@', scan::Digit2},
    {'3', '#', scan::Digit3},
    {'4', '$', scan::Digit4},
    {'5', '%', scan::Digit5},
    {'6', '^', scan::Digit6},
    {'7', '&', scan::Digit7},
    {'8', '*', scan::Digit8},
    {'9', '(', scan::Digit9},
    {'0', ')', scan::Digit0},
    {'-', '_', scan::Minus},
    {'=', '+', scan::Equals},
    {'q', 'Q', scan::Q},
    {'w', 'W', scan::W},
    {'e', 'E', scan::E},
    {'r', 'R', scan::R},
    {'t', 'T', scan::T},
    {'y', 'Y', scan::Y},
    {'u', 'U', scan::U},
    {'i', 'I', scan::I},
    {'o', 'O', scan::O},
    {'p', 'P', scan::P},
    {'[', '{', scan::LeftBracket},
    {']', '}', scan::RightBracket},
    {'\\', '|', scan::Backslash},
    {'a', 'A', scan::A},
    {'s', 'S', scan::S},
    {'d', 'D', scan::D},
    {'f', 'F', scan::F},
    {'g', 'G', scan::G},
    {'h', 'H', scan::H},
    {'j', 'J', scan::J},
    {'k', 'K', scan::K},
    {'l', 'L', scan::L},
    {';', ':', scan::Semicolon},
    {'\'', '"', scan::Apostrophe},
    {'z', 'Z', scan::Z},
    {'x', 'X', scan::X},
    {'c', 'C', scan::C},
    {'v', 'V', scan::V},
    {'b', 'B', scan::B},
    {'n', 'N', scan::N},
    {'m', 'M', scan::M},
    {',', '<', scan::Comma},
    {'.', '>', scan::Period},
    {'/', '?', scan::Slash},
    {' ', ' ', scan::Space},
};

// Scan codes of the printable ASCII characters 32..126, by character.
constexpr std::array<std::uint8_t, 95> PrintableScans = [] {
  std::array<std::uint8_t, 95> scans{};
  for (const UsKey& key : UsKeys) {
    scans[key.plain - ' '] = key.scan;
    scans[key.shifted - ' '] = key.scan;
  }
  return scans;
}();

// The control character that Ctrl with '@'..'_' (or a small letter) types: Ctrl+A is 1.
constexpr std::uint8_t ControlOf(char32_t code) {
  return static_cast<std::uint8_t>(code & 0x1F);
}

// Shift on a US keyboard: the symbol above a digit or punctuation key, a capital letter.
char32_t ShiftedUs(char32_t code) {
  for (const UsKey& key : UsKeys) {
    if (code == static_cast<unsigned char>(key.plain)) {
      return static_cast<unsigned char>(key.shifted);
    }
  }
  return code;
}

// Ctrl with an ASCII key, by the BIOS Ctrl column; Shift under Ctrl does not count.
std::optional<KeyEvent> CtrlEvent(char32_t code) {
  if (code >= 'a' && code <= 'z') code = code - 'a' + 'A';
  if (code >= 'A' && code <= 'Z') return KeyPress(ControlOf(code), PrintableScans[code - ' ']);
  switch (code) {
    case '\\':
    case '|':
      return BreakEvent;
    case '2':
    case '@':
      return KeyPress(ControlOf('@'), scan::Digit2);
    case '6':
    case '^':
      return KeyPress(ControlOf('^'), scan::Digit6);
    case '-':
    case '_':
      return KeyPress(ControlOf('_'), scan::Minus);
    case '[':
    case '{':
      return KeyPress(ControlOf('['), scan::LeftBracket);
    case ']':
    case '}':
      return KeyPress(ControlOf(']'), scan::RightBracket);
    case ' ':
      return KeyPress(' ', scan::Space);
    case EnterCharacter:
      return KeyPress(CtrlEnterCharacter, scan::Enter);
    case BackspaceCharacter:
    case DeleteCharacter:
      return KeyPress(DeleteCharacter, scan::Backspace);
    case TabCharacter:
      return KeyPress(0, scan::CtrlTab);
    case EscCharacter:
      return KeyPress(EscCharacter, scan::Esc);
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
  if (scan == NoScan) return std::nullopt;
  return KeyCode{0, scan};
}

std::optional<KeyCode> AsciiKeyCode(std::uint8_t byte) {
  switch (byte) {
    case 0:
      return KeyCode{0, scan::Digit2};  // Ctrl+Space, Ctrl+@ and Ctrl+2 all send NUL
    case BackspaceCharacter:
    case DeleteCharacter:
      return KeyCode{BackspaceCharacter, scan::Backspace};
    case TabCharacter:
      return KeyCode{TabCharacter, scan::Tab};
    case CtrlEnterCharacter:
      return KeyCode{CtrlEnterCharacter, scan::Enter};  // Ctrl+Enter rather than Ctrl+J
    case EnterCharacter:
      return KeyCode{EnterCharacter, scan::Enter};
    case EscCharacter:
      return KeyCode{EscCharacter, scan::Esc};
    case BreakCharacter:
      return std::nullopt;
    case ControlOf(']'):
      return KeyCode{byte, scan::RightBracket};
    case ControlOf('^'):
      return KeyCode{byte, scan::Digit6};
    case ControlOf('_'):
      return KeyCode{byte, scan::Minus};
    default:
      break;
  }
  if (byte >= ControlOf('A') && byte <= ControlOf('Z')) {
    return KeyCode{byte, PrintableScans['A' + byte - ControlOf('A') - ' ']};
  }
  if (byte >= ' ' && byte <= '~') return KeyCode{byte, PrintableScans[byte - ' ']};
  return std::nullopt;
}

KeyCode AltKeyCode(KeyCode plain) {
  const std::uint8_t code = plain.scan;
  if (code == 0) return plain;
  // The digit row, '-' and '=' have codes of their own under Alt, in the same order.
  if (code >= scan::Digit1 && code <= scan::Equals) {
    return KeyCode{0, static_cast<std::uint8_t>(scan::AltDigit1 + (code - scan::Digit1))};
  }
  if (code == scan::Tab) return KeyCode{0, scan::AltTab};
  if (code == scan::Space) return KeyCode{' ', scan::Space};
  return KeyCode{0, code};
}

std::optional<KeyEvent> ModifiedCharacterEvent(char32_t code, Modifiers modifiers) {
  if (code == 0) return std::nullopt;
  if (code >= 128) {
    if (modifiers.alt || modifiers.ctrl) return std::nullopt;
    if (code < 0xA0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    const std::optional<std::uint8_t> cp437 = Cp437CodeOf(code);
    return KeyPress(cp437 ? KeyCode{*cp437, 0} : ForeignCharacterKey);
  }
  if (modifiers.alt) {
    const std::optional<KeyCode> plain = AsciiKeyCode(static_cast<std::uint8_t>(code));
    if (!plain) return std::nullopt;
    return KeyPress(AltKeyCode(*plain));
  }
  if (modifiers.ctrl) return CtrlEvent(code);
  if (modifiers.shift) {
    if (code == TabCharacter) return KeyPress(0, scan::Tab);
    code = ShiftedUs(code);
  }
  return KeyPress(AsciiKeyCode(static_cast<std::uint8_t>(code)));
}

std::optional<KeyCode> KeypadKeyCode(std::uint8_t final) {
  // Digits 0..9 are SS3 p..y; their keys are Ins, End, Down, PgDn, Left, 5, Right, Home, Up, PgUp.
  constexpr std::array<std::uint8_t, 10> DigitScans = {
      scan::Ins,     scan::End,   scan::Down, scan::PgDn, scan::Left,
      scan::Keypad5, scan::Right, scan::Home, scan::Up,   scan::PgUp};
  if (final >= 'p' && final <= 'y') {
    return KeyCode{static_cast<std::uint8_t>('0' + final - 'p'), DigitScans[final - 'p']};
  }
  switch (final) {
    case 'j':
      return KeyCode{'*', scan::KeypadStar};
    case 'k':
      return KeyCode{'+', scan::KeypadPlus};
    case 'l':
      return KeyCode{',', scan::Comma};
    case 'm':
      return KeyCode{'-', scan::KeypadMinus};
    case 'n':
      return KeyCode{'.', scan::Del};
    case 'o':
      return KeyCode{'/', scan::Slash};
    case 'M':
      return KeyCode{EnterCharacter, scan::Enter};
    case 'X':
      return KeyCode{'=', scan::Equals};
    default:
      return std::nullopt;
  }
}

}  // namespace brindlex
