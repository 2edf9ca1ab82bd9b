#include "abilities/roll_abilities.h"

#include <cmath>
#include <string_view>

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

// The whole part of r x scale + offset. Worked out in double, where it is
// exact: in single precision the largest r would round 15.99... + 3 up to 19.
Number rollWholePart(int scale, int offset) {
  double r = nextRandom();
  return static_cast<Number>(std::floor(r * scale + offset));
}

void rollSetOfSix() {
  for (Number& score : rollSet.scores) score = rollWholePart(16, 3);
  // Stored before the set is accepted; a reroll leaves it behind.
  if (rollSet.scores[0] == strengthWithExtra) record.exceptionalStrength = rollWholePart(100, 1);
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
