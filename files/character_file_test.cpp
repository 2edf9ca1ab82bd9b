/*
 * Checks the character file in both directions, with memory standing in for the disk. Records
 * written through a CharacterFile must give exact bytes, and bytes read back must give the right
 * fields, leave the right bytes for the next field, or end the run with the right report. Most
 * whole-file cases are made from the golden bytes of one character by cutting, replacing or
 * inserting. Loads that are expected to fail go through run(), which hands the end of the run back
 * to the test as an exit status.
 */
#include "files/character_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "files/character_file_format.h"
#include "shell/line_conversion.h"
#include "testing/expected_screens.h"
#include "testing/screen_testing.h"
#include "testing/tavin_character.h"

namespace {

// A character file in memory. Reads hand out at most `chunk` bytes at a
// time, so that refills happen in the middle of fields.
class MemoryChannel final : public FileChannel {
 public:
  explicit MemoryChannel(std::string bytes = {}, std::size_t readSize = 512) : input(std::move(bytes)), chunk(readSize) {}
  std::size_t read(unsigned char* buffer, std::size_t size) override {
    // The count never passes what is left of the input, so once position reaches its end every
    // call gives 0, which is how a channel reports the end of the file.
    std::size_t count = std::min({size, chunk, input.size() - position});
    input.copy(reinterpret_cast<char*>(buffer), count, position);
    position += count;
    ++reads;
    return count;
  }
  void write(const unsigned char* bytes, std::size_t size) override {
    output.append(reinterpret_cast<const char*>(bytes), size);
    writes.push_back(size);
  }
  std::string input;
  std::size_t chunk;
  std::size_t position = 0;
  // Counts the calls, including those that give 0 bytes, so a test can tell whether the channel
  // was asked again after the end.
  int reads = 0;
  std::string output;
  // The size of each write in order, which shows where the buffer was emptied.
  std::vector<std::size_t> writes;
};

const std::string tavinBytes(tavinFileBytes);

std::string written(const CharacterRecord& character) {
  MemoryChannel channel;
  CharacterFile file(channel);
  writeCharacterFile(character, file);
  // Without the flush, whatever has not filled a whole buffer stays in the CharacterFile. The
  // golden file with its 104 bytes would come out empty.
  file.flush();
  return channel.output;
}

// Reads through the CharacterFile and not the channel, so bytes already buffered or pushed back
// are part of the result.
std::string rest(CharacterFile& file) {
  std::string bytes;
  for (int byte = file.nextByte(); byte != CharacterFile::endOfFile; byte = file.nextByte()) {
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

// Reads with the headless platform installed, so that a failing read
// reports on standard output and ends the run.
class CharacterFileTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // With neither console present, a fatal error's report goes to headless.standardOutput, where
    // the whole-file cases compare it.
    headless.inputConsole = false;
    headless.outputConsole = false;
  }
};

TEST_F(CharacterFileTest, TavinIsWrittenAsTheGoldenFile) {
  std::string bytes = written(tavinCharacter());
  EXPECT_EQ(bytes, tavinBytes);
  EXPECT_EQ(bytes.size(), 104u);

  // Opened in binary mode so that the CR LF line ends reach the comparison unchanged on every
  // platform.
  std::ifstream fixture(std::filesystem::path(__FILE__).parent_path() / "testdata" / "TAVIN.PLR", std::ios::binary);
  ASSERT_TRUE(fixture) << "the fixture file beside this test";
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fixture), {}), bytes);
}

TEST_F(CharacterFileTest, GoldenFileReadsAsTavin) {
  // Pieces of 7 bytes: the first ends exactly after "TAVIN" and its line end, the second after the
  // blank that begins the third line.
  MemoryChannel channel(tavinBytes, 7);
  CharacterFile file(channel);
  CharacterRecord loaded;
  readCharacterFile(file, loaded);
  EXPECT_EQ(loaded, tavinCharacter());
}

TEST_F(CharacterFileTest, StartUpRecordIsZerosAndEmptyLines) {
  // A zero is written with a blank on each side, and an empty text as a bare line end without
  // quotes. The order is one text, seven numbers, four texts and three numbers.
  EXPECT_EQ(written(CharacterRecord{}), "\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n\r\n\r\n\r\n\r\n 0 \r\n 0 \r\n 0 \r\n");
}

