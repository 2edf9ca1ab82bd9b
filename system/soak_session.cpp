/*
 * Builds the soak test's input: a string of keystrokes drawn from a seeded generator, and beside
 * it a model of the record and of the files those keys should leave. The constructor does all the
 * work, from a fixed start through random main-menu visits to a fixed end. Each visit appends its
 * keys and updates the model in the same step, so the two must be changed together. Rolled values
 * are kept as ranges, and saves and loads copy the whole record, ranges included, to and from the
 * file map. The free functions turn a record into expected file and print bytes, or compare a file
 * with it.
 */
#include "system/soak_session.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace std::string_view_literals;

// The ends differ, so a rolled score counts as not known until it is typed over or a load replaces
// it.
constexpr Whole rolledScore{3, 18};
constexpr Whole rolledExceptionalStrength{0, 100};  // 0 unless the strength rolled is 18

// A whole number as the program writes it: the sign position, the digits
// and one blank.
std::string numberText(int value) {
  // The sign position is a blank for zero and above: 18 becomes " 18 ", -3 becomes "-3 ".
  return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

// ---------------------------------------------------------------------------
// The menus as the session sees them
// ---------------------------------------------------------------------------

// The by-hand menu's keys 1 to 6.
constexpr std::array<Whole SoakCharacter::*, 6> scoreFields = {
    &SoakCharacter::strength,     &SoakCharacter::intelligence, &SoakCharacter::wisdom,
    &SoakCharacter::dexterity,    &SoakCharacter::constitution, &SoakCharacter::charisma};

// The order is that of the race menu's keys: key 1 is index 0. Key 7 of that menu has no entry
// because it picks no race.
constexpr std::array<const char*, 6> races = {"HUMAN", "DWARF", "ELF", "GNOME", "HALF-ELF", "HALFLING"};

struct ClassChoice {
  const char* name;
  // The most hit points one level can give; level() multiplies it by the level for the upper
  // bound.
  int die;
};
// Index is menu key minus one, and takesRace() numbers its cases the same way, so reordering one
// means reordering the other.
constexpr std::array<ClassChoice, 8> classes = {{{"FIGHTER", 10},
                                                 {"PALADIN", 10},
                                                 {"RANGER", 10},
                                                 {"CLERIC", 8},
                                                 {"DRUID", 8},
                                                 {"MAGIC-USER", 4},
                                                 {"ILLUSIONIST", 4},
                                                 {"THIEF", 8}}};

// Whether choosing class key `key` (1 to 8) with `race` shows no warning.
bool takesRace(int key, const std::string& race) {
  // Half-elves are included despite the name. While no race is chosen the text is empty, and only
  // keys 1, 4 and 8 pass.
  const bool humanOrElf = race == "HUMAN" || race == "ELF" || race == "HALF-ELF";
  switch (key) {
    case 2: return race == "HUMAN";
    case 3: case 5: case 6: return humanOrElf;
    case 4: return race != "HALFLING";
    case 7: return race == "HUMAN" || race == "GNOME";
    // Keys 1 and 8 pass for every race, so raceAndClass() always has at least one class to draw
    // from.
    default: return true;
  }
}

int dieOf(const std::string& characterClass) {
  for (const ClassChoice& choice : classes) {
    if (characterClass == choice.name) return choice.die;
  }
  return 10;
}

constexpr std::array<const char*, 9> weapons = {"MACE",        "BATTLE AXE", "WAR HAMMER",    "DAGGER",          "SHORT SWORD",
                                                "LONGSWORD",   "BROADSWORD", "BASTARD SWORD", "TWO-HANDED SWORD"};

struct ArmorChoice {
  const char* name;
  int armorClass;
};
// Again in the order of the menu keys. Name and armor class belong together, since equipment()
// sets both from one choice.
constexpr std::array<ArmorChoice, 5> armors = {
    {{"LEATHER", 8}, {"CHAIN MAIL", 5}, {"RING MAIL", 7}, {"PARTIAL PLATE MAIL", 3}, {"FULL PLATE MAIL", 1}}};

// ---------------------------------------------------------------------------
// The character file, line by line
// ---------------------------------------------------------------------------

struct FileLine {
  // Exactly one of the two pointers is set in each entry. It tells whether the line is compared as
  // text or as a number.
  std::string SoakCharacter::*text;
  Whole SoakCharacter::*number;
};

// The order of the lines in the file, which is also the order of SoakCharacter's fields. Writing,
// checking and known() all walk this table, so a new field has to be added here to be seen by
// them.
constexpr std::array<FileLine, 15> fileLines = {{
    {&SoakCharacter::name, nullptr},
    {nullptr, &SoakCharacter::strength},
    {nullptr, &SoakCharacter::intelligence},
    {nullptr, &SoakCharacter::wisdom},
    {nullptr, &SoakCharacter::dexterity},
    {nullptr, &SoakCharacter::constitution},
    {nullptr, &SoakCharacter::charisma},
    {nullptr, &SoakCharacter::hitPoints},
    {&SoakCharacter::armorName, nullptr},
    {&SoakCharacter::weaponName, nullptr},
    {&SoakCharacter::race, nullptr},
    {&SoakCharacter::characterClass, nullptr},
    {nullptr, &SoakCharacter::armorClass},
    {nullptr, &SoakCharacter::exceptionalStrength},
    {nullptr, &SoakCharacter::level},
}};

// The session's texts hold no line breaks and no blanks at their ends; a
// comma is the one thing that makes the program quote a text.
std::string textLine(const std::string& text) {
  return text.find(',') == std::string::npos ? text : "\"" + text + "\"";
}

// The value of a number line written as numberText writes it.
bool readWholeNumber(const std::string& line, int& value) {
  // The shortest number line is three characters, such as " 0 ".
  if (line.size() < 3 || (line.front() != ' ' && line.front() != '-') || line.back() != ' ') return false;
  const std::string digits = line.substr(1, line.size() - 2);
  // At most seven digits, so that std::stoi can't overflow an int.
  if (digits.empty() || digits.size() > 7 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(digits) * (line.front() == '-' ? -1 : 1);
  // Writing the value back refuses forms the digits test lets through: " 07 " reads as 7 but is
  // written " 7 ", and "-0 " comes back as " 0 ". The output value has already been set when this
  // fails.
  return numberText(value) == line;
}

// The characters in the working directory before the run, by file name.
std::map<std::string, SoakCharacter> preparedCharacters() {
  auto w = Whole::exactly;
  std::map<std::string, SoakCharacter> prepared;
  // The values are positional, in SoakCharacter's field order: name, six scores, hit points,
  // armor, weapon, race, class, armor class, exceptional strength, level.
  prepared["TAVIN.PLR"] = {"TAVIN", w(18), w(12), w(9), w(15), w(16), w(8), w(27), "CHAIN MAIL",
                           "LONGSWORD", "HALF-ELF", "RANGER", w(5), w(76), w(3)};
  // The key must be what characterFileNameOf() makes of the name, here its first eight characters
  // in capitals. Then a save after loading this character replaces the same file.
  prepared["KNIGHT01.PLR"] = {"Knight01 of the Soak", w(17), w(10), w(13), w(9), w(16), w(17), w(41),
                              "FULL PLATE MAIL", "BASTARD SWORD", "HUMAN", "PALADIN", w(1), w(0), w(5)};
  // The comma makes this name a quoted line in the file, and the file name has a blank in it.
  prepared["SIR LANC.PLR"] = {"SIR LANCELOT, THE BRAVE", w(18), w(11), w(12), w(14), w(15), w(16), w(60),
                              "PARTIAL PLATE MAIL", "BROADSWORD", "HUMAN", "FIGHTER", w(3), w(100), w(7)};
  // A character without a name: the next sheet asks for one again.
  prepared["ANON.PLR"] = {"", w(7), w(17), w(12), w(16), w(10), w(11), w(9), "LEATHER",
                          "DAGGER", "GNOME", "ILLUSIONIST", w(8), w(0), w(3)};
  // Empty armor and weapon names give two empty lines in the file.
  prepared["ELWEN.PLR"] = {"Elwen", w(9), w(18), w(14), w(17), w(11), w(13), w(6), "",
                           "", "ELF", "MAGIC-USER", w(0), w(0), w(2)};
  return prepared;
}

}  // namespace

// ---------------------------------------------------------------------------
// Expected bytes
// ---------------------------------------------------------------------------

bool SoakCharacter::known() const {
  for (const FileLine& line : fileLines) {
    // Only numbers can be uncertain; text fields are skipped because the model always holds them
    // exactly.
    if (line.number != nullptr && !(this->*line.number).known()) return false;
  }
  return true;
}

// Names that agree in their first eight characters, apart from case, share one file, and the later
// save replaces the earlier.
std::string characterFileNameOf(const std::string& name) {
  std::string fileName = name.substr(0, 8);
  for (char& c : fileName) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return fileName + ".PLR";
}

std::string characterFileBytes(const SoakCharacter& character) {
  std::string bytes;
  for (const FileLine& line : fileLines) {
    // Only the low end of a range is written, so the bytes mean something only for a character
    // whose known() is true.
    bytes += line.text != nullptr ? textLine(character.*line.text) : numberText((character.*line.number).low);
    bytes += "\r\n";
  }
  return bytes;
}

std::string printedSheetOf(const SoakCharacter& c) {
  auto number = [](Whole value) { return numberText(value.low); };
  std::string strength = "STRENGTH" + number(c.strength);
  // Strength 18 with 76 gives "STRENGTH 18 / 76 "; any other strength has no slash part. The extra
  // blank before the line end is added below in both cases.
  if (c.strength.low == 18) strength += "/" + number(c.exceptionalStrength);
  // The test compares this byte for byte with the print job, so spellings and blanks must stay as
  // they are.
  return c.name + "\r\n" +
         "RACE " + c.race + "\r\n" +
         "CLASS " + c.characterClass + "\r\n" +
         "AC= " + number(c.armorClass) + "\r\n" +
         strength + " \r\n" +
         "INTELLEGENCE" + number(c.intelligence) + "\r\n" +
         "WISDOM" + number(c.wisdom) + "\r\n" +
         "DEXTERITY" + number(c.dexterity) + "\r\n" +
         "CONSTITIUTION" + number(c.constitution) + "\r\n" +
         "CHARISMA" + number(c.charisma) + "\r\n" +
         "\r\n" +
         "LEVEL" + number(c.level) + "HIT POINTS" + number(c.hitPoints) + "\r\n" +
         "ARMOR: " + c.armorName + "\r\n" +
         "WEAPON: " + c.weaponName + "\r\n";
}

std::string fileMismatch(const SoakCharacter& character, const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Splits at each CR LF. Afterwards start stands just past the last one, so it equals the size
  // only if nothing follows the final line end.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  if (start != bytes.size() || lines.size() != fileLines.size()) {
    return "not fifteen lines with CR LF ends: \"" + bytes + "\"";
  }
  for (std::size_t i = 0; i < fileLines.size(); ++i) {
    const FileLine& line = fileLines[i];
    std::string where = "line " + std::to_string(i + 1) + " \"" + lines[i] + "\": ";
    if (line.text != nullptr) {
      const std::string expected = textLine(character.*line.text);
      if (lines[i] != expected) return where.append("expected \"").append(expected).append("\"");
      continue;
    }
    const Whole range = character.*line.number;
    int value = 0;
    if (!readWholeNumber(lines[i], value)) return where.append("not a whole number line");
    // For a known field both ends are equal and one value alone passes; a rolled score passes
    // anywhere from 3 to 18. Only the first line that fails is reported.
    if (value < range.low || value > range.high) {
      return where.append("not in ").append(std::to_string(range.low)).append(" to ").append(std::to_string(range.high));
    }
  }
  return {};
}

