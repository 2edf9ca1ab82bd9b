// Nothing lost when the browser puts the tab away: when the page is
// hidden (a phone switching to another app, a tab closed or reloaded)
// while the character holds unsaved changes, the page keeps it in storage
// as a recovery file of its own, UNSAVED.PLR, updated at each hide and
// never written over a file the player saved (UNSAVED1.PLR to UNSAVED9.PLR
// are taken then). The next visit's bar says how to load it. On a desk,
// leaving the page with unsaved changes asks first.
import { refreshFiles } from './files-bar.js';
import { hasUnsavedChanges, unsavedCharacterFile } from './program.js';
import { say } from './status-line.js';
import {
  savedFiles, savedRecord, storageIsRead, storeFile,
} from './storage.js';

const recoveryNames = ['UNSAVED.PLR', ...Array.from({ length: 9 }, (_, at) => `UNSAVED${at + 1}.PLR`)];
let toldWhatWasKept = false;

function sameBytes(a, b) {
  return a.length === b.length && a.every((byte, at) => byte === b[at]);
}

// The page's own recovery file if it has one, else the first free name.
function recoveryName() {
  return recoveryNames.find((name) => savedRecord(name)?.keptByPage)
    || recoveryNames.find((name) => !savedRecord(name));
}

function keepUnsavedCharacter(runIsGoing) {
  if (!runIsGoing() || !storageIsRead() || !hasUnsavedChanges()) return;
  const name = recoveryName();
  if (!name) return;
  const bytes = unsavedCharacterFile();
  const kept = savedRecord(name);
  if (kept && sameBytes(kept.contents, bytes)) return;
  storeFile(name, bytes, { keptByPage: true }).then(refreshFiles, (error) => {
    say(`The unsaved character could not be kept in the browser's storage (${error.message || error}).`);
  });
}

// Once a visit, when the stored files are read: the character the page
// kept, unless the player has saved it since (as it was kept).
export function tellWhatWasKept() {
  if (toldWhatWasKept) return;
  toldWhatWasKept = true;
  const name = recoveryNames.find((candidate) => savedRecord(candidate)?.keptByPage);
  if (!name) return;
  const { contents } = savedRecord(name);
  if (savedFiles().some((other) => other !== name && sameBytes(savedRecord(other).contents, contents))) return;
  const loadName = name.slice(0, -4);
  say(`The unsaved character of an earlier visit was kept in ${name}: load it with 7, 2, ${loadName}.`);
}

// `runIsGoing()`: whether a run is going, whose character may hold changes.
export function keepUnsavedWhenHidden(runIsGoing) {
  const keep = () => keepUnsavedCharacter(runIsGoing);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keep();
  });
  window.addEventListener('pagehide', keep);
  // Phones put tabs away rather than leave them, and the page keeps the
  // character then: only a desk asks.
  const onDesk = !window.matchMedia('(pointer: coarse)').matches;
  window.addEventListener('beforeunload', (event) => {
    if (!onDesk || !runIsGoing() || !hasUnsavedChanges()) return;
    event.preventDefault();
    event.returnValue = '';
  });
}
