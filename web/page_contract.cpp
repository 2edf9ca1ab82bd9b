/*
 * Joins the program and the page's script in both directions. Going out, the page functions turn
 * C++ arguments into pointers, sizes and ints for a JavaScript wrapper around Module.page, and
 * text comes back through buffers the caller owns. Coming in, the exports that produce bytes leave
 * them in one shared buffer and return a size or a flag, and the page then reads the buffer
 * through quartokAnswer and quartokAnswerSize.
 */
#include "web/page_contract.h"

#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/recovery.h"
#include "files/uploaded_file_name.h"
#include "sheet/printed_sheet.h"
#include "shell/character_record.h"
#include "web/browser_keys.h"

// ---------------------------------------------------------------------------
// The program's calls of the page
// ---------------------------------------------------------------------------

namespace {

EM_JS(void, jsDrawFrame, (const void* cells, int size, int cursorRow, int cursorColumn, int cursorShape, int clears), {
  Module.page.drawFrame(HEAPU8.subarray(cells, cells + size), cursorRow, cursorColumn, cursorShape, clears);
});

// Copies the key text without a bound of its own, so `out` needs room for the longest text the
// page can queue, two bytes.
EM_JS(int, jsTakeKey, (char* out), {
  const key = Module.page.takeKey();
  if (!key) return 0;
  for (let i = 0; i < key.length; i++) HEAPU8[out + i] = key[i];
  return key.length;
});

EM_JS(void, jsDiscardKeys, (), { Module.page.discardKeys(); });

EM_JS(void, jsBell, (), { Module.page.bell(); });

EM_ASYNC_JS(void, jsKeyArrival, (), { await Module.page.keyArrival(); });

// The notice is a string_view with no terminating zero, so its size goes along. The promise
// awaited at the end never settles, which keeps the program suspended for good.
EM_ASYNC_JS(void, jsRunEnded, (int status, const char* notice, int size), {
  Module.page.runEnded(status, size > 0 ? UTF8ToString(notice, size) : "");
  await new Promise(() => {});
});

EM_JS(int, jsPrinterAvailable, (), { return Module.page.printerAvailable() ? 1 : 0; });
EM_JS(void, jsStartPrintJob, (), { Module.page.startPrintJob(); });
EM_JS(void, jsPrintByte, (int byte), { Module.page.printByte(byte); });
EM_JS(int, jsFinishPrintJob, (), { return Module.page.finishPrintJob() ? 1 : 0; });
EM_JS(void, jsCancelPrintJob, (), { Module.page.cancelPrintJob(); });
EM_JS(void, jsLineEntryBegins, (int number), { Module.page.lineEntryBegins(number ? 'number' : 'text'); });
EM_JS(void, jsLineEntryEnds, (), { Module.page.lineEntryEnds(); });

// The file's size, -1 when there is none, -2 when the storage could not be
// read (its refusal's name, ASCII, then left in `refusal` of `refusalSize`).
EM_JS(int, jsStoredFileSize, (const char* name, char* refusal, int refusalSize), {
  const bytes = Module.page.storedFile(UTF8ToString(name));
  if (typeof bytes === 'string') {
    // Writes at most refusalSize bytes, the terminating zero included, so a longer name is cut and
    // the buffer stays a valid C string.
    stringToUTF8(bytes, refusal, refusalSize);
    return -2;
  }
  return bytes ? bytes.length : -1;
});
// Asks the page for the file again, so `out` must have the size jsStoredFileSize just gave.
// Nothing waits between the two calls, so the page's other code cannot change the file in between.
EM_JS(void, jsCopyStoredFile, (const char* name, char* out), {
  HEAPU8.set(Module.page.storedFile(UTF8ToString(name)), out);
});

// Leaves the refusal's name (ASCII) in `refusal` of `size` bytes.
EM_ASYNC_JS(void, jsStoreFile, (const char* name, const char* bytes, int size, char* refusal, int refusalSize), {
  const stored = HEAPU8.slice(bytes, bytes + size);
  const answer = await Module.page.storeFile(UTF8ToString(name), stored);
  stringToUTF8(answer, refusal, refusalSize);
});

}  // namespace

void pageDrawFrame(const Screen& screen, unsigned clears) {
  // sizeof counts the bytes of all cells only while they lie inside the Screen itself; a container
  // holding them elsewhere would need another count.
  jsDrawFrame(screen.cells.data(), static_cast<int>(sizeof(screen.cells)), screen.cursorRow, screen.cursorColumn,
              static_cast<int>(screen.cursorShape), static_cast<int>(clears));
}

