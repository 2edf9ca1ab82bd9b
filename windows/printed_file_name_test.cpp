/*
 * Checks the extension and the base separately, each with a table of inputs and expected text.
 */
#include "windows/printed_file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintedFileName, TheExtensionIsThePrintersKindOfFile) {
  struct Row {
    const char16_t* printer;
    const char16_t* driver;
    const char* kind;
  };
  // The printer called "PDF" has a driver whose name holds neither word, so the printer's own name
  // decides.
  const Row rows[] = {
      {u"Microsoft Print to PDF", u"Microsoft Print To PDF", "PDF"},
      {u"Office", u"Adobe pdf Converter", "PDF"},
      {u"Microsoft XPS Document Writer", u"Microsoft XPS Document Writer v4", "XPS"},
      {u"PDF", u"Wine PostScript Driver", "PDF"},
      {u"Laser on FILE:", u"HP LaserJet 4", "PRN"},
      {u"", u"", "PRN"},
  };
  for (const Row& row : rows) EXPECT_EQ(printedFileKind(row.printer, row.driver), row.kind) << row.kind;
}

TEST(PrintedFileName, IsTheCharacterFilesNameOrQuartokWhereThatCannotBeAFileHere) {
  struct Row {
    const char* firstLine;
    const char* base;
  };
  // The blank counts among the eight characters, so "SIR LANCELOT" ends after "LANC". Byte 0x82
  // stays as it is because only a to z are raised, and LPT10 passes since a device has one digit.
  const Row rows[] = {
      {"Tavin", "TAVIN"},
      {"SIR LANCELOT", "SIR LANC"},
      {"Sir G\x82rald", "SIR G\x82RA"},
      {"", "QUARTOK"},
      {"J.R. SMITH", "QUARTOK"},
      {"AC/DC", "QUARTOK"},
      {"C:TAVIN", "QUARTOK"},
      {"WHO?", "QUARTOK"},
      {"A\x01", "QUARTOK"},
      {"prn", "QUARTOK"},
      {"LPT1", "QUARTOK"},
      {"LPT10", "LPT10"},
  };
  for (const Row& row : rows) EXPECT_EQ(printedFileBase(row.firstLine), row.base) << row.firstLine;
}

}  // namespace
