// The character set read from the locale's name, against the C library, which loads the
// locale's files to answer the same question.

#include "posix/locale_charset.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <string>

namespace brindlex {
namespace {

TEST(LocaleCharsetTest, TakesTheFirstVariableThatIsSetAndNotEmpty) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    std::string_view expected;
  };
  const Case cases[] = {
      {"C.UTF-8", "C", "POSIX", "C.UTF-8"},
      {nullptr, "en_GB.UTF-8", "C", "en_GB.UTF-8"},
      {"", "en_GB.UTF-8", "C", "en_GB.UTF-8"},
      {nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8"},
      {"", "", "de_DE.UTF-8", "de_DE.UTF-8"},
      {nullptr, nullptr, nullptr, "C"},
      {"", "", "", "C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CtypeLocaleName(c.all, c.ctype, c.lang), c.expected)
        << (c.all ? c.all : "(unset)") << " / " << (c.ctype ? c.ctype : "(unset)") << " / "
        << (c.lang ? c.lang : "(unset)");
  }
}

TEST(LocaleCharsetTest, ReadsTheCodesetFromTheName) {
  const std::pair<std::string_view, NamedCharset> cases[] = {
      {"C.UTF-8", NamedCharset::Utf8},
      {"en_US.utf8", NamedCharset::Utf8},
      {"de_DE.UTF8@euro", NamedCharset::Utf8},
      {"sr_RS.utf-8@latin", NamedCharset::Utf8},
      {"fr_FR.Utf_8", NamedCharset::Utf8},
      {"C", NamedCharset::Other},
      {"POSIX", NamedCharset::Other},
      {"en_US.ISO-8859-1", NamedCharset::Other},
      {"ja_JP.eucJP", NamedCharset::Other},
      {"ru_RU.KOI8-R", NamedCharset::Other},
      {"en_US.UTF-16", NamedCharset::Other},
      {"en_US.", NamedCharset::Other},
      {"xx.utf8x", NamedCharset::Other},
      // each end of the letters and digits that the name is read by
      {"xx.UTF-89", NamedCharset::Other},
      {"xx.UTF-08", NamedCharset::Other},
      {"xx.UTF-8a", NamedCharset::Other},
      {"xx.UTF-8z", NamedCharset::Other},
      {"xx.UTF-8A", NamedCharset::Other},
      {"xx.UTF-8Z", NamedCharset::Other},
      // The character set follows the modifier's "@", never the part after it.
      {"de_DE@euro.UTF-8", NamedCharset::Unnamed},
      {"hi_IN", NamedCharset::Unnamed},
      {"en_US", NamedCharset::Unnamed},
      {"de_DE@euro", NamedCharset::Unnamed},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(CharsetOfLocaleName(name), expected) << name;
  }
}

// Every spelling that the C library finds a locale for must come out as the locale's own
// character set says.
TEST(LocaleCharsetTest, AgreesWithTheCLibraryForInstalledLocales) {
  const char* const names[] = {
      "C",       "POSIX",       "C.UTF-8",    "C.utf8",           "C.UTF8",          "C.Utf-8",
      "C.utf-8", "en_US.UTF-8", "en_US.utf8", "en_US.ISO-8859-1", "de_DE.UTF-8@euro"};
  int installed = 0;
  for (const char* name : names) {
    const locale_t locale = newlocale(LC_CTYPE_MASK, name, locale_t{});
    if (locale == locale_t{}) continue;
    ++installed;
    const bool utf8 = std::string(nl_langinfo_l(CODESET, locale)) == "UTF-8";
    freelocale(locale);
    const NamedCharset named = CharsetOfLocaleName(name);
    ASSERT_NE(named, NamedCharset::Unnamed) << name;
    EXPECT_EQ(named == NamedCharset::Utf8, utf8) << name;
  }
  // "C" and "POSIX" exist wherever there is a C library.
  EXPECT_GE(installed, 2);
}

}  // namespace
}  // namespace brindlex
