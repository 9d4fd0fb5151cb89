#include "keys/windows_key_records.h"

#include <array>

#include "keys/bios_keys.h"
#include "text/cp437.h"

namespace brindlex {
namespace {

using namespace windows_keys;

struct SpecialVirtualKey {
  std::uint16_t virtualKey;
  SpecialKey key;
};

// The keys without a character. The keypad's cursor keys (Num Lock off) have the same virtual
// keys as the grey ones, so both give the same code, as the PC's "either key" does.
constexpr std::array<SpecialVirtualKey, 23> SpecialKeys = {{
    {VkF1 + 0, SpecialKey::F1},  {VkF1 + 1, SpecialKey::F2},     {VkF1 + 2, SpecialKey::F3},
    {VkF1 + 3, SpecialKey::F4},  {VkF1 + 4, SpecialKey::F5},     {VkF1 + 5, SpecialKey::F6},
    {VkF1 + 6, SpecialKey::F7},  {VkF1 + 7, SpecialKey::F8},     {VkF1 + 8, SpecialKey::F9},
    {VkF1 + 9, SpecialKey::F10}, {VkF1 + 10, SpecialKey::F11},   {VkF12, SpecialKey::F12},
    {VkHome, SpecialKey::Home},  {VkUp, SpecialKey::Up},         {VkPrior, SpecialKey::PgUp},
    {VkLeft, SpecialKey::Left},  {VkRight, SpecialKey::Right},   {VkEnd, SpecialKey::End},
    {VkDown, SpecialKey::Down},  {VkNext, SpecialKey::PgDn},     {VkInsert, SpecialKey::Ins},
    {VkDelete, SpecialKey::Del}, {VkClear, SpecialKey::Keypad5},
}};

// Keys that only change what other keys mean, or do nothing on a PC keyboard of their own.
bool IsModifierOrLock(std::uint16_t virtualKey) {
  switch (virtualKey) {
    case VkShift:
    case VkControl:
    case VkMenu:
    case VkCapital:
    case VkNumLock:
    case VkScroll:
    case VkPause:
    case VkLWin:
    case VkRWin:
    case VkApps:
      return true;
    default:
      return virtualKey >= VkLShift && virtualKey <= VkRMenu;
  }
}

Modifiers ModifiersOf(std::uint32_t state) {
  return Modifiers{.shift = (state & ShiftPressed) != 0,
                   .alt = (state & (LeftAltPressed | RightAltPressed)) != 0,
                   .ctrl = (state & (LeftCtrlPressed | RightCtrlPressed)) != 0};
}

// The letter or digit that a virtual key 'A'..'Z' or '0'..'9' names, in lower case.
std::optional<char32_t> BaseOfVirtualKey(std::uint16_t virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 'a';
  if (virtualKey >= '0' && virtualKey <= '9') return virtualKey;
  return std::nullopt;
}

// The key whose Ctrl variant gives control code `code` (the console has already applied Ctrl).
char32_t CtrlBase(char16_t code) {
  switch (code) {
    case 0x1B:
      return '[';
    case 0x1C:
      return '\\';
    case 0x1D:
      return ']';
    case 0x1E:
      return '^';
    case 0x1F:
      return '_';
    default:
      return code + 'a' - 1;  // 1..26: Ctrl+A..Ctrl+Z
  }
}

// The console has applied Shift (and the keyboard layout) to the character already, so Shift
// is never applied again; Ctrl and Alt pick the BIOS column.
std::optional<KeyEvent> AsciiCharacterKey(const WindowsKeyRecord& record, Modifiers modifiers) {
  const char16_t character = record.character;
  const bool printable = character >= 32 && character != 127;
  // AltGr arrives as Ctrl+Alt; a character typed with it is the character itself.
  if (modifiers.ctrl && modifiers.alt && printable) modifiers = {};
  modifiers.shift = false;
  if (modifiers.alt) return ModifiedCharacterEvent(character, Modifiers{.alt = true});
  if (modifiers.ctrl) {
    if (const std::optional<char32_t> base = BaseOfVirtualKey(record.virtualKey)) {
      return ModifiedCharacterEvent(*base, Modifiers{.ctrl = true});
    }
    const char32_t base = printable ? char32_t{character} : CtrlBase(character);
    return ModifiedCharacterEvent(base, Modifiers{.ctrl = true});
  }
  return KeyPress(AsciiKeyCode(static_cast<std::uint8_t>(character)));
}

std::optional<KeyEvent> CharacterKey(const WindowsKeyRecord& record, Modifiers modifiers) {
  const char16_t character = record.character;
  if (character == 0) {
    // Ctrl or Alt with a letter or digit that gives no character (Ctrl+2, Ctrl+Alt+A).
    const std::optional<char32_t> base = BaseOfVirtualKey(record.virtualKey);
    if (!base || !(modifiers.ctrl || modifiers.alt)) return std::nullopt;
    return ModifiedCharacterEvent(*base, Modifiers{.alt = modifiers.alt, .ctrl = modifiers.ctrl});
  }
  // A character beyond the first 64K comes as two records; the first stands for it, and no
  // such character has a code page 437 glyph.
  if (character >= 0xD800 && character <= 0xDBFF) return KeyPress(KeyCode{});
  if (character >= 0xDC00 && character <= 0xDFFF) return std::nullopt;
  if (character >= 128) {
    const std::optional<std::uint8_t> code = Cp437CodeOf(character);
    return KeyPress(code.value_or(0), 0);
  }
  return AsciiCharacterKey(record, modifiers);
}

}  // namespace

std::optional<KeyEvent> TranslateKeyRecord(const WindowsKeyRecord& record) {
  // A character composed with Alt and the keypad digits comes with the release of Alt.
  if (!record.keyDown) {
    if (record.virtualKey != VkMenu || record.character == 0) return std::nullopt;
    return CharacterKey(record, Modifiers{});
  }
  const Modifiers modifiers = ModifiersOf(record.controlKeyState);
  switch (record.virtualKey) {
    case VkCancel:
      return BreakEvent;
    // By the virtual key: some consoles give Esc no character.
    case VkEscape:
      return ModifiedCharacterEvent(EscCharacter, modifiers);
    case VkBack:
      return ModifiedCharacterEvent(BackspaceCharacter, modifiers);
    case VkTab:
      return ModifiedCharacterEvent(TabCharacter, modifiers);
    case VkReturn:
      return ModifiedCharacterEvent(EnterCharacter, modifiers);
    default:
      break;
  }
  for (const SpecialVirtualKey& special : SpecialKeys) {
    if (special.virtualKey == record.virtualKey) {
      return KeyPress(SpecialKeyCode(special.key, modifiers));
    }
  }
  if (IsModifierOrLock(record.virtualKey)) return std::nullopt;
  return CharacterKey(record, modifiers);
}

}  // namespace brindlex