TEST_F(CharacterFileTest, LongFilesAreWrittenInPiecesOf512Bytes) {
  CharacterRecord character = tavinCharacter();
  character.name = std::string(1000, 'N');
  MemoryChannel channel;
  CharacterFile file(channel);
  writeCharacterFile(character, file);
  // The file has 1000 + 99 = 1099 bytes. Two full buffers leave during writing, and the last 75
  // bytes wait for flush().
  EXPECT_EQ(channel.writes, std::vector<std::size_t>({512, 512}));
  file.flush();
  EXPECT_EQ(channel.writes.back(), 1099u - 1024u);
  // Position 5 is just past "TAVIN", so the rest of the golden file follows the long name
  // unchanged.
  EXPECT_EQ(channel.output, std::string(1000, 'N') + tavinBytes.substr(5));
}

// ---- Field reading -------------------------------------------------------------

struct FieldCase {
  const char* what;
  std::string bytes;
  std::variant<std::string, Number> value;  // a text field or a number field
  std::string rest;                         // what the next field starts with
};

TEST_F(CharacterFileTest, FieldsReadByTheFieldRules) {
  using namespace std::string_literals;
  // Texts with a NUL byte are built with an explicit length, since a plain literal would stop at
  // the NUL. In "1\0" "5\r\n" the literal is split so that the 5 is not taken into the octal
  // escape. As an example of the rules, in " 15 16 \r\n" the blank ends the 15, skipToNextField
  // reads the 1 of 16 and gives it back, and "16 \r\n" remains.
  const FieldCase cases[] = {
      {"plain text", "TAVIN\r\nX", "TAVIN"s, "X"},
      {"blanks around a text", "   TAVIN   \r\n", "TAVIN"s, ""},
      {"leading tabs go, a trailing tab stays", "\t A\t \r\n", "A\t"s, ""},
      {"only blanks", "    \r\nX", ""s, "X"},
      {"empty line", "\r\nX", ""s, "X"},
      {"a comma ends an unquoted text", "SMITH, JOHN\r\n", "SMITH"s, " JOHN\r\n"},
      {"CR alone ends a line", "AB\rCD", "AB"s, "CD"},
      {"LF alone does not", "AB\nCD\r\nEF", "ABCD"s, "EF"},
      {"a CR after line feeds is dropped", "AB\n\rCD\r\n", "ABCD"s, ""},
      {"NUL bytes are dropped", std::string("A\0B\r\n", 5), "AB"s, ""},
      {"quotes inside an unquoted text", "A\"B\" C\r\n", "A\"B\" C"s, ""},
      {"a CR followed by another byte", "AB\rX\r\n", "AB"s, "X\r\n"},
      {"1Ah ends the text and the file", "AB\x1A\r\nCD", "AB"s, ""},
      {"quoted text keeps commas and blanks", "\" SIR, X \"  \r\nN", " SIR, X "s, "N"},
      {"quoted text keeps line ends", "\"A\r\nB\"\r\n", "A\r\nB"s, ""},
      {"after a closing quote the next field begins", "\"AB\" 18\r\n", "AB"s, "18\r\n"},
      {"a comma after a closing quote", "\"AB\" ,C", "AB"s, "C"},
      {"an unclosed quote runs to the end", std::string("\"A\0BC\r\n", 7), "ABC\r\n"s, ""},
      {"a number with its blanks", " 15 \r\nX", Number{15}, "X"},
      {"negative", "-2 \r\n", Number{-2}, ""},
      {"fraction", " .5 \r\n", Number{0.5f}, ""},
      {"letters read as 0", "ABC\r\nX", Number{0}, "X"},
      {"a leading number counts", "12ABC\r\n", Number{12}, ""},
      {"a comma ends a number", "1,5\r\n", Number{1}, "5\r\n"},
      {"two numbers on a line", " 15 16 \r\n", Number{15}, "16 \r\n"},
      {"an empty number line", "\r\nX", Number{0}, "X"},
      {"tabs inside a number are ignored", "1\t8\r\n", Number{18}, ""},
      {"line feeds stay in a number", "1\n8\r\n", Number{18}, ""},
      {"a CR after line feeds in a number", "\n\r5\r\n", Number{5}, ""},
      {"NUL in a number", std::string("1\0" "5\r\n", 4), Number{15}, ""},
      {"quotes mean nothing in a number", "\"15\"\r\n", Number{0}, ""},
      {"hexadecimal", "&H12\r\n", Number{18}, ""},
      {"a number at the end without a line end", " 3", Number{3}, ""},
  };
  for (const FieldCase& c : cases) {
    // One byte for each read puts a refill between any two bytes, also between a carriage return
    // and its line feed and around a byte that is given back.
    MemoryChannel channel(c.bytes, 1);
    CharacterFile file(channel);
    // The type held by the expected value picks the reader: a string means readTextField, a Number
    // means readNumberField.
    if (const auto* text = std::get_if<std::string>(&c.value)) {
      EXPECT_EQ(readTextField(file), *text) << c.what;
    } else {
      EXPECT_EQ(readNumberField(file), std::get<Number>(c.value)) << c.what;
    }
    // Shows where the field stopped. A line feed left behind or a byte too many taken would not
    // show in the value alone.
    EXPECT_EQ(rest(file), c.rest) << c.what;
  }
}

