// The page around the program: starts its runs, gives it its screen
// (screen.js) and the keys it reads, keeps its files in the browser's
// storage with the files bar under the screen, and shows its printed
// sheets (print-view.js).
import { keyTextsOf, keyTextsOfPastedText } from './keys.js';
import { textOfCp437 } from './cp437.js';
import { storedFileName } from './file-names.js';
import { sheetLines, showPrintView } from './print-view.js';
import { canvas, drawFrame, fitScreen, prepareScreenText, useFont } from './screen.js';

const storageDirectory = '/quartok';
const statusLine = document.getElementById('status');
const fileList = document.getElementById('files');
const upload = document.getElementById('upload');
const confirmation = document.getElementById('confirm');
const printView = document.getElementById('print-view');
const sheetLink = document.getElementById('sheet-download');

// ---- Keys --------------------------------------------------------------------

const keyQueue = [];
let keyWaiter = null;

// The program reads no key (and so reaches no file) before the saved files
// have been read from the browser's storage.
let storageReady = false;

function queueKeys(keys) {
  keyQueue.push(...keys);
  wakeForKey();
}

function wakeForKey() {
  if (keyWaiter && keyQueue.length > 0 && storageReady) {
    const wake = keyWaiter;
    keyWaiter = null;
    delete document.body.dataset.input;
    wake();
  }
}

function inBar(target) {
  return target instanceof Element && target.closest('#bar') !== null;
}

document.addEventListener('keydown', (event) => {
  if (inBar(event.target)) return;
  const keys = keyTextsOf(event);
  if (keys === null) return;
  event.preventDefault();
  if (runState === 'ended') {
    startRun();
    return;
  }
  if (runState === 'running') queueKeys(keys);
});

document.addEventListener('paste', (event) => {
  if (inBar(event.target) || runState !== 'running') return;
  event.preventDefault();
  queueKeys(keyTextsOfPastedText(event.clipboardData.getData('text/plain')));
});

// ---- Files -------------------------------------------------------------------

let fileSystem = null;  // the running instance's FS
let filesShown = '';
let refreshPending = false;

function savedFiles() {
  if (!fileSystem || !storageReady) return [];
  return fileSystem.readdir(storageDirectory).filter((name) => /\.PLR$/.test(name)).sort();
}

function download(name, blob) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

function refreshFiles() {
  refreshPending = false;
  const names = savedFiles();
  const key = names.join('\n');
  if (key === filesShown) return;
  filesShown = key;
  fileList.replaceChildren(...names.map((name) => {
    const item = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = name;
    button.title = `Download ${name}`;
    button.addEventListener('click', () => {
      const bytes = fileSystem.readFile(`${storageDirectory}/${name}`);
      download(name, new Blob([bytes], { type: 'application/octet-stream' }));
      canvas.focus();  // the next key goes to the game again
    });
    item.append(button);
    return item;
  }));
  if (names.length === 0) {
    const item = document.createElement('li');
    item.textContent = 'none yet';
    fileList.append(item);
  }
}

function refreshFilesSoon() {
  if (refreshPending) return;
  refreshPending = true;
  requestAnimationFrame(refreshFiles);
}

function say(text) {
  statusLine.textContent = text;
}

// Writes the browser's copy of the files to its storage.
function persist() {
  return new Promise((resolve, reject) => {
    fileSystem.syncfs(false, (error) => (error ? reject(error) : resolve()));
  });
}

function askToReplace(name) {
  return new Promise((resolve) => {
    confirmation.querySelector('.question').textContent = `${name} is already saved. Replace it with the uploaded file?`;
    confirmation.hidden = false;
    const answer = (replace) => {
      confirmation.hidden = true;
      canvas.focus();
      resolve(replace);
    };
    confirmation.querySelector('.replace').onclick = () => answer(true);
    confirmation.querySelector('.keep').onclick = () => answer(false);
    confirmation.querySelector('.replace').focus();
  });
}

const largestUpload = 65536;

