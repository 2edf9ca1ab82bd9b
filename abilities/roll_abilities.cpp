#include "abilities/roll_abilities.h"

#include <cmath>
#include <string_view>

#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/random_generator.h"

RollSet rollSet;

namespace {

struct RolledScore {
  std::string_view label;
  Number CharacterRecord::*field;
};

// The order of RollSet. "INTELLIGENCE" is spelled right here, unlike on
// the by-hand menu.
constexpr std::array<RolledScore, 6> rolledScores = {{
    {"STRENGTH:", &CharacterRecord::strength},
    {"INTELLIGENCE:", &CharacterRecord::intelligence},
    {"WISDOM:", &CharacterRecord::wisdom},
    {"DEXTERITY:", &CharacterRecord::dexterity},
    {"CONSTITUTION:", &CharacterRecord::constitution},
    {"CHARISMA:", &CharacterRecord::charisma},
}};

constexpr Number strengthWithExtra = 18;

void rollSetOfSix() {
  for (Number& score : rollSet.scores) score = rollScore();
  // Stored before the set is accepted; a reroll leaves it behind.
  if (rollSet.scores[0] == strengthWithExtra) record.exceptionalStrength = rollExceptionalStrength();
}

void showSet() {
  Number strength = rollSet.scores[0];
  printText(rolledScores[0].label);
  printNumber(strength);
  if (strength == strengthWithExtra) {
    printText("/");
    printNumber(record.exceptionalStrength);
  } else {
    printText(" ");
  }
  endLine();
  for (std::size_t i = 1; i < rolledScores.size(); ++i) {
    printText(rolledScores[i].label);
    printNumber(rollSet.scores[i]);
    endLine();
  }
  printLine("");
  printLine("ENTER 'A' OR 'a' TO ACCEPT, ANY OTHER KEY TO REROLL");
}

void acceptSet() {
  for (std::size_t i = 0; i < rolledScores.size(); ++i) record.*rolledScores[i].field = rollSet.scores[i];
  // An exceptional strength rolled with an earlier, rerolled 18 must not
  // stay behind with a strength that has none.
  if (rollSet.scores[0] != strengthWithExtra) record.exceptionalStrength = 0;
}

}  // namespace

// A score: the whole part of r x 16, plus 3. Every step is exact in single
// precision (r x 16 only moves the point of r), so all sixteen scores from
// 3 to 18 are equally likely. Adding the 3 before the whole part is taken
// would round r x 16 + 3 just below 17, 18 or 19 up to it, and the largest
// r would give a strength of 19.
Number rollScore() {
  Number scaled = nextRandom() * 16.0f;
  return std::floor(scaled) + 3;
}

// The exceptional strength: the whole part of r x 100 + 1, each step
// rounded to a Number (the largest r gives 100.99999, so 1 to 100).
Number rollExceptionalStrength() {
  Number scaled = nextRandom() * 100.0f;
  Number shifted = scaled + 1;
  return std::floor(shifted);
}

void rollAbilities() {
  // Rerolls continue the sequence: nothing here reseeds.
  for (;;) {
    clearScreen();
    rollSetOfSix();
    showSet();
    KeyText key = waitKey();
    if (key == "A" || key == "a") {
      acceptSet();
      return;
    }
  }
}
