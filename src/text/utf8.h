#pragma once
// UTF-8 encoding of a code point, for drawing glyphs on a terminal and for writing down what
// a terminal shows.

#include <string>

namespace brindlex {

// Appends the UTF-8 form of `codePoint`, one to four bytes. `codePoint` must be a Unicode
// scalar value (at most U+10FFFF, no surrogate): nothing else has a UTF-8 form.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace brindlex