// ---------------------------------------------------------------------------
// The session
// ---------------------------------------------------------------------------

SoakSession::SoakSession(unsigned seed, const SoakOptions& options)
    : options_(options), random_(seed), prepared_(preparedCharacters()) {
  // The prepared files lie in the working directory from the start, so they can be loaded or
  // overwritten by any action. The copy in prepared_ stays unchanged for preparedFiles().
  files = prepared_;
  prologue();
  // With 10000 actions the warnings come before action 5000. The value -1 never equals the loop
  // counter, which leaves them out.
  const int warningsAt = options_.warnings ? options_.actions / 2 : -1;
  for (int i = 0; i < options_.actions; ++i) {
    if (i == warningsAt) warnings();
    randomAction();
  }
  epilogue();
}

std::map<std::string, std::string> SoakSession::preparedFiles() const {
  std::map<std::string, std::string> bytes;
  for (const auto& [fileName, prepared] : prepared_) bytes[fileName] = characterFileBytes(prepared);
  return bytes;
}

// Both ends are included. Each draw advances the one generator, so adding, removing or moving a
// draw changes all the keys after it for the same seed.
int SoakSession::pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

bool SoakSession::chance(int percent) { return pick(1, 100) <= percent; }

// The list must not be empty. Choices are views because keys such as "\0;"sv start with a zero
// byte; without the sv suffix they would end there and be empty.
std::string SoakSession::anyOf(std::initializer_list<std::string_view> choices) {
  return std::string(*(choices.begin() + pick(0, static_cast<int>(choices.size()) - 1)));
}

