#include "keys/key_sequences.h"

#include <array>

#include "keys/bios_keys.h"

namespace brindlex {
namespace {

// The numeric parameters of a sequence: "1;5" is {1, 5}. An empty parameter reads 0, and only
// the first part of a parameter with ':' sub-parameters counts.
struct Parameters {
  std::array<int, 3> values{};
  int count = 0;
};

// Nothing when the body is no plain list of numbers (a private marker such as '?' or '>', an
// intermediate byte, more than three parameters, a number of more than five digits): no key
// sequence looks like that, terminal replies do.
std::optional<Parameters> ParseParameters(std::string_view body) {
  Parameters parameters;
  if (body.empty()) return parameters;
  parameters.count = 1;
  int digits = 0;
  bool inSubParameter = false;
  for (const char byte : body) {
    if (byte == ';') {
      if (parameters.count == static_cast<int>(parameters.values.size())) return std::nullopt;
      ++parameters.count;
      digits = 0;
      inSubParameter = false;
    } else if (byte == ':') {
      inSubParameter = true;
    } else if (byte >= '0' && byte <= '9') {
      if (inSubParameter) continue;
      if (++digits > 5) return std::nullopt;
      int& value = parameters.values[parameters.count - 1];
      value = value * 10 + (byte - '0');
    } else {
      return std::nullopt;
    }
  }
  return parameters;
}

// The modifier parameter of a key named by its final letter: none, "m" (the SS3 forms of
// konsole and XFree86), or "1;m".
std::optional<Modifiers> LetterKeyModifiers(const Parameters& parameters) {
  int parameter = 1;
  if (parameters.count == 1) {
    parameter = parameters.values[0];
  } else if (parameters.count == 2) {
    if (parameters.values[0] > 1) return std::nullopt;  // "CSI row;column R" is a cursor report
    parameter = parameters.values[1];
  } else if (parameters.count > 2) {
    return std::nullopt;
  }
  return ModifiersOfParameter(parameter == 0 ? 1 : parameter);
}

// The special key named by a final letter in both CSI and SS3 sequences.
std::optional<SpecialKey> LetterKey(std::uint8_t final) {
  switch (final) {
    case 'A':
      return SpecialKey::Up;
    case 'B':
      return SpecialKey::Down;
    case 'C':
      return SpecialKey::Right;
    case 'D':
      return SpecialKey::Left;
    case 'H':
      return SpecialKey::Home;
    case 'F':
      return SpecialKey::End;
    case 'E':
      return SpecialKey::Keypad5;
    case 'P':
      return SpecialKey::F1;
    case 'Q':
      return SpecialKey::F2;
    case 'R':
      return SpecialKey::F3;
    case 'S':
      return SpecialKey::F4;
    default:
      return std::nullopt;
  }
}

// rxvt's Shift+arrows (CSI a..d) and Ctrl+arrows (SS3 a..d).
std::optional<SpecialKey> LowercaseArrow(std::uint8_t final) {
  switch (final) {
    case 'a':
      return SpecialKey::Up;
    case 'b':
      return SpecialKey::Down;
    case 'c':
      return SpecialKey::Right;
    case 'd':
      return SpecialKey::Left;
    default:
      return std::nullopt;
  }
}

// A key of the "CSI n ~" family, by n. Some carry Shift themselves: rxvt and the Linux
// console send Shift+F3..F10 as the codes of F13..F20 (Shift+F1, F2 are F11, F12 there).
struct TildeKey {
  SpecialKey key;
  bool shift = false;
};

// The numbers: 1 and 7 Home (7 is rxvt's), 2 Insert, 3 Delete, 4 and 8 End (8 is rxvt's), 5 PgUp,
// 6 PgDn; 11..15 F1..F5 (11..14 are rxvt's F1..F4), 17..21 F6..F10, 23 F11, 24 F12 (the gaps are
// the VT220's); 25, 26, 28, 29, 31..34 Shift+F3..Shift+F10 (the VT220's F13..F20).
std::optional<TildeKey> TildeKeyOf(int number) {
  switch (number) {
    case 1:
    case 7:
      return TildeKey{SpecialKey::Home};
    case 2:
      return TildeKey{SpecialKey::Ins};
    case 3:
      return TildeKey{SpecialKey::Del};
    case 4:
    case 8:
      return TildeKey{SpecialKey::End};
    case 5:
      return TildeKey{SpecialKey::PgUp};
    case 6:
      return TildeKey{SpecialKey::PgDn};
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return TildeKey{static_cast<SpecialKey>(static_cast<int>(SpecialKey::F1) + number - 11)};
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return TildeKey{static_cast<SpecialKey>(static_cast<int>(SpecialKey::F6) + number - 17)};
    case 23:
      return TildeKey{SpecialKey::F11};
    case 24:
      return TildeKey{SpecialKey::F12};
    case 25:
      return TildeKey{SpecialKey::F3, true};
    case 26:
      return TildeKey{SpecialKey::F4, true};
    case 28:
      return TildeKey{SpecialKey::F5, true};
    case 29:
      return TildeKey{SpecialKey::F6, true};
    case 31:
      return TildeKey{SpecialKey::F7, true};
    case 32:
      return TildeKey{SpecialKey::F8, true};
    case 33:
      return TildeKey{SpecialKey::F9, true};
    case 34:
      return TildeKey{SpecialKey::F10, true};
    default:
      return std::nullopt;  // 200/201 bracket a paste; 27 is handled by the caller
  }
}

std::optional<KeyEvent> SpecialEvent(SpecialKey key, Modifiers modifiers) {
  return KeyPress(SpecialKeyCode(key, modifiers));
}

std::optional<KeyEvent> TildeEvent(int number, Modifiers modifiers) {
  const std::optional<TildeKey> tilde = TildeKeyOf(number);
  if (!tilde) return std::nullopt;
  modifiers.shift = modifiers.shift || tilde->shift;
  return SpecialEvent(tilde->key, modifiers);
}

Modifiers WithAlt(Modifiers modifiers, bool alt) {
  modifiers.alt = modifiers.alt || alt;
  return modifiers;
}

// "CSI n ~", "CSI n;m ~" and xterm's modifyOtherKeys "CSI 27;m;code ~".
std::optional<KeyEvent> CsiTildeEvent(const Parameters& parameters, bool alt) {
  const int number = parameters.values[0];
  if (number == 27 && parameters.count == 3) {
    const std::optional<Modifiers> modifiers = ModifiersOfParameter(parameters.values[1]);
    if (!modifiers) return std::nullopt;
    return ModifiedCharacterEvent(static_cast<char32_t>(parameters.values[2]),
                                  WithAlt(*modifiers, alt));
  }
  if (parameters.count > 2) return std::nullopt;
  const int parameter =
      parameters.count == 2 && parameters.values[1] != 0 ? parameters.values[1] : 1;
  const std::optional<Modifiers> modifiers = ModifiersOfParameter(parameter);
  if (!modifiers) return std::nullopt;
  return TildeEvent(number, WithAlt(*modifiers, alt));
}

// "CSI code u" and "CSI code;m u" (a third parameter, the text, is ignored).
std::optional<KeyEvent> CsiUEvent(const Parameters& parameters, bool alt) {
  if (parameters.count == 0) return std::nullopt;
  const int parameter =
      parameters.count >= 2 && parameters.values[1] != 0 ? parameters.values[1] : 1;
  const std::optional<Modifiers> modifiers = ModifiersOfParameter(parameter);
  if (!modifiers) return std::nullopt;
  return ModifiedCharacterEvent(static_cast<char32_t>(parameters.values[0]),
                                WithAlt(*modifiers, alt));
}

// rxvt: "CSI n $" Shift, "CSI n ^" Ctrl, "CSI n @" Ctrl+Shift in place of the '~'.
std::optional<KeyEvent> RxvtModifiedEvent(const Parameters& parameters, std::uint8_t final,
                                          bool alt) {
  if (parameters.count != 1) return std::nullopt;
  Modifiers modifiers{.shift = final != '^', .alt = alt, .ctrl = final != '$'};
  return TildeEvent(parameters.values[0], modifiers);
}

// st's editing keys, which send the very sequences that edit a screen: Insert "CSI 4 h" (set
// insert mode), Shift+Insert "CSI 4 l", Ctrl+Insert "CSI L", Delete "CSI P", Shift+Delete
// "CSI 2 K", Ctrl+Delete "CSI M", Shift+Home "CSI 2 J", Shift+End "CSI K", Ctrl+End "CSI J".
// No other terminal sends these as keys, and no program that reads keys is sent them.
std::optional<KeyEvent> StEditingKeyEvent(const Parameters& parameters, std::uint8_t final,
                                          bool alt) {
  const auto only = [&](int value) {
    return parameters.count == 1 && parameters.values[0] == value;
  };
  const bool none = parameters.count == 0;
  const auto event = [&](SpecialKey key, Modifiers modifiers) {
    return SpecialEvent(key, WithAlt(modifiers, alt));
  };
  switch (final) {
    case 'h':
      if (only(4)) return event(SpecialKey::Ins, {});
      break;
    case 'l':
      if (only(4)) return event(SpecialKey::Ins, {.shift = true});
      break;
    case 'L':
      if (none) return event(SpecialKey::Ins, {.ctrl = true});
      break;
    case 'P':
      if (none) return event(SpecialKey::Del, {});
      break;
    case 'K':
      if (only(2)) return event(SpecialKey::Del, {.shift = true});
      if (none) return event(SpecialKey::End, {.shift = true});
      break;
    case 'M':
      if (none) return event(SpecialKey::Del, {.ctrl = true});
      break;
    case 'J':
      if (only(2)) return event(SpecialKey::Home, {.shift = true});
      if (none) return event(SpecialKey::End, {.ctrl = true});
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> CsiKeyEvent(std::string_view body, std::uint8_t final, bool alt) {
  const std::optional<Parameters> parameters = ParseParameters(body);
  if (!parameters) return std::nullopt;
  // Before the letter keys: st's Delete is "CSI P", which would read as F1.
  if (std::optional<KeyEvent> st = StEditingKeyEvent(*parameters, final, alt)) return st;
  if (const std::optional<SpecialKey> key = final == 'G' ? SpecialKey::Keypad5 : LetterKey(final)) {
    const std::optional<Modifiers> modifiers = LetterKeyModifiers(*parameters);
    if (!modifiers) return std::nullopt;
    return SpecialEvent(*key, WithAlt(*modifiers, alt));
  }
  if (const std::optional<SpecialKey> arrow = LowercaseArrow(final)) {
    if (parameters->count != 0) return std::nullopt;
    return SpecialEvent(*arrow, Modifiers{.shift = true, .alt = alt});
  }
  switch (final) {
    case '~':
      if (parameters->count == 0) return std::nullopt;
      return CsiTildeEvent(*parameters, alt);
    case '$':
    case '^':
    case '@':
      return RxvtModifiedEvent(*parameters, final, alt);
    case 'Z': {  // back tab: Tab with Shift, whatever else is held
      std::optional<Modifiers> modifiers = LetterKeyModifiers(*parameters);
      if (!modifiers) return std::nullopt;
      modifiers->shift = true;
      return ModifiedCharacterEvent(TabCharacter, WithAlt(*modifiers, alt));
    }
    case 'u':
      return CsiUEvent(*parameters, alt);
    default:
      return std::nullopt;  // focus events (I, O), replies and everything else
  }
}

std::optional<KeyEvent> Ss3KeyEvent(std::string_view body, std::uint8_t final, bool alt) {
  const std::optional<Parameters> parameters = ParseParameters(body);
  if (!parameters) return std::nullopt;
  if (const std::optional<SpecialKey> key = LetterKey(final)) {
    const std::optional<Modifiers> modifiers = LetterKeyModifiers(*parameters);
    if (!modifiers) return std::nullopt;
    return SpecialEvent(*key, WithAlt(*modifiers, alt));
  }
  // Keypad keys give their character whatever modifier is held: a digit stays a digit.
  if (const std::optional<KeyCode> keypad = KeypadKeyCode(final)) {
    return KeyPress(*keypad);
  }
  if (parameters->count != 0) return std::nullopt;
  if (const std::optional<SpecialKey> arrow = LowercaseArrow(final)) {
    return SpecialEvent(*arrow, Modifiers{.alt = alt, .ctrl = true});
  }
  if (final == '[') {  // mintty's application escape mode sends the Esc key as "ESC O ["
    return ModifiedCharacterEvent(EscCharacter, Modifiers{.alt = alt});
  }
  return std::nullopt;
}

std::optional<KeyEvent> LinuxFunctionKeyEvent(std::uint8_t final, bool alt) {
  if (final < 'A' || final > 'E') return std::nullopt;
  const auto key = static_cast<SpecialKey>(static_cast<int>(SpecialKey::F1) + final - 'A');
  return SpecialEvent(key, Modifiers{.alt = alt});
}

}  // namespace brindlex
