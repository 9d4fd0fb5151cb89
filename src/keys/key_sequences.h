#pragma once
// What a complete escape sequence from a terminal names: a key with its modifiers, mapped to its
// BIOS pair, a break request (Ctrl+\ sent as a CSI-u or modifyOtherKeys sequence), or nothing
// (a sequence that is no key: replies, paste markers, focus events, keys without a PC code).

#include <cstdint>
#include <optional>
#include <string_view>

#include "keys/key_code.h"

namespace brindlex {

// "ESC [ body final". `body` is what stands between the '[' and the final byte: parameter and
// intermediate bytes. `alt` is set when one more ESC came first (urxvt's and tmux's Alt).
// The rxvt modifier suffixes $ ^ @ arrive as the final byte.
std::optional<KeyEvent> CsiKeyEvent(std::string_view body, std::uint8_t final, bool alt);

// "ESC O body final", body being the optional parameters of the modified forms.
std::optional<KeyEvent> Ss3KeyEvent(std::string_view body, std::uint8_t final, bool alt);

// "ESC [ [ final": the Linux console's F1..F5.
std::optional<KeyEvent> LinuxFunctionKeyEvent(std::uint8_t final, bool alt);

}  // namespace brindlex
