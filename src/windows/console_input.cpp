/*
 * Moves waiting console input into a KeyQueue. TakeWaitingRecords sizes its read by the queue's
 * room and passes what it read to TranslateRecord, which reduces a key record to plain fields, has
 * it translated and pushes the result once per repeat. The room calculation relies on the repeat
 * limit, so the two must change together.
 */
#include "windows/console_input.h"

#include <algorithm>

namespace brindlex {
namespace {

// The console's own values, which the pure translation repeats.
static_assert(windows_keys::LeftAltPressed == LEFT_ALT_PRESSED);
static_assert(windows_keys::RightAltPressed == RIGHT_ALT_PRESSED);
static_assert(windows_keys::LeftCtrlPressed == LEFT_CTRL_PRESSED);
static_assert(windows_keys::RightCtrlPressed == RIGHT_CTRL_PRESSED);
static_assert(windows_keys::ShiftPressed == SHIFT_PRESSED);
static_assert(windows_keys::NumLockOn == NUMLOCK_ON);
static_assert(windows_keys::CapsLockOn == CAPSLOCK_ON);
static_assert(windows_keys::EnhancedKey == ENHANCED_KEY);
static_assert(windows_keys::VkCancel == VK_CANCEL && windows_keys::VkEscape == VK_ESCAPE);
static_assert(windows_keys::VkClear == VK_CLEAR && windows_keys::VkReturn == VK_RETURN);
static_assert(windows_keys::VkPrior == VK_PRIOR && windows_keys::VkDelete == VK_DELETE);
static_assert(windows_keys::VkF1 == VK_F1 && windows_keys::VkF12 == VK_F12);
static_assert(windows_keys::VkLShift == VK_LSHIFT && windows_keys::VkRMenu == VK_RMENU);
static_assert(windows_keys::VkLWin == VK_LWIN && windows_keys::VkApps == VK_APPS);
static_assert(windows_keys::VkPause == VK_PAUSE && windows_keys::VkScroll == VK_SCROLL);

}  // namespace

WindowsKeyRecord KeyRecordOf(const KEY_EVENT_RECORD& record) {
  return WindowsKeyRecord{.keyDown = record.bKeyDown != 0,
                          .virtualKey = record.wVirtualKeyCode,
                          .character = static_cast<char16_t>(record.uChar.UnicodeChar),
                          .controlKeyState = record.dwControlKeyState};
}

void TranslateRecord(const INPUT_RECORD& record, KeyQueue& keys) {
  if (record.EventType != KEY_EVENT) return;
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  const std::optional<KeyEvent> event = TranslateKeyRecord(KeyRecordOf(key));
  if (!event) return;
  // The count is held to 1..64: a record with count 0 still gives one key, one with 500 gives 64.
  // A break is a single request, however long it was held.
  const WORD repeat = event->kind == KeyEvent::Kind::Break
                          ? WORD{1}
                          : std::clamp<WORD>(key.wRepeatCount, 1, MaxRepeat);
  for (WORD count = 0; count < repeat; ++count) keys.Push(*event);
}

bool TakeWaitingRecords(HANDLE input, KeyQueue& keys, DWORD& read) {
  INPUT_RECORD records[RecordsPerRead];
  // Set before the early returns, so that a caller never sees an old count. It counts records, not
  // keys: one that yields no key is counted too.
  read = 0;
  // Each record may stand for MaxRepeat keys: only as many records as surely fit.
  const std::size_t fit = std::min(RecordsPerRead, keys.Room() / MaxRepeat);
  // With room for 200 keys, 200 / 64 lets 3 records through; below 64 none is read and all stay in
  // the console.
  if (fit == 0) return true;
  DWORD waiting = 0;
  if (GetNumberOfConsoleInputEvents(input, &waiting) == 0) return false;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(waiting, fit));
  // ReadConsoleInputW blocks until there is a record, so it is asked only for records already
  // counted as waiting.
  if (wanted == 0) return true;
  if (ReadConsoleInputW(input, records, wanted, &read) == 0) return false;
  std::for_each(records, records + read, [&](const INPUT_RECORD& r) { TranslateRecord(r, keys); });
  return true;
}

}  // namespace brindlex
