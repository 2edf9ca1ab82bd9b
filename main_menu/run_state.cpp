/*
 * Gives each global of a run a fresh value, without closing what was open, then installs the
 * services.
 */
#include "main_menu/run_state.h"

#include "abilities/roll_abilities.h"
#include "files/open_character_file.h"
#include "files/recovery.h"
#include "sheet/printer.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/random_generator.h"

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
  // Follows the clearing of closingSteps, which would otherwise wipe it out.
  closingSteps.failureStep = failureStep;
  installedServices = services;
}
