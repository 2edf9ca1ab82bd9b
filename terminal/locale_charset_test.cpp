/*
 * Checks the two decisions about a locale that need its name alone: which variable supplies the
 * name, and whether that name already means UTF-8. Both functions work on their arguments, so the
 * tests neither change the environment nor need a locale installed.
 */
#include "terminal/locale_charset.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(LocaleName, TheFirstOfLcAllLcCtypeAndLangThatIsSetAndNotEmptyDecides) {
  struct Case {
    const char* all;
    const char* ctype;
    const char* lang;
    std::string_view chosen;
  } cases[] = {
      {"de_DE.ISO-8859-1", "C.UTF-8", "en_US.UTF-8", "de_DE.ISO-8859-1"},
      {nullptr, "C.UTF-8", "de_DE", "C.UTF-8"},
      {nullptr, nullptr, "de_DE", "de_DE"},
      {"", "", "fr_FR.ISO-8859-15", "fr_FR.ISO-8859-15"},  // empty counts as unset
      {"", nullptr, "", ""},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chosenLocaleName(c.all, c.ctype, c.lang), c.chosen) << c.chosen;
  }
}

TEST(LocaleName, UtfEightCAndPosixNeedNoLocaleDataAndOtherNamesDo) {
  struct Case {
    std::string_view name;
    // False means that the name does not settle it, not that the locale has another set.
    bool givesUtf8;
  } cases[] = {
      {"", true},
      {"C", true},
      {"POSIX", true},
      {"en_US.UTF-8", true},
      {"C.utf8", true},
      {"C.UTF-8", true},
      {"de_DE.utf-8", true},
      {"ja_JP.Utf_8", true},
      {"sr_RS.UTF-8@latin", true},
      // An 8-bit set, or one only the data tells.
      {"de_DE.ISO-8859-1", false},
      {"ru_RU.KOI8-R", false},
      {"en_US.UTF-16", false},
      {"en_US.utf", false},
      {"C.", false},
      // No code set: the locale's default, often 8-bit.
      {"de_DE", false},
      {"de_DE@euro", false},
      {"german", false},
      {"c", false},
      {"POSIX.ISO-8859-1", false},
  };
  for (const Case& c : cases) {
    // "Utf_8" is reduced to "utf8" and matches, while "UTF-16" gives "utf16". Case is ignored in
    // the code set alone, so "c" is not the C locale.
    EXPECT_EQ(localeNameGivesUtf8(c.name), c.givesUtf8) << c.name;
  }
}

}  // namespace
