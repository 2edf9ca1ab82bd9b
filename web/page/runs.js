// The program's runs: each is a new instance of the compiled program, given
// the page's side (Module.page); it takes keys and files only while the tab
// holds the lock (lock.js). The end of a run leaves its screen until the
// next key.
import { bell } from './bell.js';
import { refreshFiles, refreshFilesSoon } from './files-bar.js';
import {
  discardKeys, forgetKeys, keyArrival, queueKeys, takeKey, wakeForKey,
} from './key-queue.js';
import { keepUnsavedWhenHidden, tellWhatWasKept } from './keep-unsaved.js';
import { notTheGamesKey } from './keyboard-extras.js';
import { theLock, waitingForTheLock } from './lock.js';
import {
  cancelPrintJob, finishPrintJob, printByte, printerAvailable, startPrintJob,
} from './print-job.js';
import { keyTextsOf, keyTextsOfPastedText, useProgram } from './program.js';
import { fitScreen } from './scale.js';
import { drawFrame } from './screen.js';
import { say } from './status-line.js';
import {
  forgetStorage, readStorage, storedFileOfProgram, storeFileOfProgram,
} from './storage.js';
import {
  closeEndedEntry, entryFieldFocused, lineEntryBegins, lineEntryEnds, placeEntryField, entryWaiting,
} from './text-entry.js';
import { touchKeysShown, updateTouchKeys } from './touch-keys.js';
import { followFrame } from './view.js';

let runState = 'starting';  // 'starting', 'running', 'ended'
let compiledProgram = null;

// The program's side of the page, as Module.page: the calls of
// web/page_contract.h, no more and no fewer.
const pageSide = {
  drawFrame(...frame) {
    drawFrame(...frame);
    document.body.dataset.shown = '';
    if (followFrame(...frame)) fitScreen(entryFieldFocused());
    refreshFilesSoon();
    placeEntryField();
    updateTouchKeys();
  },
  // A line entry waits: a touch device gets its keyboard at once.
  lineEntryBegins(kind) {
    lineEntryBegins(kind, { focus: touchKeysShown() });
  },
  lineEntryEnds,
  takeKey,
  discardKeys,
  keyArrival() {
    if (!entryWaiting()) closeEndedEntry();
    return keyArrival();
  },
  bell,
  // `notice`: what the run left to say, e.g. that the unsaved character
  // was kept in RECOVER.PLR.
  runEnded(status, notice) {
    runState = 'ended';
    forgetKeys();
    if (entryWaiting()) lineEntryEnds();
    closeEndedEntry();
    delete document.body.dataset.input;
    say(`${notice ? `${notice} ` : 'The run has ended. '}Press any key to start a new one.`);
    document.body.dataset.run = 'ended';
    refreshFiles();
  },
  printerAvailable,
  startPrintJob,
  printByte,
  finishPrintJob,
  cancelPrintJob,
  // The program's files, in the page's store.
  storedFile: storedFileOfProgram,
  storeFile: storeFileOfProgram,
};

function inBar(target) {
  return target instanceof Element && target.closest('#bar') !== null;
}

document.addEventListener('keydown', (event) => {
  if (inBar(event.target) || notTheGamesKey(event)) return;
  const keys = keyTextsOf(event);
  if (keys === null) return;
  event.preventDefault();
  typeKeys(keys);
});

document.addEventListener('paste', (event) => {
  if (inBar(event.target) || runState !== 'running') return;
  event.preventDefault();
  typeText(event.clipboardData.getData('text/plain'));
});

keepUnsavedWhenHidden(() => runState === 'running');

// A run takes keys once it has started, unless the tab waits for another
// to give up the lock; the body then says that it runs.
function takesKeys() {
  return runState === 'running' && !waitingForTheLock();
}

function showRunState() {
  if (takesKeys()) document.body.dataset.run = 'running';
}

// Keys typed by any means (the keyboard, a tap, the page's keys): a key
// after the end of a run starts the next one. Keys typed before the tab
// holds the lock wait with the others for the saved files; a tab that
// waits for another takes none.
export function typeKeys(keys) {
  if (runState === 'ended') {
    startRun();
    return;
  }
  if (takesKeys()) queueKeys(keys);
}

// Text pasted, as typed keys.
export function typeText(text) {
  if (takesKeys()) queueKeys(keyTextsOfPastedText(text));
}

// The program starts without waiting for the browser's answer to the
// lock, which can come after the first frame. The saved files are read
// only once the lock is held, since until then another tab may change
// them; the first key waits for them.
function prepareRun() {
  theLock().then(() => {
    readStorage(() => {
      wakeForKey();
      refreshFiles();
      tellWhatWasKept();
    });
    showRunState();
  });
}

// The compiled program, kept for every run. The page's head starts the
// compilation; a host that serves the file with another type than
// application/wasm gets the slower path.
export function compileProgram() {
  if (!compiledProgram) {
    const compileBytes = () => fetch('quartok.wasm')
      .then((response) => response.arrayBuffer())
      .then((bytes) => WebAssembly.compile(bytes));
    compiledProgram = (window.quartokProgram || Promise.reject(new Error('not started'))).catch(compileBytes);
  }
  return compiledProgram;
}

// Each run is a new instance of the program, so it starts from the start
// state; the compiled code is kept between runs.
export function startRun() {
  runState = 'starting';
  forgetStorage();
  delete document.body.dataset.run;
  forgetKeys();
  say('');
  const options = {
    page: pageSide,
    // The lock is asked for while the program is instantiated.
    preInit: [prepareRun],
    instantiateWasm(imports, receive) {
      compileProgram()
        .then((program) => WebAssembly.instantiate(program, imports))
        .then((instance) => receive(instance))
        .catch((error) => say(`QUARTOK could not start: ${error}`));
      return {};
    },
    onRuntimeInitialized() {
      useProgram(options);
      runState = 'running';
      showRunState();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  window.createQuartok(options);
}
