#include "level/level_screen.h"

#include <optional>

#include "level/hit_dice.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/line_entry.h"
#include "shell/random_generator.h"

namespace {

constexpr int noClassPause = 5000;

}  // namespace

void levelScreen() {
  reseedFromClock();
  // Every visit starts from nothing: hit points never add up across visits.
  record.hitPoints = 0;
  clearScreen();
  printLine("INPUT LEVEL");
  // Kept as typed: 0, negative, fractional and huge levels alike.
  record.level = inputNumber();
  std::optional<int> die = hitDieFor(record.characterClass);
  if (!die) {
    printLine("YOU MUST HAVE A RACE AND CLASS BEFORE SELECTING A LEVEL");
    pause(noClassPause);
    return;
  }
  record.hitPoints = rollHitDice(hitDiceForLevel(record.level), *die);
}
