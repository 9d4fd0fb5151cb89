#pragma once
// The character set of the locale, told by the locale's name in the environment. The program
// needs nothing else of the locale, and loading one (its character tables alone are some
// 350 KiB) would cost more memory than the rest of the program.

#include <string_view>

#include "screen/renderer.h"

namespace brindlex {

// The name the C library takes for LC_CTYPE: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty, else "C". A null pointer stands for a variable that is not set.
std::string_view CtypeLocaleName(const char* all, const char* ctype, const char* lang);

enum class NamedCharset {
  Utf8,     // the name says UTF-8: ".UTF-8", ".utf8", ...
  Other,    // the name says another character set, or is "C" or "POSIX" (ASCII)
  Unnamed,  // a language without a character set, such as "hi_IN": only its locale files know
};

// What a locale name "language[_territory][.codeset][@modifier]" says of its character set.
// Codesets compare as the C library compares them: letters and digits only, case ignored.
NamedCharset CharsetOfLocaleName(std::string_view name);

// How codes outside printable ASCII are drawn in this process's locale: as UTF-8 glyphs when its
// character set is UTF-8, else as "?". The locale is loaded only when its name does not say.
GlyphSet GlyphsOfLocale();

}  // namespace brindlex
