#include "keys/browser_key_records.h"

namespace brindlex {
namespace {

using namespace windows_keys;

// The keyCode of a keydown whose character an input method is composing.
constexpr std::uint16_t ComposingKeyCode = 229;

bool IsComposing(const BrowserKeyDown& event) {
  return event.keyCode == ComposingKeyCode || event.key == u"Dead" ||
         event.key == u"Unidentified" || event.key == u"Process";
}

// Ctrl+Break: Windows reports it as the key "Cancel" with virtual key 3; elsewhere, and in
// browsers driven for tests, it is the Pause key with Ctrl, by its virtual key (19) or, where
// WebKitGTK gives it no keyCode, by its name.
bool IsBreak(const BrowserKeyDown& event) {
  return event.key == u"Cancel" || event.keyCode == VkCancel ||
         (event.ctrl && (event.keyCode == VkPause || event.key == u"Pause"));
}

// The character that a keydown's `key` gives: the key itself when it is one character (the
// first unit of a pair stands for one beyond the first 64K), the control code of the four keys
// that have one, else none.
char16_t CharacterOf(std::u16string_view key) {
  const bool oneCharacter =
      key.size() == 1 || (key.size() == 2 && key[0] >= 0xD800 && key[0] <= 0xDBFF);
  if (oneCharacter) return key[0];
  if (key == u"Enter") return EnterCharacter;
  if (key == u"Backspace") return BackspaceCharacter;
  if (key == u"Tab") return TabCharacter;
  if (key == u"Escape") return EscCharacter;
  return 0;
}

}  // namespace

std::optional<WindowsKeyRecord> KeyRecordOfKeyDown(const BrowserKeyDown& event) {
  if (event.meta || IsComposing(event)) return std::nullopt;
  const std::uint32_t state = (event.shift ? ShiftPressed : 0) |
                              (event.ctrl ? LeftCtrlPressed : 0) | (event.alt ? LeftAltPressed : 0);
  if (IsBreak(event)) {
    return WindowsKeyRecord{.virtualKey = VkCancel, .controlKeyState = state | LeftCtrlPressed};
  }
  return WindowsKeyRecord{
      .virtualKey = event.keyCode, .character = CharacterOf(event.key), .controlKeyState = state};
}

WindowsKeyRecord KeyRecordOfText(char16_t unit) {
  // No virtual key: the translation goes by the character alone.
  return WindowsKeyRecord{.virtualKey = 0, .character = unit};
}

}  // namespace brindlex
