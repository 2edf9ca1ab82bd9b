#include "terminal/locale_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <string_view>

namespace {

// The character of each byte in the locale's character set, when it is
// an 8-bit set; nothing for UTF-8, plain ASCII (C, POSIX) and multibyte
// sets. The locale is in force only while this looks at it, so that
// nothing else in the program changes with it.
std::optional<std::array<char32_t, 256>> eightBitCharactersOfLocale() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "") == nullptr) return std::nullopt;  // a locale that is not installed
  std::optional<std::array<char32_t, 256>> characters;
  const std::string_view codeset = nl_langinfo(CODESET);
  if (codeset != "UTF-8" && codeset != "ANSI_X3.4-1968" && MB_CUR_MAX == 1) {
    characters.emplace();
    for (int byte = 1; byte < 256; ++byte) {
      // A set that composes accents (CP1258) holds a letter back until the
      // next byte shows whether an accent follows: a space then gives it.
      const char bytes[2] = {static_cast<char>(byte), ' '};
      std::mbstate_t state{};
      wchar_t wide = 0;
      const std::size_t length = std::mbrtowc(&wide, bytes, 1, &state);
      if (length == 1 && wide == 0) std::mbrtowc(&wide, bytes + 1, 1, &state);
      (*characters)[static_cast<std::size_t>(byte)] = length == 1 ? static_cast<char32_t>(wide) : 0;
    }
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return characters;
}

}  // namespace

std::string_view chosenLocaleName(const char* all, const char* ctype, const char* lang) {
  for (const char* name : {all, ctype, lang}) {
    if (name != nullptr && *name != '\0') return name;
  }
  return {};
}

bool localeNameGivesUtf8(std::string_view name) {
  if (name.empty() || name == "C" || name == "POSIX") return true;
  // language[_territory][.codeset][@modifier]
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  // The C library's own comparison of code sets: letters in any case,
  // digits, and nothing else ("UTF-8", "utf8", "Utf_8").
  std::string normalized;
  for (char c : codeset) {
    if (c >= 'A' && c <= 'Z') {
      normalized += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      normalized += c;
    }
  }
  return normalized == "utf8";
}

TerminalCharset charsetOfLocale() {
  const std::string_view name =
      chosenLocaleName(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  if (localeNameGivesUtf8(name)) return utf8Charset();
  const std::optional<std::array<char32_t, 256>> characters = eightBitCharactersOfLocale();
  return characters ? eightBitCharset(*characters) : utf8Charset();
}
