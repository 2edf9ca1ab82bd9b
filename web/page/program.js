// The page's calls of the program (web/page_contract.h): what the program
// knows and the page must not write again, the PC key table and the rule of
// file names, asked of the running program. These calls are pure and never
// wait, so they may run while the program waits for a key.
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The latest instance of the program whose runtime is ready; an ended run
// still answers until the next one is ready.
let program = null;

export function useProgram(module) {
  program = module;
}

export function programIsReady() {
  return program !== null;
}

// Calls the export `name` ("_quartok...") with strings copied into the program's memory
// (as UTF-8 ending in a zero) and numbers as they are.
function call(name, ...args) {
  const copies = [];
  try {
    const values = args.map((arg) => {
      if (typeof arg !== 'string') return arg;
      const bytes = encoder.encode(`${arg}\0`);
      const at = program._malloc(bytes.length);
      program.HEAPU8.set(bytes, at);
      copies.push(at);
      return at;
    });
    return program[name](...values);
  } finally {
    for (const at of copies) program._free(at);
  }
}

function answerBytes(size) {
  const at = program._quartokAnswer();
  return program.HEAPU8.slice(at, at + size);
}

// Each key text as its length followed by its bytes.
function keyTextsOfAnswer(size) {
  const bytes = answerBytes(size);
  const keys = [];
  for (let at = 0; at < bytes.length; at += 1 + bytes[at]) keys.push(Array.from(bytes.subarray(at + 1, at + 1 + bytes[at])));
  return keys;
}

// The key texts of one key press: an array of key texts (each an array of
// bytes), empty when the press is taken but gives no key, or null when the
// page leaves the press to the browser (and before the program is ready).
export function keyTextsOf(event) {
  if (!program) return null;
  const altGraph = typeof event.getModifierState === 'function' && event.getModifierState('AltGraph');
  const size = call('_quartokKeysOfPress', event.code || '', event.key || '', +event.shiftKey, +event.ctrlKey,
    +event.altKey, +event.metaKey, +altGraph, +Boolean(event.isComposing));
  return size < 0 ? null : keyTextsOfAnswer(size);
}

// Pasted text as typed keys.
export function keyTextsOfPastedText(text) {
  if (!program) return [];
  return keyTextsOfAnswer(call('_quartokKeysOfPaste', text));
}

// { name } for the name an uploaded file is stored under, or { refusal }.
export function storedFileName(uploadedName) {
  const accepted = call('_quartokStoredFileName', uploadedName);
  const text = decoder.decode(answerBytes(program._quartokAnswerSize()));
  return accepted ? { name: text } : { refusal: text };
}

// Whether the character holds changes that no save or load has put in a
// file.
export function hasUnsavedChanges() {
  return program !== null && call('_quartokHasUnsavedChanges') === 1;
}

// The character with its unsaved changes as the file a save writes.
export function unsavedCharacterFile() {
  return answerBytes(call('_quartokUnsavedCharacterFile'));
}

// The printed sheet of the character the program holds, as its bytes, or
// null while there is none (or no program yet).
export function printedSheet() {
  if (!program) return null;
  const size = call('_quartokPrintedSheet');
  return size > 0 ? answerBytes(size) : null;
}
