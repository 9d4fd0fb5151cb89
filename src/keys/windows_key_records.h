#pragma once
// Key records of the Windows console (KEY_EVENT_RECORD) as plain data, and their translation
// into the key codes that the terminal decoder gives for the same keys. Pure: the Windows edge
// copies the record's fields in, so the table is built and tested on every system, and any host
// whose keys come as Windows virtual-key codes (a browser's keyCode is one) can use it too.

#include <cstdint>
#include <optional>

#include "keys/key_code.h"

namespace brindlex {

// The control-key state bits of a key record, with the console API's values.
namespace windows_keys {
inline constexpr std::uint32_t RightAltPressed = 0x0001;
inline constexpr std::uint32_t LeftAltPressed = 0x0002;
inline constexpr std::uint32_t RightCtrlPressed = 0x0004;
inline constexpr std::uint32_t LeftCtrlPressed = 0x0008;
inline constexpr std::uint32_t ShiftPressed = 0x0010;
inline constexpr std::uint32_t NumLockOn = 0x0020;
inline constexpr std::uint32_t CapsLockOn = 0x0080;
inline constexpr std::uint32_t EnhancedKey = 0x0100;

// The virtual keys the translation names, with the console API's values.
inline constexpr std::uint16_t VkCancel = 0x03;  // Ctrl+Break
inline constexpr std::uint16_t VkBack = 0x08;
inline constexpr std::uint16_t VkTab = 0x09;
inline constexpr std::uint16_t VkClear = 0x0C;  // keypad 5 with Num Lock off
inline constexpr std::uint16_t VkReturn = 0x0D;
inline constexpr std::uint16_t VkShift = 0x10;
inline constexpr std::uint16_t VkControl = 0x11;
inline constexpr std::uint16_t VkMenu = 0x12;  // Alt
inline constexpr std::uint16_t VkPause = 0x13;
inline constexpr std::uint16_t VkCapital = 0x14;
inline constexpr std::uint16_t VkEscape = 0x1B;
inline constexpr std::uint16_t VkPrior = 0x21;
inline constexpr std::uint16_t VkNext = 0x22;
inline constexpr std::uint16_t VkEnd = 0x23;
inline constexpr std::uint16_t VkHome = 0x24;
inline constexpr std::uint16_t VkLeft = 0x25;
inline constexpr std::uint16_t VkUp = 0x26;
inline constexpr std::uint16_t VkRight = 0x27;
inline constexpr std::uint16_t VkDown = 0x28;
inline constexpr std::uint16_t VkInsert = 0x2D;
inline constexpr std::uint16_t VkDelete = 0x2E;
inline constexpr std::uint16_t VkF1 = 0x70;
inline constexpr std::uint16_t VkF12 = 0x7B;
inline constexpr std::uint16_t VkNumLock = 0x90;
inline constexpr std::uint16_t VkScroll = 0x91;
inline constexpr std::uint16_t VkLShift = 0xA0;
inline constexpr std::uint16_t VkRMenu = 0xA5;
inline constexpr std::uint16_t VkLWin = 0x5B;
inline constexpr std::uint16_t VkRWin = 0x5C;
inline constexpr std::uint16_t VkApps = 0x5D;
}  // namespace windows_keys

struct WindowsKeyRecord {
  bool keyDown = true;
  std::uint16_t virtualKey = 0;
  char16_t character = 0;  // one UTF-16 unit; 0 for a key without one
  std::uint32_t controlKeyState = 0;
};

// The key that one record stands for: the virtual key first (Esc, Backspace, Tab, Enter, the
// cursor and editing keys, F1..F12, each with its Shift, Ctrl and Alt code), then the character
// (ASCII as typed, with its Ctrl and Alt codes; beyond ASCII its code page 437 code, or a key
// without a character where code page 437 has no glyph for it). Ctrl+Break, and Ctrl+\ as on a
// terminal, are the break request. Nothing for a key-up, a modifier or lock key on its own, the
// second half of a surrogate pair and keys that have no PC code.
std::optional<KeyEvent> TranslateKeyRecord(const WindowsKeyRecord& record);

}  // namespace brindlex