TEST_F(CharacterFileTest, TheEndOfFileIsReportedAgainAndTheMarkIsNeverPassed) {
  // The literal is split because "\x1AB" would be read as a single hexadecimal escape.
  MemoryChannel channel("A\x1A" "B");
  CharacterFile file(channel);
  EXPECT_EQ(file.nextByte(), 'A');
  EXPECT_EQ(file.nextByte(), CharacterFile::endOfFile);
  EXPECT_EQ(file.nextByte(), CharacterFile::endOfFile);
  // All three bytes arrive with the first read. The later calls report the end from the mark,
  // without asking the channel again.
  EXPECT_EQ(channel.reads, 1);
}

// ---- Whole files -------------------------------------------------------------------

struct FileCase {
  const char* what;
  std::string bytes;
  CharacterRecord expected;  // when `failure` is empty
  std::string failure;       // the report line when the load ends the run
};

std::string tavinWithLineEnds(const std::string& lineEnd) {
  std::string bytes = tavinBytes;
  // The search goes on behind the line end just put in, so replaced text is never examined again.
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + lineEnd.size())) {
    bytes.replace(at, 2, lineEnd);
  }
  return bytes;
}

TEST_F(CharacterFileTest, WholeFilesLoadOrEndTheRun) {
  // The number after the message tells which reader failed: 0080 for a text field, 0090 for a
  // number field. An empty file fails at the name, a text; one without its last line fails at the
  // level, a number. With LF alone no line end stops the name, which swallows the whole file, so
  // the strength is the field that finds the end.
  const std::string pastEndText = reportText("Input past end of file", "7000:0080");
  const std::string pastEndNumber = reportText("Input past end of file", "7000:0090");
  const std::string overflow = reportText("Overflow", "7000:0090");

  // Every field after the name comes from the line before its own.
  const CharacterRecord smith{.name = "SMITH", .race = "LONGSWORD", .characterClass = "HALF-ELF", .strength = 0,
                              .exceptionalStrength = 5, .intelligence = 18, .wisdom = 12, .dexterity = 9,
                              .constitution = 15, .charisma = 16, .level = 76, .hitPoints = 8, .armorClass = 0,
                              .armorName = "27", .weaponName = "CHAIN MAIL"};
  // The comma ends the name, so " JOHN" is read as the strength and gives 0, and 18 lands in the
  // intelligence. "RANGER" becomes the armour class 0, and the last line, 3, is never read.
  std::string smithBytes = "SMITH, JOHN" + tavinBytes.substr(5);

  std::string editorBytes =  // extra blanks around the numbers, no final line end
      "  TAVIN\r\n18\r\n   12   \r\n9\r\n 15\r\n16  \r\n\t8\r\n27\r\nCHAIN MAIL   \r\nLONGSWORD\r\nHALF-ELF\r\n"
      "RANGER\r\n5\r\n76\r\n3";
  // The last " 3 " is the level line. Cutting there leaves fourteen complete lines.
  std::string fourteenLines = tavinBytes.substr(0, tavinBytes.rfind(" 3 "));
  std::string earlyMark = tavinBytes;
  // The mark goes in front of the armour name, so the numbers before it still load and a text
  // field is the first to meet the end.
  earlyMark.insert(earlyMark.find("CHAIN"), "\x1A");

  const FileCase cases[] = {
      {"the golden file", tavinBytes, tavinCharacter(), ""},
      {"extra blanks, no final line end", editorBytes, tavinCharacter(), ""},
      {"CR alone", tavinWithLineEnds("\r"), tavinCharacter(), ""},
      {"more than fifteen lines", tavinBytes + "EXTRA\r\n 99 \r\n", tavinCharacter(), ""},
      {"a mark after the last line", tavinBytes + "\x1A" "GARBAGE", tavinCharacter(), ""},
      {"NUL bytes", "TA" + std::string(1, '\0') + "VIN" + tavinBytes.substr(5), tavinCharacter(), ""},
      {"a comma in the name shifts every field", smithBytes, smith, ""},
      {"LF alone", tavinWithLineEnds("\n"), {}, pastEndNumber},
      {"fourteen lines", fourteenLines, {}, pastEndNumber},
      {"empty file", "", {}, pastEndText},
      {"a mark in the middle", earlyMark, {}, pastEndText},
      {"a number too large", "TAVIN\r\n 1E39 \r\n", {}, overflow},
      {"a number too large before a suffix", "TAVIN\r\n 1E40% \r\n", {}, overflow},
  };
  for (const FileCase& c : cases) {
    // Output piles up over the cases, and the comparison below needs the report of this case
    // alone.
    headless.standardOutput.clear();
    MemoryChannel channel(c.bytes);
    CharacterFile file(channel);
    CharacterRecord loaded;
    RunResult result = run([&] { readCharacterFile(file, loaded); });
    if (c.failure.empty()) {
      EXPECT_TRUE(result.returned) << c.what << ": " << headless.standardOutput;
      EXPECT_EQ(loaded, c.expected) << c.what;
    } else {
      // The loaded record is not compared here, because fields are assigned as they are read: when
      // "TAVIN\r\n 1E39 \r\n" overflows, the name is already in place.
      EXPECT_EQ(result.exitStatus, 1) << c.what;
      EXPECT_EQ(headless.standardOutput, "\r\n" + c.failure + "\r\n") << c.what;
    }
  }
}

