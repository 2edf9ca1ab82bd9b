// The page around the program: its runs (runs.js) with their screen
// (screen.js), keys (key-queue.js), files in the browser's storage
// (storage.js) and the files bar (files-bar.js), and its printed sheets
// (print-job.js); its size (scale.js), taps and touch keys (touch-*.js), the
// line entry's text field (text-entry.js) and the page's own keys
// (keyboard-extras.js). What the program knows (the key table, the rule of
// file names) the page asks of it (program.js); the calls both ways are
// listed in web/page_contract.h.
import { watchKeyboard, sendPastesTo } from './keyboard-extras.js';
import { compileProgram, startRun, typeKeys, typeText } from './runs.js';
import { watchLayout } from './scale.js';
import { canvas, prepareScreenText } from './screen.js';
import { entryFieldFocused, followEntryKeys, sendEntryKeysTo } from './text-entry.js';
import { sendTouchKeysTo, watchForTouch } from './touch-keys.js';
import { sendTapKeysTo, watchTaps } from './touch-taps.js';

function start() {
  // The program compiles while the tab asks for the lock. Nothing here
  // reads the page's layout: the browser lays the page out once it is
  // fitted.
  compileProgram();
  prepareScreenText();
  startRun();
  sendEntryKeysTo(typeKeys);
  sendTouchKeysTo((keys) => {
    followEntryKeys(keys);
    typeKeys(keys);
  });
  sendTapKeysTo(typeKeys);
  sendPastesTo(typeText);
  watchKeyboard();
  watchTaps();
  watchForTouch();
  watchLayout(entryFieldFocused);
  // A tap during a line entry leaves the focus in its field (and the
  // device's keyboard open). The screen has the focus from the start
  // (autofocus), given by the browser once it has laid the page out.
  canvas.addEventListener('click', () => { if (!entryFieldFocused()) canvas.focus(); });
}

// The service worker downloads every file again to keep them: only once
// the page's own downloads are done, so that it does not share the network
// with them.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
}

start();
