#pragma once
// A browser's key events as key records of the Windows console, for the same translation
// (windows_key_records.h). A keydown's keyCode is the Windows virtual key for every key; its
// `key` is the character typed, or the key's name. Characters that come without a keydown
// (input methods, dead keys, phone keyboards, pasted text) come one UTF-16 unit at a time. Pure:
// the web edge copies the event's fields in, so the table is built and tested on every system.

#include <cstdint>
#include <optional>
#include <string_view>

#include "keys/windows_key_records.h"

namespace brindlex {

// The fields of a KeyboardEvent of type "keydown" that the translation reads.
struct BrowserKeyDown {
  std::uint16_t keyCode = 0;
  std::u16string_view key;  // "a", "€", "Enter", "Cancel", "Dead", ...
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;  // the Command key, the Windows key
};

// The record that a keydown stands for; nothing for a keydown that the page leaves to the
// browser: a key pressed with Command or the Windows key (the system's and the browser's
// shortcuts), and one whose character is still being composed (keyCode 229, "Dead",
// "Unidentified", "Process"), which comes as text afterwards.
std::optional<WindowsKeyRecord> KeyRecordOfKeyDown(const BrowserKeyDown& event);

// The record of one UTF-16 unit of text that arrived without a keydown.
WindowsKeyRecord KeyRecordOfText(char16_t unit);

}  // namespace brindlex