KeyText pageTakeKey() {
  char bytes[2];
  const int size = jsTakeKey(bytes);
  // With no key queued the size is 0, and the result is an empty key text.
  return KeyText(bytes, static_cast<std::size_t>(size));
}

void pageDiscardKeys() { jsDiscardKeys(); }
void pageBell() { jsBell(); }
void pageKeyArrival() { jsKeyArrival(); }

void pageRunEnded(int status, std::string_view notice) {
  jsRunEnded(status, notice.data(), static_cast<int>(notice.size()));
  std::abort();  // never resumed
}

bool pagePrinterAvailable() { return jsPrinterAvailable() != 0; }
void pageStartPrintJob() { jsStartPrintJob(); }
void pagePrintByte(unsigned char byte) { jsPrintByte(byte); }
bool pageFinishPrintJob() { return jsFinishPrintJob() != 0; }
void pageCancelPrintJob() { jsCancelPrintJob(); }
void pageLineEntryBegins(LineEntryKind kind) { jsLineEntryBegins(kind == LineEntryKind::number ? 1 : 0); }
void pageLineEntryEnds() { jsLineEntryEnds(); }

StoredFile pageStoredFile(const std::string& name) {
  // Zeroed because the wrapper fills it only for -2: a missing file (-1) then gives an empty
  // refusal, which tells it apart from a failed read.
  char refusal[64] = {};
  const int size = jsStoredFileSize(name.c_str(), refusal, static_cast<int>(sizeof refusal));
  if (size < 0) return {std::nullopt, refusal};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // An empty file skips the copy but still returns an engaged, empty string, unlike a missing
  // file.
  if (size > 0) jsCopyStoredFile(name.c_str(), bytes.data());
  return {std::move(bytes), {}};
}

std::string pageStoreFile(const std::string& name, const std::string& bytes) {
  char refusal[64] = {};
  // The wrapper copies the bytes before it waits, and writes the refusal into this frame once the
  // page has answered.
  jsStoreFile(name.c_str(), bytes.data(), static_cast<int>(bytes.size()), refusal, static_cast<int>(sizeof refusal));
  return refusal;
}

// ---------------------------------------------------------------------------
// The page's calls of the program
// ---------------------------------------------------------------------------

namespace {

// Shared by the exports below: a new answer replaces the last one and may move its memory, so the
// page must copy the bytes before it asks again.
std::string answer;

// Packs key texts as length and bytes, since a text may itself contain a zero byte. In hex, the
// texts 61 and 00 48 become 01 61 02 00 48, and the result is 5.
int answerKeys(const std::vector<KeyText>& keys) {
  answer.clear();
  for (const KeyText& key : keys) {
    answer += static_cast<char>(key.size());
    answer += key;
  }
  return static_cast<int>(answer.size());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int quartokKeysOfPress(const char* code, const char* key, int shift, int ctrl, int alt, int meta,
                                            int altGraph, int composing) {
  BrowserKeyPress press;
  press.code = code;
  press.key = key;
  press.shift = shift != 0;
  press.ctrl = ctrl != 0;
  press.alt = alt != 0;
  press.meta = meta != 0;
  press.altGraph = altGraph != 0;
  press.composing = composing != 0;
  const std::optional<std::vector<KeyText>> keys = keyTextsOfPress(press);
  // Leaves the previous answer in the buffer, so after -1 the page must not read it.
  if (!keys) return -1;
  return answerKeys(*keys);
}

EMSCRIPTEN_KEEPALIVE int quartokKeysOfPaste(const char* text) { return answerKeys(keyTextsOfPastedText(text)); }

EMSCRIPTEN_KEEPALIVE int quartokStoredFileName(const char* uploadedName) {
  StoredFileName stored = storedFileNameOf(uploadedName);
  // Settled before the move below, because a moved-from refusal can no longer be relied on to
  // tell.
  const bool accepted = stored.refusal.empty();
  answer = accepted ? std::move(stored.name) : std::move(stored.refusal);
  return accepted ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int quartokHasUnsavedChanges() { return characterHasUnsavedChanges() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int quartokUnsavedCharacterFile() {
  answer = unsavedCharacterFileBytes();
  return static_cast<int>(answer.size());
}

EMSCRIPTEN_KEEPALIVE int quartokPrintedSheet() {
  // Compares values, so a record brought back to its starting values also gives an empty answer.
  answer = record == CharacterRecord{} ? std::string() : printedSheetBytes(record);
  return static_cast<int>(answer.size());
}

EMSCRIPTEN_KEEPALIVE const char* quartokAnswer() { return answer.data(); }

EMSCRIPTEN_KEEPALIVE int quartokAnswerSize() { return static_cast<int>(answer.size()); }
}
