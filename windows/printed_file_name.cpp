/*
 * Makes the extension and the base of a print file's name from text alone, independently of each
 * other. The extension comes from a word search in two names, the base from the character file's
 * name after checks that can replace it as a whole.
 */
#include "windows/printed_file_name.h"

#include "files/file_path.h"
#include "windows/device_names.h"

namespace {

bool contains(std::u16string_view text, std::u16string_view word) {
  auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
  // Adding on the left avoids an unsigned wrap when the word is longer than the text.
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < word.size() && upper(text[at + i]) == word[i]) ++i;
    if (i == word.size()) return true;
  }
  return false;
}

}  // namespace

std::string printedFileKind(std::u16string_view printerName, std::u16string_view driverName) {
  // The driver's name is searched for both words before the printer's, so it wins where they
  // disagree.
  for (std::u16string_view name : {driverName, printerName}) {
    if (contains(name, u"PDF")) return "PDF";
    if (contains(name, u"XPS")) return "XPS";
  }
  return "PRN";
}

std::string printedFileBase(std::string_view firstLine) {
  const std::string fileName = characterFileName(firstLine);
  const std::string_view base = std::string_view(fileName).substr(0, fileName.size() - 4);  // without ".PLR"
  bool usable = !base.empty() && !isDeviceName(base);
  std::string upper;
  for (char c : base) {
    // One refused character spoils the whole name.
    usable = usable && c != '.' && classifyFileNameCharacter(c) == FileNameCharacter::allowed;
    upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return usable ? upper : "QUARTOK";
}
