#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8Test, CharactersAndBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<char32_t> characters;
  };
  const char32_t bad = replacementCharacter;
  const Case cases[] = {
      {"", {}},
      {"aZ ", {U'a', U'Z', U' '}},
      {"\xc3\xa9\xe2\x95\x94\xf0\x9f\x98\x80", {0xE9, 0x2554, 0x1F600}},
      {"\x80" "a", {bad, U'a'}},                // a stray continuation byte
      {"\xc3" "a", {bad, U'a'}},                // cut short
      {"\xe2\x82", {bad}},                      // cut short at the end
      {"\xc1\x81", {bad, bad}},                 // an overlong form
      {"\xed\xa0\x80", {bad}},                  // a surrogate
      {"\xf4\x90\x80\x80", {bad}},              // past U+10FFFF
      {"\xff\xfe", {bad, bad}},
  };
  for (const Case& c : cases) EXPECT_EQ(charactersOfUtf8(c.text), c.characters) << c.text;
}

}  // namespace
