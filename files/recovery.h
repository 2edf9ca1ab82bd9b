// The recovery file: when a failure ends the run while a player sits at the
// console, the character built since the last save or load is not thrown
// away but written as RECOVER.PLR (or RECOVER1.PLR to RECOVER9.PLR when
// that exists), and one line on standard error says how to load it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/character_record.h"

struct RecoveryState {
  // The record as it stood after the start, the last completed save or the
  // last completed load: what is on the disk already.
  CharacterRecord kept;
  // During a load, the record as it was before the load began, so that a
  // load failing part-way keeps that record and not a mixture.
  std::optional<CharacterRecord> beforeLoad;
};

extern RecoveryState recovery;

// A save or load completed: the record is on the disk.
void noteCharacterKept();
// A load is about to replace the record field by field.
void noteLoadStarting();

// Whether the character holds changes that no save or load has put in a
// file, and the file a save of it would write (with those changes; during
// a load, the character from before it).
bool characterHasUnsavedChanges();
std::string unsavedCharacterFileBytes();

// The failure step of the run (installed by main): writes the recovery file
// when it is needed and possible; every failure of it is ignored.
void keepUnsavedCharacter();

// A file the program writes of its own accord (the recovery file, a sheet
// printed to a file): a new file in the current folder under the first
// free one of BASE.EXT and BASE1.EXT to BASE9.EXT, never over an entry
// that exists. The name taken and its full path, or nothing when no file
// could be written; nothing here ends the run.
struct NewFile {
  std::string name;  // "RECOVER1.PLR"
  std::string path;  // the system path
};
std::optional<NewFile> writeUnderFreeName(std::string_view base, std::string_view extension, const std::string& bytes);
