#include "abilities/enter_score.h"

#include "shell/console.h"
#include "shell/keys.h"
#include "shell/line_entry.h"

namespace {

constexpr Number highestScore = 18;
constexpr int warningColor = 31;  // bright white, blinking
constexpr int normalColor = 15;
constexpr int warningPause = 2000;

void tooHighWarning() {
  setColor(warningColor);
  printLine("ABILITY SCORES CANNOT BE THAT HIGH!!");
  pause(warningPause);
  setColor(normalColor);
}

}  // namespace

void enterScore(const ScoreEntry& entry) {
  Number& score = record.*entry.field;
  for (;;) {
    clearScreen();
    printLine(entry.title);
    // Stored at once: while the warning shows, the field holds the refused
    // value.
    score = inputNumber();
    if (score > highestScore) {
      tooHighWarning();
      continue;
    }
    break;
  }
  if (!entry.isStrength) return;
  if (score == highestScore) {
    // "EXEPTIONAL" is the program's own spelling and stays. The value is
    // kept as typed, with no range check.
    printLine("ENTER EXEPTIONAL STRENGTH(0 IF NONE)");
    record.exceptionalStrength = inputNumber();
  } else {
    record.exceptionalStrength = 0;
  }
}
