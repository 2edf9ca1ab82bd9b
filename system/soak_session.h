// A long scripted session for the soak test: keys for the real program,
// drawn at random (from a fixed seed) over every menu and screen, and a
// model of what each key does, so that the test knows what the record
// holds and what every saved file must contain.
//
//   SoakSession session(seed, {.actions = 2000, .printing = true});
//   ... write session.preparedFiles(), run the program on session.keys ...
//   EXPECT_EQ(session.mismatch(name, bytesOfTheFile), "");
//
// Every number the session types is a whole number, so that its file form
// is simple: the sign position, the digits, one blank. What is rolled
// (ability scores, hit points) is only known to lie in its range until it
// is typed over or replaced by a load.
#pragma once

#include <map>
#include <random>
#include <string>
#include <string_view>

// A whole number the record holds: exactly known when low == high.
struct Whole {
  int low = 0;
  int high = 0;
  static Whole exactly(int value) { return {value, value}; }
  bool known() const { return low == high; }
};

struct SoakCharacter {
  std::string name;
  Whole strength, intelligence, wisdom, dexterity, constitution, charisma;
  Whole hitPoints;
  std::string armorName, weaponName, race, characterClass;
  Whole armorClass, exceptionalStrength, level;

  bool known() const;
};

// The file name the program gives a character name (or a typed one).
std::string characterFileNameOf(const std::string& name);
// The file bytes of a fully known character.
std::string characterFileBytes(const SoakCharacter& character);
// The printed sheet of a fully known character.
std::string printedSheetOf(const SoakCharacter& character);
// What is wrong with `bytes` as the file of `character`; empty when the
// bytes fit (every known field exact, every rolled one in its range).
std::string fileMismatch(const SoakCharacter& character, const std::string& bytes);

struct SoakOptions {
  int actions = 1000;     // main-menu visits drawn at random
  bool printing = false;  // a print spooler is there: print twice
  bool warnings = false;  // once each: a score too high, a race that may not take the class
};

class SoakSession {
 public:
  SoakSession(unsigned seed, const SoakOptions& options);

  // The files to put into the working directory before the run, by name.
  std::map<std::string, std::string> preparedFiles() const;

  std::string keys;                           // the whole session, ending with the quit
  SoakCharacter character;                    // the record at the end
  std::map<std::string, SoakCharacter> files;  // every file at the end, by name
  std::string lastSave;                       // the file name of the last save
  int prints = 0;
  std::string lastPrintedSheet;               // empty when no sheet was printed
  int saves = 0;
  int loads = 0;

 private:
  void prologue();
  void randomAction();
  void warnings();
  void epilogue();

  // Main-menu visits; each comes back to the main menu.
  void strayMainMenuKeys();
  void scoresByHand(int count);
  void rolledScores();
  void raceAndClass();
  void level(int typed);
  int randomLevel();
  void equipment();
  void sheet();
  void print();
  void save();
  void load(const std::string& fileName);
  void loadAny();
  void leaveLoadSaveMenu();

  void typeNumber(int value);
  void typeText(const std::string& text);
  void typeScore(int key, int value);
  std::string junk();
  std::string anyOf(std::initializer_list<std::string_view> choices);
  int pick(int low, int high);
  bool chance(int percent);

  SoakOptions options_;
  std::mt19937 random_;
  std::map<std::string, SoakCharacter> prepared_;
  int freshNames_ = 0;
};