// ---- Round trips ---------------------------------------------------------------------

TEST_F(CharacterFileTest, AwkwardTextsComeBackAsThemselves) {
  struct TripCase {
    std::string text;
    std::string line;  // how the text stands in the file
  };
  // Quotes appear where the bare text would read back differently: for a comma, a line end byte, a
  // leading blank or tab, or a trailing blank. A trailing tab needs none, since trimField removes
  // only blanks at that end. A text that contains a quote is written bare, and reads back here
  // because it does not begin with one.
  const TripCase cases[] = {
      {"SIR LANCELOT, THE BRAVE", "\"SIR LANCELOT, THE BRAVE\""},
      {" LEADING BLANK", "\" LEADING BLANK\""},
      {"TRAILING BLANK ", "\"TRAILING BLANK \""},
      {"\tTAB", "\"\tTAB\""},
      {"TWO\r\nLINES", "\"TWO\r\nLINES\""},
      {"LINE\nFEED", "\"LINE\nFEED\""},
      {"   ", "\"   \""},
      {",", "\",\""},
      {"TRAILING TAB\t", "TRAILING TAB\t"},
      {"A \"NICK\" B", "A \"NICK\" B"},
      {"CAF\x90 \x81\xE1", "CAF\x90 \x81\xE1"},
      {std::string(700, 'X'), std::string(700, 'X')},
      {"", ""},
  };
  for (const TripCase& c : cases) {
    CharacterRecord character = tavinCharacter();
    character.name = c.text;
    // Weapon and race stand on neighbouring lines, so after the closing quote of the first the
    // reader must leave the opening quote of the second unread.
    character.race = c.text;
    character.weaponName = c.text;
    std::string bytes = written(character);
    // The name is the first line of the file, so its written form starts at byte 0.
    EXPECT_EQ(bytes.substr(0, c.line.size() + 2), c.line + "\r\n") << c.line;

    MemoryChannel channel(bytes, 100);
    CharacterFile file(channel);
    CharacterRecord loaded;
    readCharacterFile(file, loaded);
    EXPECT_EQ(loaded, character) << c.line;
  }
}

