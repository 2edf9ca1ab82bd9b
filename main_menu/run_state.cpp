#include "main_menu/run_state.h"

#include "abilities/roll_abilities.h"
#include "files/open_character_file.h"
#include "files/recovery.h"
#include "sheet/printer.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/random_generator.h"

// Every global of the run. The shared layers define no other writable
// global (run_state_test.cpp checks the libraries for one).
CharacterRecord record;
Console console;
Number menuChoice = 0;
RandomGenerator randomGenerator;
RollSet rollSet;
OpenCharacterFile openFile;
RecoveryState recovery;
Printer printer;
ClosingSteps closingSteps;
InstalledServices installedServices;

void resetRun(const InstalledServices& services, ClosingStep failureStep) {
  record = {};
  console = {};
  menuChoice = 0;
  randomGenerator = {};
  rollSet = {};
  openFile = OpenCharacterFile{};
  recovery = {};
  printer = Printer{};
  closingSteps = {};
  closingSteps.failureStep = failureStep;
  installedServices = services;
}
