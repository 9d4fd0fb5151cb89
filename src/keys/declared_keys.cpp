#include "keys/declared_keys.h"

#include <algorithm>

#include "keys/bios_keys.h"
#include "keys/key_decoder.h"

namespace brindlex {
namespace {

struct Capability {
  std::string_view name;
  std::optional<SpecialKey> key;  // none: back tab, which is Shift+Tab
};

constexpr std::array<Capability, KeyCapabilities.size()> Capabilities = {{
    {"kich1", SpecialKey::Ins},  {"kdch1", SpecialKey::Del},  {"khome", SpecialKey::Home},
    {"kend", SpecialKey::End},   {"kpp", SpecialKey::PgUp},   {"knp", SpecialKey::PgDn},
    {"kcuu1", SpecialKey::Up},   {"kcud1", SpecialKey::Down}, {"kcub1", SpecialKey::Left},
    {"kcuf1", SpecialKey::Right}, {"kf1", SpecialKey::F1},    {"kf2", SpecialKey::F2},
    {"kf3", SpecialKey::F3},     {"kf4", SpecialKey::F4},     {"kf5", SpecialKey::F5},
    {"kf6", SpecialKey::F6},     {"kf7", SpecialKey::F7},     {"kf8", SpecialKey::F8},
    {"kf9", SpecialKey::F9},     {"kf10", SpecialKey::F10},   {"kf11", SpecialKey::F11},
    {"kf12", SpecialKey::F12},   {"kcbt", std::nullopt},
}};

std::optional<KeyCode> PairOf(const Capability& capability, bool alt) {
  if (capability.key) return SpecialKeyCode(*capability.key, Modifiers{.alt = alt});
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
    const auto capability =
        std::find_if(Capabilities.begin(), Capabilities.end(),
                     [&](const Capability& known) { return known.name == string.capability; });
    if (capability == Capabilities.end()) continue;
    const std::optional<KeyCode> key = PairOf(*capability, false);
    if (!key || string.sequence.size() < 2 || string.sequence[0] != '\x1b') continue;
    if (IsOneKey(Decode(KeyDecoder(), string.sequence))) continue;  // the tables know it
    const bool taken = std::any_of(declared.begin(), declared.end(), [&](const DeclaredKey& kept) {
      return kept.sequence == string.sequence;
    });
    if (taken) continue;
    DeclaredKey candidate{string.sequence, *key, PairOf(*capability, true)};
    // Only a sequence that the decoder's grammar reads to its end, as one, can be found.
    if (!IsOneKey(Decode(KeyDecoder(127, false, {candidate}), string.sequence), *key)) continue;
    declared.push_back(std::move(candidate));
  }
  return declared;
}

}  // namespace brindlex
