/*
 * Picks the first usable locale name from three environment values, then reduces its codeset to
 * lowercase letters and digits to tell whether it means UTF-8.
 */
#include "posix/locale_charset.h"

#include <string>

namespace brindlex {

std::string_view CtypeLocaleName(const char* all, const char* ctype, const char* lang) {
  for (const char* value : {all, ctype, lang}) {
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
  for (const char c : codeset) {
    if (c >= 'A' && c <= 'Z') normal += static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) normal += c;
  }
  // "en_US.UTF-8@x" has the codeset "UTF-8", which becomes "utf8"; a name ending in its dot has an
  // empty codeset and gives Other, not Unnamed.
  return normal == "utf8" ? NamedCharset::Utf8 : NamedCharset::Other;
}

}  // namespace brindlex