std::string SoakSession::junk() {
  // No comma, quote or control character is among these, so junk can't end a line early or split
  // it.
  static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz0123456789 -./!?";
  std::string text;
  for (int i = pick(1, 12); i > 0; --i) text += letters[static_cast<std::size_t>(pick(0, static_cast<int>(letters.size()) - 1))];
  return text;
}

// A line typed in one of the ways a user might type it, all giving `text`.
void SoakSession::typeText(const std::string& text) {
  // Half of the draws, 6 to 11, type the text plainly. Whatever the way, one Enter at the end
  // completes the line.
  switch (pick(0, 11)) {
    case 0:  // typed over: Escape erases the line
      keys += junk() + "\x1b" + text;
      break;
    case 1:  // a slip taken back with Backspace
      keys += text + "Z\b";
      break;
    case 2:  // F1 and Ctrl+G change nothing
      keys += "\0;"sv;
      keys += "\a" + text;
      break;
    case 3:  // the first character last: Home, insert mode, the character
      if (text.empty()) {
        keys += text;
      } else {
        // For "18" this types 8, goes Home, switches to insert and types 1. An empty text has no
        // first character and is handled apart.
        keys += text.substr(1);
        keys += "\0G\0R"sv;
        keys += text.front();
      }
      break;
    case 4: {  // a line that is refused first: "Redo from start"
      const bool number = !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos;
      keys += number ? anyOf({"12abc", "1E99", "1,2", "abc"}) : anyOf({"A,B", "\"AB\" C"});
      keys += "\r" + text;
      break;
    }
    case 5:  // a line typed to its limit of 255, then erased
      if (chance(20)) keys += std::string(300, 'Q') + "\x1b";
      keys += text;
      break;
    default:
      keys += text;
  }
  keys += "\r";
}

