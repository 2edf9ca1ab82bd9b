// The page contract: every call between the program and the page's script,
// in both directions, and nowhere else. The browser tests check that the
// page's side (Module.page) holds exactly the calls this program makes of
// it, and the page's code asks the program for what the program knows
// (key texts, file names) through the exports below.
//
// Rules for both directions:
// - The program calls the page only through the functions here (defined
//   in page_contract.cpp); the page calls the program only through the
//   exports here.
// - The program waits (Asyncify) in pageKeyArrival, in pageRunEnded, in
//   pageStoreFile and in its sleeps. While it waits the page may call the
//   exports below, which are pure and never wait; it must not call
//   anything else, and must not wake the program from inside such a call.
// - The screen's size is platform/screen.h's; the page takes it from the
//   generated screen-size.js (web/tools/page_tables.cpp), and its table of
//   code page 437 from the generated cp437-table.js, so neither is written
//   twice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/key_text.h"
#include "platform/platform.h"
#include "platform/screen.h"

// ---------------------------------------------------------------------------
// The program's calls of the page (Module.page.NAME)
// ---------------------------------------------------------------------------

// drawFrame(cells, cursorRow, cursorColumn, cursorShape, clears): the
// screen's cells row by row, two bytes each (character, attribute), a view
// of the program's memory valid during the call only; the cursor's row and
// column from 1 and its shape (0 hidden, 1 underline, 2 block); how many
// times the screen was cleared in this run (a new count is a new screen).
void pageDrawFrame(const Screen& screen, unsigned clears);

// takeKey(): the next queued key text as an array of one or two bytes, or
// undefined when none is queued (or the saved files are not read yet).
KeyText pageTakeKey();

// discardKeys(): forgets the queued keys (type-ahead before a question).
void pageDiscardKeys();

// bell(): sounds the PC's beep.
void pageBell();

// keyArrival(): a promise that resolves once a key is queued; the program
// waits on it.
void pageKeyArrival();

// runEnded(status, notice): the run is over with its exit status and what
// it left to say (empty, or a sentence such as where the unsaved character
// was kept). The program waits forever after it: the page starts the next
// run as a new instance.
[[noreturn]] void pageRunEnded(int status, std::string_view notice);

// printerAvailable(): whether the page can show a print view now.
bool pagePrinterAvailable();

// startPrintJob(), printByte(byte), finishPrintJob(), cancelPrintJob(): a
// print job's bytes one by one; finishPrintJob() shows the sheet in the
// print view and tells whether it could.
void pageStartPrintJob();
void pagePrintByte(unsigned char byte);
bool pageFinishPrintJob();
void pageCancelPrintJob();

// lineEntryBegins(kind), lineEntryEnds(): a line entry ("? ") waits for
// a typed line, `kind` 'number' or 'text'; the page opens a text field for
// the device's keyboard, and closes it at the entry's end.
void pageLineEntryBegins(LineEntryKind kind);
void pageLineEntryEnds();

// storedFile(name): the bytes of the file `name` (UTF-8, e.g. "TAVIN.PLR")
// as the page's store holds it, undefined when it holds none, or, when the
// browser's storage could not be read, the name of the DOMException it
// failed with (a string).
struct StoredFile {
  std::optional<std::string> bytes;  // nothing: no such file, or `refusal`
  std::string refusal;               // e.g. "SecurityError"; empty when read
};
StoredFile pageStoredFile(const std::string& name);

// storeFile(name, bytes): a promise that resolves once the browser's
// storage holds `bytes` as the file `name` (the program waits on it), to
// the empty string, or to the name of the DOMException with which the
// browser refused the write (e.g. "QuotaExceededError"); after a refusal
// the store holds what it held before.
std::string pageStoreFile(const std::string& name, const std::string& bytes);

// Calls added later go above this line, each with its comment, its
// definition in page_contract.cpp and its function in the page's side
// (web/page/runs.js).

// ---------------------------------------------------------------------------
// The page's calls of the program (exports, Module._NAME)
// ---------------------------------------------------------------------------
//
// Strings go in as UTF-8 in the program's memory (ccall's "string"); an
// answer of several bytes is left in one buffer of the program,
// quartokAnswer(), valid until the next call.
extern "C" {

// quartokKeysOfPress(code, key, shift, ctrl, alt, meta, altGraph,
// composing): a KeyboardEvent's `code` and `key` and its modifiers (0 or 1
// each) as PC key texts (web/browser_keys.h). Gives -1 when the press is
// the browser's, else the size of the answer: each key text as its length
// (1 or 2) followed by its bytes; 0 when the press gives no key.
int quartokKeysOfPress(const char* code, const char* key, int shift, int ctrl, int alt, int meta, int altGraph,
                       int composing);

// quartokKeysOfPaste(text): pasted text as typed keys, answered as
// quartokKeysOfPress answers; gives the answer's size.
int quartokKeysOfPaste(const char* text);

// quartokStoredFileName(uploadedName): the name an uploaded file is stored
// under (files/uploaded_file_name.h). Gives 1 with the name as the answer,
// or 0 with the reason no save could use the name; the answer is UTF-8 of
// quartokAnswerSize() bytes.
int quartokStoredFileName(const char* uploadedName);

// quartokHasUnsavedChanges(): 1 when the character holds changes that no
// save or load has put in a file, else 0.
int quartokHasUnsavedChanges();

// quartokUnsavedCharacterFile(): the character file of the character with
// its unsaved changes, as a save writes it; gives the answer's size.
int quartokUnsavedCharacterFile();

// quartokPrintedSheet(): the printed sheet of the character the program
// holds, as a print sends its bytes; gives the answer's size, 0 while the
// character is the empty one a run starts with.
int quartokPrintedSheet();

// The answer of the last call above, and its size in bytes.
const char* quartokAnswer();
int quartokAnswerSize();

// Exports added later go above this line.
}
