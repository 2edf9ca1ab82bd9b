/*
 * Turns an uploaded file's name into the name a save would use, or into a reason for refusing it.
 * The name is decoded to whole characters, shortened, then tested one character at a time so that
 * a refusal can quote the culprit. What passes goes through characterFileName and resolveFilePath,
 * the same path a save takes.
 */
#include "files/uploaded_file_name.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "files/file_path.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

constexpr std::size_t nameLength = 8;  // as characterFileName keeps

StoredFileName refused(std::string reason) { return {{}, std::move(reason)}; }

std::string quoted(char32_t character) {
  std::string text = "\"";
  appendUtf8(text, character);
  return text + "\"";
}

// Drops the " (1)" a browser adds to the name of a second download of the
// same file ("TAVIN (1).PLR"): a blank, a number in parentheses, at the end.
void dropDownloadNumber(std::vector<char32_t>& characters) {
  if (characters.empty() || characters.back() != U')') return;
  std::size_t at = characters.size() - 1;
  while (at > 0 && characters[at - 1] >= U'0' && characters[at - 1] <= U'9') --at;
  // With "TAVIN (12)", `at` stops at 7, the first digit, and five characters remain. No digits, as
  // in "AB ()", or no room for a blank and a parenthesis, as in "(1)", leaves the name alone; the
  // test for 2 also keeps the index from wrapping.
  if (at == characters.size() - 1 || at < 2 || characters[at - 1] != U'(' || characters[at - 2] != U' ') return;
  characters.resize(at - 2);
}

}  // namespace

StoredFileName storedFileNameOf(std::string_view uploadedName) {
  std::vector<char32_t> characters = charactersOfUtf8(uploadedName);
  const auto lastPoint = std::find(characters.rbegin(), characters.rend(), U'.');
  if (lastPoint != characters.rend()) characters.erase(std::prev(lastPoint.base()), characters.end());
  // Must come before the cut to eight, which would turn "TAVIN (1)" into "TAVIN (1" and hide the
  // closing parenthesis.
  dropDownloadNumber(characters);
  if (characters.size() > nameLength) characters.resize(nameLength);
  if (characters.empty()) return refused("the name is empty");

  std::string text;
  for (char32_t character : characters) {
    const int code = cp437OfUnicode(character);
    if (code < 0) return refused(quoted(character) + " is not a character of the PC character set");
    const char c = static_cast<char>(code);
    if (c == '.') return refused("a point in the first eight characters leaves two points in the name");
    switch (classifyFileNameCharacter(c)) {
      case FileNameCharacter::allowed: break;
      case FileNameCharacter::control: return refused("the name holds a control character");
      case FileNameCharacter::forbidden:
      case FileNameCharacter::wildcard:
      case FileNameCharacter::separator: return refused("a file name may not hold " + quoted(character));
    }
    text += c;
  }

  // The name as a save in the top folder gets it.
  const FilePath path = resolveFilePath(characterFileName(text), [](char) { return std::string("/"); });
  if (path.failure) return refused("the rules of file names refuse it");
  // Drops the "/" of the directory supplied above: "/TAVIN.PLR" becomes "TAVIN.PLR".
  return {path.path.substr(1), {}};
}