async function storeUpload(file) {
  const { name, refusal } = storedFileName(file.name);
  if (refusal) {
    say(`${file.name} was not stored: ${refusal}, so no save could use its name.`);
    return;
  }
  if (file.size > largestUpload) {
    say(`${file.name} was not stored: it is ${file.size} bytes, far more than a character file holds.`);
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const path = `${storageDirectory}/${name}`;
  if (savedFiles().includes(name) && !(await askToReplace(name))) {
    say(`${name} was kept as it was.`);
    return;
  }
  fileSystem.writeFile(path, bytes);
  try {
    await persist();
    say(`Stored ${file.name} as ${name}: load it with 7, 2, ${name.slice(0, -4)}.`);
  } catch (error) {
    say(`${name} could not be kept in the browser's storage (${error}).`);
  }
  refreshFiles();
}

upload.addEventListener('change', () => {
  const [file] = upload.files;
  upload.value = '';
  if (file && fileSystem && storageReady) storeUpload(file);
  canvas.focus();
});

// ---- Printing ------------------------------------------------------------------

let printJob = null;
let lastSheet = null;

function printerAvailable() {
  return typeof window.print === 'function' && printView !== null;
}

function finishPrintJob() {
  if (!printJob || !printerAvailable()) return false;
  const bytes = Uint8Array.from(printJob);
  printJob = null;
  try {
    showPrintView(printView, sheetLines(bytes));
  } catch (error) {
    return false;
  }
  lastSheet = bytes;
  sheetLink.hidden = false;
  // The dialog opens once the program has drawn its prompt and waits.
  setTimeout(() => window.print(), 0);
  return true;
}

// The printed sheet as a text file: its lines with CR LF, as Unicode text.
sheetLink.addEventListener('click', () => {
  if (!lastSheet) return;
  const lines = sheetLines(lastSheet).map((line) => `${textOfCp437(line)}\r\n`);
  download('SHEET.TXT', new Blob(lines, { type: 'text/plain;charset=utf-8' }));
  canvas.focus();
});

// ---- Runs ----------------------------------------------------------------------

let runState = 'starting';  // 'starting', 'running', 'ended'
let compiledProgram = null;

// The program's side of the page, as Module.page.
const pageSide = {
  drawFrame(...frame) {
    drawFrame(...frame);
    refreshFilesSoon();
  },
  takeKey: () => (storageReady ? keyQueue.shift() : undefined),
  discardKeys: () => { keyQueue.length = 0; },
  // The program waits for a key; the page says so on the body for tests.
  keyArrival: () => new Promise((resolve) => {
    if (keyQueue.length > 0 && storageReady) {
      resolve();
    } else {
      keyWaiter = resolve;
      document.body.dataset.input = 'waiting';
    }
  }),
  bell,
  // `notice`: what the run left to say, e.g. that the unsaved character
  // was kept in RECOVER.PLR.
  runEnded(status, notice) {
    runState = 'ended';
    keyQueue.length = 0;
    keyWaiter = null;
    delete document.body.dataset.input;
    say(`${notice ? `${notice} ` : 'The run has ended. '}Press any key to start a new one.`);
    document.body.dataset.run = 'ended';
    refreshFiles();
  },
  printerAvailable,
  startPrintJob: () => { printJob = []; },
  printByte: (byte) => { if (printJob) printJob.push(byte); },
  finishPrintJob,
  cancelPrintJob: () => { printJob = null; },
};

let audio = null;
function bell() {
  try {
    audio = audio || new AudioContext();
    const tone = audio.createOscillator();
    tone.frequency.value = 800;
    tone.connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.1);
  } catch (error) {
    // no sound here
  }
}

// Mounts the browser's storage as the program's current directory and
// reads the saved files into it; the program starts only while this tab
// holds the lock, and reads its first key once the files are in.
function mountStorage(module) {
  module.addRunDependency('lock');
  theLock().then(() => module.removeRunDependency('lock'));
  // The first frame is drawn with the font.
  module.addRunDependency('font');
  theFont().then(() => module.removeRunDependency('font'));
  const fs = module.FS;
  fileSystem = fs;
  fs.mkdir(storageDirectory);
  fs.mount(fs.filesystems.IDBFS, {}, storageDirectory);
  fs.chdir(storageDirectory);
  fs.syncfs(true, (error) => {
    if (error) say(`The browser's storage could not be read (${error}); files saved now may not be kept.`);
    storageReady = true;
    wakeForKey();
    refreshFiles();
  });
}

// The compiled program, kept for every run. The page's head starts the
// compilation; a host that serves the file with another type than
// application/wasm gets the slower path.
function compileProgram() {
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
function startRun() {
  runState = 'starting';
  storageReady = false;
  delete document.body.dataset.run;
  keyQueue.length = 0;
  keyWaiter = null;
  say('');
  const options = {
    page: pageSide,
    // Storage is read while the program is instantiated; the program
    // starts once both are done.
    preInit: [() => mountStorage(options)],
    instantiateWasm(imports, receive) {
      compileProgram()
        .then((program) => WebAssembly.instantiate(program, imports))
        .then((instance) => receive(instance))
        .catch((error) => say(`QUARTOK could not start: ${error}`));
      return {};
    },
    onRuntimeInitialized() {
      runState = 'running';
      document.body.dataset.run = 'running';
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
  window.createQuartok(options);
}

// The screen font, loaded once; the page's head starts the download.
// Should it fail, the run starts without it and the bar says so.
let fontLoaded = null;

function theFont() {
  if (!fontLoaded) {
    fontLoaded = (window.quartokFont || fetch('font.bin').then((response) => response.arrayBuffer()))
      .then((bytes) => useFont(new Uint8Array(bytes)))
      .catch((error) => say(`The screen font could not be loaded (${error}).`));
  }
  return fontLoaded;
}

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

// One tab at a time: two tabs would each keep a copy of the files and
// overwrite each other's saves. The first run waits for the lock (while it
// is instantiated), which the tab then keeps until it is closed.
let lockHeld = navigator.locks ? null : Promise.resolve();

function theLock() {
  if (lockHeld) return lockHeld;
  const asked = window.quartokLock || Promise.resolve(false);
  lockHeld = asked.then((held) => {
    if (held) return undefined;
    say('QUARTOK is open in another tab. It starts here when that tab is closed.');
    document.body.dataset.run = 'waiting';
    return new Promise((granted) => navigator.locks.request('quartok', () => holdTheLock(granted)));
  });
  return lockHeld;
}

// Keeps the lock for as long as the tab is open.
function holdTheLock(granted) {
  say('');
  granted();
  return new Promise(() => {});
}

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

start();
