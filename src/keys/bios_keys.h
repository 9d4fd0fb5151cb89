#pragma once
// The PC BIOS pairs (character, scan code) of a US-layout enhanced keyboard: what a key, with
// the Shift, Ctrl and Alt keys held, reads as. The key decoder names keys; this maps them.

#include <cstdint>
#include <optional>

#include "keys/key_code.h"

namespace brindlex {

// The keys that have no character: the function keys, the cursor and editing keys, keypad 5.
enum class SpecialKey : std::uint8_t {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PgUp,
  Left,
  Right,
  End,
  Down,
  PgDn,
  Ins,
  Del,
  Keypad5,
};

// The modifier keys held with a key. Meta counts as Alt.
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// The xterm modifier parameter: 1 + bits, Shift 1, Alt 2, Ctrl 4, Meta 8; bits above Meta
// (Caps Lock, Num Lock in some terminals) are ignored. Nothing for a value outside 1..255.
std::optional<Modifiers> ModifiersOfParameter(int parameter);

// The pair of a special key. The BIOS looks at Alt first, then Ctrl, then Shift; nothing when
// that combination has no code (Alt with keypad 5).
std::optional<KeyCode> SpecialKeyCode(SpecialKey key, Modifiers modifiers);

// The pair of one ASCII byte typed on its own (0..127): letters and symbols with their key's
// scan code, control bytes as terminal-keys "single bytes" (9 Tab, 13 Enter, 10 Ctrl+Enter,
// 8 and 127 Backspace, 27 Esc). Nothing for 28, which is the break request, not a key.
std::optional<KeyCode> AsciiKeyCode(std::uint8_t byte);

// The Alt variant of an ASCII key's pair: scan code only for most keys, the digit row 120..129,
// '-' 130, '=' 131, Tab 165, Space keeps its character. A key without a scan code (a code page
// 437 character) has no Alt variant and is returned unchanged.
KeyCode AltKeyCode(KeyCode plain);

// A character typed that code page 437 has no code for (the euro sign, ø, ł): a key without a
// character, so that it shows as a blank in the entry and nothing typed vanishes without a
// sign. No PC key makes it: its scan code is 0.
inline constexpr KeyCode ForeignCharacterKey{0, 0};

// A character named by a terminal together with its modifiers (CSI-u, modifyOtherKeys): the
// BIOS pair where one exists. Ctrl+\ is the break request. `code` is a Unicode code point;
// one above ASCII is its code page 437 code (ForeignCharacterKey when it has none; nothing for
// a C1 control or a value that is no character), and has no Ctrl or Alt variant.
std::optional<KeyEvent> ModifiedCharacterEvent(char32_t code, Modifiers modifiers);

// A key of the numeric keypad in application mode, by the final byte of its SS3 sequence
// (j..y, M, X): its character with the keypad key's scan code.
std::optional<KeyCode> KeypadKeyCode(std::uint8_t final);

}  // namespace brindlex
