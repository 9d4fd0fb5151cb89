#include "web/page_input.h"

#include <emscripten.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

#include "keys/browser_key_records.h"
#include "web/page_calls.h"

namespace brindlex {
namespace {

// Keys typed ahead of the program wait here. A page that delivers far more than the program can
// take (a paste of a whole book) loses what is beyond this, rather than the page's memory.
constexpr std::size_t MaxWaitingKeys = 64 * 1024;

KeyQueue waitingKeys(MaxWaitingKeys);
// Ctrl+\ or Ctrl+Break typed and not yet taken; beside the keys, so that a full queue never
// hides it. An int, as on the other edges: word-sized atomics are lock-free everywhere.
std::atomic<int> breakTyped{0};
static_assert(std::atomic<int>::is_always_lock_free);
bool taking = true;
bool enterDelivered = false;

// Where the page writes a keydown's `key` before it calls in: UTF-16 units.
char16_t keyText[32];

// The modifier bits the page passes with a keydown.
constexpr int ShiftBit = 1;
constexpr int CtrlBit = 2;
constexpr int AltBit = 4;
constexpr int MetaBit = 8;

void Deliver(const WindowsKeyRecord& record) {
  const std::optional<KeyEvent> key = TranslateKeyRecord(record);
  if (!key || !taking) return;
  if (key->kind == KeyEvent::Kind::Break) {
    breakTyped.store(1);
  } else if (!waitingKeys.Push(*key)) {
    return;
  } else if (key->key.character == EnterCharacter) {
    enterDelivered = true;
  }
  WakeProgram();
}

}  // namespace

void TakePageKeys(KeyQueue& keys) {
  if (breakTyped.exchange(0) != 0) keys.Push(BreakEvent);
  waitingKeys.MoveInto(keys);
}

bool TakeEnterDelivered() {
  const bool delivered = enterDelivered;
  enterDelivered = false;
  return delivered;
}

bool PageKeysWaiting() {
  return !waitingKeys.Empty() || breakTyped.load() != 0;
}

void StopPageKeys() {
  taking = false;
  waitingKeys.Clear();
}

}  // namespace brindlex

// The page's way in. Plain C names, kept by the linker for the page's script.
extern "C" {

EMSCRIPTEN_KEEPALIVE char16_t* brindlex_key_text() {
  return brindlex::keyText;
}

// A keydown whose `key` the page has written to brindlex_key_text(): 1 when the page keeps the
// key (and prevents the browser's own action), 0 when it leaves it to the browser.
EMSCRIPTEN_KEEPALIVE int brindlex_key_down(int keyCode, int keyLength, int modifiers) {
  using namespace brindlex;
  const auto length = static_cast<std::size_t>(std::clamp(keyLength, 0, 32));
  const std::optional<WindowsKeyRecord> record =
      KeyRecordOfKeyDown(BrowserKeyDown{.keyCode = static_cast<std::uint16_t>(keyCode),
                                        .key = std::u16string_view(keyText, length),
                                        .shift = (modifiers & ShiftBit) != 0,
                                        .ctrl = (modifiers & CtrlBit) != 0,
                                        .alt = (modifiers & AltBit) != 0,
                                        .meta = (modifiers & MetaBit) != 0});
  if (!record) return 0;
  Deliver(*record);
  return 1;
}

// One UTF-16 unit of text that came without a keydown.
EMSCRIPTEN_KEEPALIVE void brindlex_text(int unit) {
  brindlex::Deliver(brindlex::KeyRecordOfText(static_cast<char16_t>(unit)));
}

}  // extern "C"
