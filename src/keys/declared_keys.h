#pragma once
// Keys that the terminal's terminfo description declares, read into the decoder's DeclaredKeys: a
// terminal never met before gets its keys read as long as it describes itself. The built-in tables
// stay the first source (they know the modifiers, and some descriptions are wrong), so the decoder
// consults these only for a sequence that the tables name no key.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "keys/key_decoder.h"

namespace brindlex {

// One key string as the description gives it: the capability's name ("kich1") and its bytes.
struct KeyString {
  std::string capability;
  std::string sequence;
};

// The capabilities read from a description: Insert, Delete, Home, End, PgUp, PgDn, the four
// arrows, F1 to F12, and back tab.
inline constexpr std::array<std::string_view, 23> KeyCapabilities = {
    "kich1", "kdch1", "khome", "kend", "kpp",  "knp",  "kcuu1", "kcud1",
    "kcub1", "kcuf1", "kf1",   "kf2",  "kf3",  "kf4",  "kf5",   "kf6",
    "kf7",   "kf8",   "kf9",   "kf10", "kf11", "kf12", "kcbt"};

// The strings that add something: those of a known capability that the decoder reaches as one
// escape sequence and that its built-in tables do not already read as a single key. Any other
// string (a single control byte, text, a sequence the grammar cuts short) is left out, and so
// is a second key for the same sequence.
DeclaredKeys DeclareKeys(const std::vector<KeyString>& strings);

}  // namespace brindlex
