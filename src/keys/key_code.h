#pragma once
// The key vocabulary: what one key press reads as, the way the PC BIOS reports it, an 8-bit
// character code and a scan code. Keys without a character have character 0 and an extended
// key code as scan code (F1 = 59, Up = 72, Left = 75, ...). The key decoder, its tables and the
// line editor all name keys through this header.

#include <cstdint>
#include <optional>

namespace brindlex {

struct KeyCode {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

// What the key decoder hands on: a key, or the break request, which is never a key.
struct KeyEvent {
  enum class Kind : std::uint8_t { Key, Break } kind = Kind::Key;
  KeyCode key;  // for Kind::Key
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The two ways to make one, for the decoder, the record translation and the tests alike.
constexpr KeyEvent KeyPress(KeyCode key) {
  return KeyEvent{KeyEvent::Kind::Key, key};
}
constexpr KeyEvent KeyPress(std::uint8_t character, std::uint8_t scan) {
  return KeyPress(KeyCode{character, scan});
}
inline constexpr KeyEvent BreakEvent{KeyEvent::Kind::Break, {}};

// The press of a key that may have no pair (a combination without a PC code).
constexpr std::optional<KeyEvent> KeyPress(const std::optional<KeyCode>& key) {
  if (!key) return std::nullopt;
  return KeyPress(*key);
}

// Character codes that the keys and the decoder give a meaning of their own.
inline constexpr std::uint8_t BackspaceCharacter = 8;
inline constexpr std::uint8_t TabCharacter = 9;
inline constexpr std::uint8_t CtrlEnterCharacter = 10;  // Ctrl+Enter, and Ctrl+J
inline constexpr std::uint8_t EnterCharacter = 13;
inline constexpr std::uint8_t EscCharacter = 27;
inline constexpr std::uint8_t BreakCharacter = 28;    // Ctrl+\: the break request
inline constexpr std::uint8_t DeleteCharacter = 127;  // what most terminals send for Backspace

// The scan codes of a US-layout enhanced PC keyboard, as the BIOS reports them. Unscoped, in a
// namespace of their own, so that they fill KeyCode::scan as they stand: KeyCode{0, scan::F1}.
namespace scan {
enum ScanCode : std::uint8_t {
  // The keys' own codes: what a key reads as on its own or with Shift. The shifted symbol of a
  // key shares the key's code ('!' is Digit1), and so does Ctrl with a letter (Ctrl+A is A).
  Esc = 1,
  Digit1 = 2,  // Digit1..Digit9, Digit0 are consecutive: the digit row
  Digit2 = 3,
  Digit3 = 4,
  Digit4 = 5,
  Digit5 = 6,
  Digit6 = 7,
  Digit7 = 8,
  Digit8 = 9,
  Digit9 = 10,
  Digit0 = 11,
  Minus = 12,
  Equals = 13,
  Backspace = 14,
  Tab = 15,
  Q = 16,
  W = 17,
  E = 18,
  R = 19,
  T = 20,
  Y = 21,
  U = 22,
  I = 23,
  O = 24,
  P = 25,
  LeftBracket = 26,
  RightBracket = 27,
  Enter = 28,
  A = 30,
  S = 31,
  D = 32,
  F = 33,
  G = 34,
  H = 35,
  J = 36,
  K = 37,
  L = 38,
  Semicolon = 39,
  Apostrophe = 40,
  Backquote = 41,
  Backslash = 43,
  Z = 44,
  X = 45,
  C = 46,
  V = 47,
  B = 48,
  N = 49,
  M = 50,
  Comma = 51,
  Period = 52,
  Slash = 53,
  KeypadStar = 55,
  Space = 57,

  // The function keys F1..F10 with each modifier: four runs of ten.
  F1 = 59,
  F2 = 60,
  F3 = 61,
  F4 = 62,
  F5 = 63,
  F6 = 64,
  F7 = 65,
  F8 = 66,
  F9 = 67,
  F10 = 68,
  ShiftF1 = 84,
  ShiftF2 = 85,
  ShiftF3 = 86,
  ShiftF4 = 87,
  ShiftF5 = 88,
  ShiftF6 = 89,
  ShiftF7 = 90,
  ShiftF8 = 91,
  ShiftF9 = 92,
  ShiftF10 = 93,
  CtrlF1 = 94,
  CtrlF2 = 95,
  CtrlF3 = 96,
  CtrlF4 = 97,
  CtrlF5 = 98,
  CtrlF6 = 99,
  CtrlF7 = 100,
  CtrlF8 = 101,
  CtrlF9 = 102,
  CtrlF10 = 103,
  AltF1 = 104,
  AltF2 = 105,
  AltF3 = 106,
  AltF4 = 107,
  AltF5 = 108,
  AltF6 = 109,
  AltF7 = 110,
  AltF8 = 111,
  AltF9 = 112,
  AltF10 = 113,
  // F11 and F12 came later and have codes above the rest.
  F11 = 133,
  F12 = 134,
  ShiftF11 = 135,
  ShiftF12 = 136,
  CtrlF11 = 137,
  CtrlF12 = 138,
  AltF11 = 139,
  AltF12 = 140,

  // The cursor and editing keys, keypad 5 and the keypad's operators. With Shift they keep
  // these codes (the BIOS only sets its shift flag for them).
  Home = 71,
  Up = 72,
  PgUp = 73,
  KeypadMinus = 74,
  Left = 75,
  Keypad5 = 76,
  Right = 77,
  KeypadPlus = 78,
  End = 79,
  Down = 80,
  PgDn = 81,
  Ins = 82,
  Del = 83,

  // Ctrl with a cursor or editing key, keypad 5 or Tab.
  CtrlLeft = 115,
  CtrlRight = 116,
  CtrlEnd = 117,
  CtrlPgDn = 118,
  CtrlHome = 119,
  CtrlPgUp = 132,
  CtrlUp = 141,
  CtrlKeypad5 = 143,
  CtrlDown = 145,
  CtrlIns = 146,
  CtrlDel = 147,
  CtrlTab = 148,

  // Alt with a key of the digit row: AltDigit1..AltEquals follow the order of Digit1..Equals.
  AltDigit1 = 120,
  AltDigit2 = 121,
  AltDigit3 = 122,
  AltDigit4 = 123,
  AltDigit5 = 124,
  AltDigit6 = 125,
  AltDigit7 = 126,
  AltDigit8 = 127,
  AltDigit9 = 128,
  AltDigit0 = 129,
  AltMinus = 130,
  AltEquals = 131,

  // Alt with a cursor or editing key, or Tab. Every other key keeps its own code under Alt.
  AltHome = 151,
  AltUp = 152,
  AltPgUp = 153,
  AltLeft = 155,
  AltRight = 157,
  AltEnd = 159,
  AltDown = 160,
  AltPgDn = 161,
  AltIns = 162,
  AltDel = 163,
  AltTab = 165,
};
}  // namespace scan

}  // namespace brindlex
