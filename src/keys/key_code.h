#pragma once
// KeyCode: one key press as the PC BIOS reports it, an 8-bit character code and a scan code.
// Keys without a character have character 0 and the extended key code as scan code
// (F1 = 59, Up = 72, Left = 75, ...).

#include <cstdint>

namespace brindlex {

struct KeyCode {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

inline constexpr std::uint8_t EnterCharacter = 13;
inline constexpr std::uint8_t BackspaceCharacter = 8;
inline constexpr std::uint8_t EscCharacter = 27;
inline constexpr std::uint8_t LeftScan = 75;

}  // namespace brindlex