void SoakSession::typeNumber(int value) { typeText(std::to_string(value)); }

// Key 1 to 6 of the by-hand menu, then the score and, for a strength of
// 18, the exceptional strength.
void SoakSession::typeScore(int key, int value) {
  keys += std::to_string(key);
  typeNumber(value);
  // Must be called with the by-hand menu open; the menu key is a single keypress without Enter,
  // and the score is a typed line.
  character.*scoreFields[static_cast<std::size_t>(key - 1)] = Whole::exactly(value);
  if (key != 1) return;
  int exceptional = 0;
  // Only 18 brings a second question, so its answer must be typed exactly then or all later keys
  // would be out of step. Any other strength sets the exceptional strength back to 0.
  if (value == 18) {
    exceptional = pick(0, 100);
    typeNumber(exceptional);
  }
  character.exceptionalStrength = Whole::exactly(exceptional);
}

void SoakSession::prologue() {
  // This has to come before the save, which needs a name. All numbers are still zero and therefore
  // known, so the first print has an expected sheet.
  sheet();  // asks for the first name
  print();
  save();
}

void SoakSession::randomAction() {
  // The limits are cumulative, so a visit's share is the gap to the limit before it: scores by
  // hand get 9 to 22, or 14 percent. Printing is not among them, which keeps it at two prints a
  // session.
  const int roll = pick(1, 100);
  if (roll <= 8) strayMainMenuKeys();
  else if (roll <= 22) scoresByHand(pick(1, 6));
  else if (roll <= 30) rolledScores();
  else if (roll <= 46) raceAndClass();
  else if (roll <= 56) level(randomLevel());
  else if (roll <= 70) equipment();
  else if (roll <= 78) sheet();
  else if (roll <= 86) save();
  else if (roll <= 95) loadAny();
  else leaveLoadSaveMenu();
}

// The two warnings, with their pauses: the keys that follow are typed
// ahead while they show.
void SoakSession::warnings() {
  // Main menu 1, by hand 1, strength 1; 19 is refused and the score asked again without a new menu
  // key. Then come 18, the exceptional strength 50, and 7 to leave.
  keys += "111" "19\r" "18\r" "50\r" "7";  // 19 is too high
  character.strength = Whole::exactly(18);
  character.exceptionalStrength = Whole::exactly(50);
  // Main menu 2, then race 2 and class 3, then 3 to leave. The model takes both choices in spite
  // of the warning.
  keys += "2" "12" "23" "3";  // a dwarf ranger
  character.race = "DWARF";
  character.characterClass = "RANGER";
}

