#include "main_menu/run_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "abilities/roll_abilities.h"
#include "files/open_character_file.h"
#include "files/recovery.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/print_spooler.h"
#include "sheet/printer.h"
#include "shell/character_record.h"
#include "shell/console.h"
#include "shell/keys.h"
#include "shell/random_generator.h"
#include "testing/headless_platform.h"
#include "testing/memory_file_system.h"
#include "testing/printer_testing.h"
#include "testing/run_process.h"
#include "testing/tavin_character.h"

namespace {

void someStep() {}

HeadlessPlatform otherPlatform;
MemoryFileSystem otherFiles;
RecordingPrintSpooler otherSpooler;

// Every global of the run, by the name its definition has in the
// libraries: how a case leaves it unlike the start of a run, and whether it
// is as at the start.
struct RunGlobal {
  const char* name;
  void (*change)();
  bool (*atStart)();
};

const RunGlobal runGlobals[] = {
    {"record", [] { record = tavinCharacter(); }, [] { return record == CharacterRecord{}; }},
    {"console",
     [] {
       setColor(30);
       moveCursor(24, 80);
       putScreenCharacter('X');
     },
     [] {
       Console fresh;
       return console.screen == fresh.screen && console.pastRightEdge == fresh.pastRightEdge &&
              console.color == fresh.color;
     }},
    {"menuChoice", [] { menuChoice = 7; }, [] { return menuChoice == 0; }},
    {"randomGenerator", [] { (void)nextRandom(); }, [] { return randomGenerator.state == RandomGenerator{}.state; }},
    {"rollSet", [] { rollSet.scores = {18, 17, 16, 15, 14, 13}; }, [] { return rollSet.scores == RollSet{}.scores; }},
    {"openFile",
     [] {
       openFile.mode = FileMode::writing;
       openFile.file.emplace(openFile);
     },
     [] { return !openFile.isOpen() && openFile.mode == FileMode::reading; }},
    {"recovery",
     [] {
       recovery.kept = tavinCharacter();
       recovery.beforeLoad = CharacterRecord{};
     },
     [] { return recovery.kept == CharacterRecord{} && !recovery.beforeLoad; }},
    {"printer",
     [] {
       printer.column = 12;
       printer.connectionOpen = true;
       printer.jobOpen = true;
     },
     [] { return printer.column == 0 && !printer.connectionOpen && !printer.jobOpen; }},
    {"closingSteps",
     [] {
       addClosingStep(someStep);
       setFailureStep(someStep);
     },
     [] { return closingSteps.count == 0 && closingSteps.failureStep == nullptr; }},
    {"installedServices",
     [] {
       setPlatform(&otherPlatform);
       setPrintSpooler(&otherSpooler);
       setFileSystem(&otherFiles);
     },
     [] {
       return installedServices.platform == nullptr && installedServices.printSpooler == nullptr &&
              installedServices.fileSystem == nullptr;
     }},
};

TEST(RunStateTest, ResetRunPutsEveryGlobalOfTheRunBackAsAtTheStart) {
  for (const RunGlobal& global : runGlobals) global.change();
  for (const RunGlobal& global : runGlobals) EXPECT_FALSE(global.atStart()) << global.name << " was not changed";
  resetRun();
  for (const RunGlobal& global : runGlobals) EXPECT_TRUE(global.atStart()) << global.name;
}

TEST(RunStateTest, ResetRunInstallsTheServicesAndTheFailureStepOfTheRun) {
  resetRun({&otherPlatform, &otherSpooler, &otherFiles}, someStep);
  EXPECT_EQ(&platform(), &otherPlatform);
  EXPECT_EQ(&printSpooler(), &otherSpooler);
  EXPECT_EQ(&fileSystem(), &otherFiles);
  EXPECT_EQ(closingSteps.failureStep, someStep);
  EXPECT_EQ(closingSteps.count, 0u);
  resetRun();
}

// Writable globals of the shared layers that are not the run's state, by
// name or as "object:name", each with the reason it needs no reset.
// Constants built at the program's start (a const std::string) sit in
// writable memory too and belong here.
const std::set<std::string> notRunState = {
    // Key texts of the PC keyboard: constants.
    "shiftTabKey[abi:cxx11]",
    "ctrlPrintScreenKey[abi:cxx11]",
    // The stand-ins used while no spooler or file system is installed:
    // objects without state.
    "file_system.cpp.o:(anonymous namespace)::noFileSystem",
    "print_spooler.cpp.o:(anonymous namespace)::noPrintSpooler",
    // The screen's print rules, bound to the console; no state of their own.
    "console.cpp.o:(anonymous namespace)::screen",
    // The process's, not the run's: the steps a signal handler runs, which
    // each service registers once when it is made; the memory kept for the
    // report of memory that ran out; whether the process is already ending
    // through an unexpected exception.
    "emergency_steps.cpp.o:(anonymous namespace)::steps",
    "emergency_steps.cpp.o:(anonymous namespace)::stepCount",
    "fatal_error.cpp.o:(anonymous namespace)::reportReserve",
    "fatal_error.cpp.o:reportUnexpectedEnd()::entered",
};

struct WritableGlobal {
  std::string object;  // the object file that defines it
  std::string name;
};

// The objects in writable data sections (not constant after relocation)
// of the libraries, by nm's System V listing: name|value|class|type|size|line|section.
std::vector<WritableGlobal> writableGlobals(const std::string& libraries) {
  std::vector<std::string> arguments = {"nm", "-C", "--format=sysv"};
  std::istringstream paths(libraries);
  for (std::string path; std::getline(paths, path, '|');) arguments.push_back(path);
  ProcessRun run = runProcess(arguments);
  EXPECT_EQ(run.status, 0) << run.standardError;
  std::vector<WritableGlobal> globals;
  std::istringstream lines(run.standardOutput);
  std::string object;
  for (std::string line; std::getline(lines, line);) {
    // "Symbols from libquartok_shell.a[console.cpp.o]:" starts each object.
    if (line.rfind("Symbols from ", 0) == 0) {
      object = line.substr(0, line.find_last_not_of("]:") + 1);
      object.erase(0, object.find_last_of("[/") + 1);
      continue;
    }
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '|');) {
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      fields.push_back(cell);
    }
    if (fields.size() < 7 || fields[3] != "OBJECT") continue;
    const std::string& name = fields[0];
    const std::string& section = fields[6];
    bool writable = section == ".data" || section == ".bss" || section.rfind(".data.", 0) == 0 ||
                    section.rfind(".bss.", 0) == 0;
    if (!writable || section.rfind(".data.rel.ro", 0) == 0) continue;
    // What the compiler and the sanitizers add: personality references,
    // the sanitizers' own globals, the guards of local statics.
    if (name.rfind("DW.ref.", 0) == 0 || name.rfind("__", 0) == 0 || name.rfind("guard variable", 0) == 0) continue;
    globals.push_back({object, name});
  }
  return globals;
}

TEST(RunStateTest, TheSharedLayersKeepNoWritableGlobalOutsideTheRunState) {
  std::set<std::string> listed;
  for (const RunGlobal& global : runGlobals) listed.insert(global.name);
  std::set<std::string> defined;
  for (const WritableGlobal& global : writableGlobals(QUARTOK_SHARED_LIBRARIES)) {
    if (listed.contains(global.name)) {
      defined.insert(global.name);
    } else {
      EXPECT_TRUE(notRunState.contains(global.name) || notRunState.contains(global.object + ":" + global.name))
          << global.object << " defines the writable global " << global.name
          << ": it is part of the run's state: reset it in resetRun (main_menu/run_state.cpp) and add it to"
          << " runGlobals (a constant built at start goes in notRunState)";
    }
  }
  EXPECT_EQ(defined, listed) << "every global of runGlobals is defined in the shared layers";
}

}  // namespace
