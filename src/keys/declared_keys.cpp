#include "keys/declared_keys.h"

#include <algorithm>

#include "keys/bios_keys.h"

namespace brindlex {
namespace {

// The key of each capability, in the order of KeyCapabilities; none for back tab (Shift+Tab).
using CapabilityKey = std::optional<SpecialKey>;
constexpr std::array<CapabilityKey, KeyCapabilities.size()> CapabilityKeys = {
    SpecialKey::Ins,  SpecialKey::Del, SpecialKey::Home, SpecialKey::End,  SpecialKey::PgUp,
    SpecialKey::PgDn, SpecialKey::Up,  SpecialKey::Down, SpecialKey::Left, SpecialKey::Right,
    SpecialKey::F1,   SpecialKey::F2,  SpecialKey::F3,   SpecialKey::F4,   SpecialKey::F5,
    SpecialKey::F6,   SpecialKey::F7,  SpecialKey::F8,   SpecialKey::F9,   SpecialKey::F10,
    SpecialKey::F11,  SpecialKey::F12, std::nullopt};

std::optional<KeyCode> PairOf(CapabilityKey key, bool alt) {
  if (key) return SpecialKeyCode(*key, Modifiers{.alt = alt});
  const std::optional<KeyEvent> backTab =
      ModifiedCharacterEvent(9, Modifiers{.shift = true, .alt = alt});
  if (!backTab || backTab->kind != KeyEvent::Kind::Key) return std::nullopt;
  return backTab->key;
}

// The events of `sequence` typed at once, with the time for a lone Esc run out after it.
std::vector<KeyEvent> Decode(KeyDecoder decoder, std::string_view sequence) {
  std::vector<KeyEvent> events;
  decoder.Feed(sequence, 0, events);
  decoder.Expire(KeyDecoder::EscTimeoutMilliseconds, events);
  return events;
}

bool IsOneKey(const std::vector<KeyEvent>& events, std::optional<KeyCode> key = std::nullopt) {
  return events.size() == 1 && events[0].kind == KeyEvent::Kind::Key &&
         (!key || events[0].key == *key);
}

}  // namespace

DeclaredKeys DeclareKeys(const std::vector<KeyString>& strings) {
  DeclaredKeys declared;
  for (const KeyString& string : strings) {
    const auto name = std::find(KeyCapabilities.begin(), KeyCapabilities.end(), string.capability);
    if (name == KeyCapabilities.end()) continue;
    const CapabilityKey capability = CapabilityKeys[name - KeyCapabilities.begin()];
    const std::optional<KeyCode> key = PairOf(capability, false);
    if (!key || string.sequence.size() < 2 || string.sequence[0] != '\x1b') continue;
    if (IsOneKey(Decode(KeyDecoder(), string.sequence))) continue;  // the tables know it
    const bool taken = std::any_of(declared.begin(), declared.end(), [&](const DeclaredKey& kept) {
      return kept.sequence == string.sequence;
    });
    if (taken) continue;
    DeclaredKey candidate{string.sequence, *key, PairOf(capability, true)};
    // Only a sequence that the decoder's grammar reads to its end, as one, can be found.
    if (!IsOneKey(Decode(KeyDecoder(127, false, {candidate}), string.sequence), *key)) continue;
    declared.push_back(std::move(candidate));
  }
  return declared;
}

}  // namespace brindlex