// Makes every field known, shows, prints and saves the character, quits.
void SoakSession::epilogue() {
  // A loaded file may itself hold rolled ranges, so the scores are all typed over next and the hit
  // points settled after that.
  loadAny();
  std::array<int, 6> order = {1, 2, 3, 4, 5, 6};
  std::shuffle(order.begin(), order.end(), random_);
  keys += "11";
  for (int key : order) typeScore(key, key == 1 && chance(50) ? 18 : pick(3, 18));
  keys += "7";
  raceAndClass();
  equipment();
  // Hit points rolled before are unknown; level 0 rolls none.
  if (!character.hitPoints.known()) {
    // level() only visits the race and class menus while there is no class, and such a visit may
    // choose none. The fallback therefore picks FIGHTER, which every race may take, so that
    // level(0) really makes the hit points known.
    if (character.characterClass.empty()) raceAndClass();
    if (character.characterClass.empty()) {
      keys += "2" "21" "3";
      character.characterClass = "FIGHTER";
    }
    level(0);
  }
  // Gives a name if the loaded character had none. Otherwise the save below would only show the
  // sheet, and the last saved file would not be the final record.
  sheet();
  print();
  save();
  keys += "8";
  keys += anyOf({"x", "\r", "\0;"sv});
}

void SoakSession::strayMainMenuKeys() {
  // None of these is a key from 1 to 8, so no screen opens and the model stays as it is.
  for (int i = pick(1, 3); i > 0; --i) keys += anyOf({"0", "9", "x", " ", "\x1b", "\r", "\0;"sv, "\0H"sv, "\0\x85"sv});
}

void SoakSession::scoresByHand(int count) {
  keys += "1";
  if (chance(20)) keys += anyOf({"x", "0", "3", "\0;"sv});  // ignored: only 1 and 2 choose
  keys += "1";
  for (int i = 0; i < count; ++i) {
    if (chance(10)) keys += anyOf({"0", "8", "9", "x", "\r", "\0;"sv});  // redraws the menu
    // A score may be drawn more than once in a visit; the last value typed counts.
    const int key = pick(1, 6);
    int value = pick(3, 18);
    if (key == 1 && chance(25)) value = 18;
    // Comes after the line that forces 18 and can replace it. Scores below 3 go into the record as
    // typed.
    if (chance(8)) value = pick(-9, 2);
    typeScore(key, value);
  }
  keys += "7";
}

void SoakSession::rolledScores() {
  keys += "1";
  if (chance(20)) keys += anyOf({"x", "0", "3", "\0;"sv});
  keys += "2";
  for (int i = pick(0, 3); i > 0; --i) keys += anyOf({"b", "\0H"sv, " ", "1", "\r", "\x1b", "Z"});  // rerolls
  keys += anyOf({"A", "a"});
  // The keys can't tell what was rolled, so the rerolls leave no trace and just the ranges are
  // stored.
  for (Whole SoakCharacter::*field : scoreFields) character.*field = rolledScore;
  character.exceptionalStrength = rolledExceptionalStrength;
}

void SoakSession::raceAndClass() {
  keys += "2";
  for (int i = pick(1, 3); i > 0; --i) {
    if (chance(50)) {
      keys += "1";
      if (chance(20)) keys += anyOf({"0", "8", "9", "x", "\0;"sv});  // waits again
      const int key = pick(1, 7);
      keys += std::to_string(key);
      // Key 7 goes back without a choice, and the race stays what it was.
      if (key <= 6) character.race = races[static_cast<std::size_t>(key - 1)];
    } else {
      keys += "2";
      if (chance(20)) keys += anyOf({"0", "x", "\0;"sv});
      std::vector<int> quiet;
      for (int key = 1; key <= 8; ++key) {
        // Tests against the race held at this moment, which an earlier turn of the loop may have
        // changed. For a HALFLING only keys 1 and 8 remain.
        if (takesRace(key, character.race)) quiet.push_back(key);
      }
      // Key 9 leaves the class menu without choosing.
      const int key = chance(15) ? 9 : quiet[static_cast<std::size_t>(pick(0, static_cast<int>(quiet.size()) - 1))];
      keys += std::to_string(key);
      if (key <= 8) character.characterClass = classes[static_cast<std::size_t>(key - 1)].name;
    }
  }
  keys += anyOf({"3", "x", "0", "9", "\x1b", "\0;"sv, "\r"});  // every key but 1 and 2 leaves
}

