#pragma once
// Code page 437: the glyph of every 8-bit code, as a Unicode code point, and back.

#include <cstdint>
#include <optional>

namespace brindlex {

// The glyph of `code` (code 0 is a blank, U+0020; 32..126 are ASCII).
char32_t Cp437Glyph(std::uint8_t code);

// The code whose glyph is `glyph`, for glyphs at or above U+0080; nothing when none has it.
std::optional<std::uint8_t> Cp437CodeOf(char32_t glyph);

}  // namespace brindlex
