// The page around the program: its runs (runs.js) with their screen
// (screen.js), keys (key-queue.js), files in the browser's storage
// (storage.js) and the files bar (files-bar.js), and its printed sheets
// (print-job.js). What the program knows (the key table, the rule of file
// names) the page asks of it (program.js); the calls both ways are listed
// in web/page_contract.h.
import { compileProgram, startRun } from './runs.js';
import { canvas, fitScreen, prepareScreenText } from './screen.js';

function start() {
  // The program compiles, the font loads and storage is read at the same
  // time; the run starts before the screen is fitted to the window, which
  // lays out the page.
  compileProgram();
  prepareScreenText();
  startRun();
  fitScreen();
  window.addEventListener('resize', fitScreen);
  canvas.addEventListener('click', () => canvas.focus());
  canvas.focus();
}

// The service worker downloads every file again to keep them: only once
// the page's own downloads are done, so that it does not share the network
// with them.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
}

start();