// One time in ten the range is wider and takes in negative levels, which like 0 give no hit
// points.
int SoakSession::randomLevel() { return chance(10) ? pick(-3, 30) : pick(0, 12); }

void SoakSession::level(int typed) {
  // Without a class the level screen shows a message for a long pause.
  if (character.characterClass.empty()) {
    raceAndClass();
    return;
  }
  keys += "3";
  typeNumber(typed);
  character.level = Whole::exactly(typed);
  // A level 5 RANGER gets 5 to 50. Since the smallest die is 4, any level from 1 up leaves the hit
  // points unknown.
  character.hitPoints = typed >= 1 ? Whole{typed, typed * dieOf(character.characterClass)} : Whole::exactly(0);
}

void SoakSession::equipment() {
  keys += "4";
  for (int i = pick(1, 3); i > 0; --i) {
    // Weapon and armor each get two chances in five, a key that only redraws gets one.
    const int what = pick(1, 5);
    if (what <= 2) {
      keys += "1";
      if (chance(20)) keys += anyOf({"0", "x", "\0;"sv});  // redraws
      const int key = pick(1, 9);
      keys += std::to_string(key);
      character.weaponName = weapons[static_cast<std::size_t>(key - 1)];
    } else if (what <= 4) {
      keys += "2";
      if (chance(20)) keys += anyOf({"0", "6", "9", "x"});
      const int key = pick(1, 5);
      keys += std::to_string(key);
      const ArmorChoice& armor = armors[static_cast<std::size_t>(key - 1)];
      character.armorName = armor.name;
      character.armorClass = Whole::exactly(armor.armorClass);
    } else {
      keys += anyOf({"0", "4", "x", "\0;"sv});  // redraws
    }
  }
  keys += "3";
}

void SoakSession::sheet() {
  keys += "5";
  if (character.name.empty()) {
    std::string name = "Rover ";
    // Two digits make the name exactly eight characters, so each number has its own file: count 12
    // gives "Rover 12". After a hundred names the digits start again at 00.
    name += static_cast<char>('0' + freshNames_ / 10 % 10);
    name += static_cast<char>('0' + freshNames_ % 10);
    ++freshNames_;
    typeText(name);
    character.name = name;
  }
  typeText(chance(50) ? "" : junk());  // read and ignored
}

void SoakSession::print() {
  // Without a spooler no key is typed and nothing counted.
  if (!options_.printing) return;
  keys += "6";
  typeText(chance(50) ? "" : junk());
  ++prints;
  // An uncertain record has no single expected sheet, so the text is left empty.
  lastPrintedSheet = character.known() ? printedSheetOf(character) : "";
}

void SoakSession::save() {
  // With no name the save would end the run with "Bad file name".
  if (character.name.empty()) {
    // The visit is used to get a name instead; nothing is saved or counted.
    sheet();
    return;
  }
  keys += "7";
  if (chance(15)) keys += anyOf({"0", "4", "x", "\0;"sv});  // ignored
  keys += "1";
  lastSave = characterFileNameOf(character.name);
  // Copies ranges as well, so a file saved after a roll is checked by range, and loading it brings
  // the uncertainty back.
  files[lastSave] = character;
  ++saves;
}

void SoakSession::load(const std::string& fileName) {
  // Typed in any case, and past the eighth character anything may follow.
  std::string typed = fileName.substr(0, fileName.size() - 4);
  for (char& c : typed) {
    if (c >= 'A' && c <= 'Z' && chance(50)) c = static_cast<char>(c - 'A' + 'a');
  }
  // Only after eight full characters is the tail cut off again. "ELWEN THE BOLD" would mean the
  // file "ELWEN TH.PLR".
  if (typed.size() == 8 && chance(50)) typed += " THE BOLD";
  keys += "7";
  if (chance(15)) keys += anyOf({"0", "4", "x", "\0;"sv});
  keys += "2";
  typeText(typed);
  character = files.at(fileName);
  ++loads;
}

void SoakSession::loadAny() {
  auto file = files.begin();
  // The map is sorted by name, so the same draw finds the same file in every run. It is never
  // empty, as it starts with the prepared files and none is removed.
  std::advance(file, pick(0, static_cast<int>(files.size()) - 1));
  load(file->first);
}

void SoakSession::leaveLoadSaveMenu() {
  keys += "7";
  if (chance(15)) keys += anyOf({"0", "4", "x", "\0;"sv});
  // Goes back without saving or loading, so the model doesn't change.
  keys += "3";
}
