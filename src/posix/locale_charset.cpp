/*
 * Chooses between UTF-8 and ASCII glyphs from the locale's name where that suffices; only a name
 * without a codeset makes the C library load the locale.
 */
#include "posix/locale_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace brindlex {

std::string_view CtypeLocaleName(const char* all, const char* ctype, const char* lang) {
  for (const char* value : {all, ctype, lang}) {
    // The view borrows the caller's string, so that string must outlive it.
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

NamedCharset CharsetOfLocaleName(std::string_view name) {
  if (name == "C" || name == "POSIX") return NamedCharset::Other;
  // Everything from the "@" on is the modifier, dots included.
  const std::string_view head = name.substr(0, name.find('@'));
  const std::size_t dot = head.find('.');
  if (dot == std::string_view::npos) return NamedCharset::Unnamed;
  const std::string_view codeset = head.substr(dot + 1);
  std::string normal;
  // Both tests look at the original c, so a capital is added once, in lower case: "hi_IN.UTF-8@x"
  // gives codeset "UTF-8", then "utf8".
  for (const char c : codeset) {
    if (c >= 'A' && c <= 'Z') normal += static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) normal += c;
  }
  return normal == "utf8" ? NamedCharset::Utf8 : NamedCharset::Other;
}

GlyphSet GlyphsOfLocale() {
  const std::string_view name =
      CtypeLocaleName(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  switch (CharsetOfLocaleName(name)) {
    case NamedCharset::Utf8:
      return GlyphSet::Utf8;
    case NamedCharset::Other:
      return GlyphSet::Ascii;
    case NamedCharset::Unnamed:
      break;
  }
  // Until this call the process is in the "C" locale, whose codeset nl_langinfo would report; if
  // loading fails, that locale stays in force.
  std::setlocale(LC_CTYPE, "");
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8" ? GlyphSet::Utf8 : GlyphSet::Ascii;
}

}  // namespace brindlex