TEST_F(CharacterFileTest, NumbersComeBackAsWritten) {
  CharacterRecord character = tavinCharacter();
  character.strength = -3;
  character.intelligence = 2.5f;
  character.wisdom = 0.001f;
  character.dexterity = 1234567;
  character.constitution = -0.25f;
  character.charisma = 1e20f;
  // Eight digits, one more than are written, so this number alone cannot come back unchanged.
  character.hitPoints = 16777216;
  std::string bytes = written(character);
  // The seven numbers stand on consecutive lines after the name. A positive number gets a leading
  // blank in place of the sign, and each number a trailing blank.
  EXPECT_NE(bytes.find("\r\n-3 \r\n 2.5 \r\n .001 \r\n 1234567 \r\n-.25 \r\n 1E+20 \r\n 1.677722E+07 \r\n"),
            std::string::npos);
  MemoryChannel channel(bytes);
  CharacterFile file(channel);
  CharacterRecord loaded;
  readCharacterFile(file, loaded);
  character.hitPoints = 16777220.0f;  // seven significant digits are written
  EXPECT_EQ(loaded, character);
}

// ---- Type suffixes -------------------------------------------------------------

// A suffix that does not fit its number makes a typed line unusable ("Type
// mismatch"); in a character file it ends the number before it. Each text
// is typed as a whole line, and stands as the level line of TAVIN's file,
// which is loaded and saved back.
TEST_F(CharacterFileTest, TypeSuffixesThroughLineEntryAndCharacterFiles) {
  struct SuffixCase {
    std::string text;
    bool typedUsable;  // otherwise "Type mismatch"
    Number value;      // read from the file, and typed when usable
    // The level line after loading and saving, without its CR LF.
    std::string savedBack;
  };
  // Hexadecimal numbers take the sign of 16 bits up to four digits, so &HFFFF% is -1 and fits,
  // while &H10000% is 65536 and does not.
  const SuffixCase cases[] = {
      // "!" and "#" fit every number.
      {"3.5!", true, 3.5f, " 3.5 "},
      {"1E2#", true, 100, " 100 "},
      {"40000!", true, 40000, " 40000 "},
      {"-2.5E-1#", true, -0.25f, "-.25 "},
      // "%": whole numbers without point or exponent from -32768 to 32767.
      {"3%", true, 3, " 3 "},
      {"-32768%", true, -32768, "-32768 "},
      {"32767%", true, 32767, " 32767 "},
      {"32768%", false, 32768, " 32768 "},
      {"-32769%", false, -32769, "-32769 "},
      {"40000%", false, 40000, " 40000 "},
      {"3.5%", false, 3.5f, " 3.5 "},
      {"5.%", false, 5, " 5 "},
      {"1E2%", false, 100, " 100 "},
      {"&HFFFF%", true, -1, "-1 "},
      {"&H10000%", false, 65536, " 65536 "},
      // "&": whole numbers from -2147483648 to 2147483647.
      {"40000&", true, 40000, " 40000 "},
      {"-2147483648&", true, -2147483648.0f, "-2.147484E+09 "},
      {"2147483648&", false, 2147483648.0f, " 2.147484E+09 "},
      {"2.5&", false, 2.5f, " 2.5 "},
      {"1E2&", false, 100, " 100 "},
      // Blanks before the suffix, and text after it.
      {"12\t%", true, 12, " 12 "},
      {"1.5\t%", false, 1.5f, " 1.5 "},
      {"1.5%2", false, 1.5f, " 1.5 "},
  };
  const std::string levelLine = " 3 \r\n";
  for (const SuffixCase& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    ConvertedLine typed = convertNumberLine(c.text);
    EXPECT_EQ(typed.usable, c.typedUsable);
    EXPECT_EQ(typed.message, c.typedUsable ? "" : "Type mismatch");
    if (c.typedUsable) {
      EXPECT_EQ(typed.value.number, c.value);
    }

    // The level line is 5 bytes long, so the first 99 of the 104 bytes are kept and the text takes
    // its place. The blank behind the text ends the number field, and the line end is then
    // skipped.
    std::string bytes = tavinBytes.substr(0, tavinBytes.size() - levelLine.size()) + " " + c.text + " \r\n";
    MemoryChannel channel(bytes);
    CharacterFile file(channel);
    CharacterRecord loaded;
    readCharacterFile(file, loaded);
    EXPECT_EQ(loaded.level, c.value);
    std::string saved = written(loaded);
    // The level is the last field written, so the end of the saved file is compared.
    EXPECT_EQ(saved.substr(saved.size() - c.savedBack.size() - 2), c.savedBack + "\r\n");
  }
  // Typed, a suffix that does not fit is refused before the size of the
  // number is looked at; in a file, 1E40 before it overflows (whole files).
  EXPECT_EQ(convertNumberLine("1E40%").message, "Type mismatch");
}

}  // namespace
