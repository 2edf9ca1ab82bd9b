// The page around the program: draws its 80 x 25 screen on the canvas,
// queues the keys it reads, keeps its files in the browser's storage with
// the files bar beside the screen, and shows its printed sheets.
import { keyTextsOf, keyTextsOfPastedText } from './keys.js';
import { cp437Unicode, textOfCp437 } from './cp437.js';
import { storedFileName } from './file-names.js';

const columns = 80;
const rows = 25;
const cellWidth = 8;
const cellHeight = 16;
const storageDirectory = '/quartok';
// Half a blink cycle: blinking text shows and hides about twice a second.
const blinkPhaseMilliseconds = 267;

// The sixteen colours of the PC's text mode (brown, not dark yellow, for 6).
const palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
// The same as canvas pixels (little-endian RGBA words).
const palettePixels = palette.map((rgb) => 0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16));

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const image = context.createImageData(columns * cellWidth, rows * cellHeight);
const pixels = new Uint32Array(image.data.buffer);
const screenText = document.getElementById('screen-text');
const statusLine = document.getElementById('status');
const fileList = document.getElementById('files');
const upload = document.getElementById('upload');
const confirmation = document.getElementById('confirm');
const printView = document.getElementById('print-view');
const sheetLink = document.getElementById('sheet-download');

let font = new Uint8Array(256 * cellHeight);

// ---- The screen --------------------------------------------------------------

const shown = new Uint8Array(columns * rows * 2);  // the cells on the canvas
const cursor = { row: 1, column: 1, shape: 0 };    // shape: 0 hidden, 1 underline, 2 block
let blinkVisible = true;
let blinkTimer = null;
let blinkingCells = [];
const rowTexts = [];
let frameCount = 0;

function drawCell(index) {
  const character = shown[index * 2];
  const attribute = shown[index * 2 + 1];
  const foreground = palettePixels[attribute & 0x0f];
  const background = palettePixels[(attribute >> 4) & 0x07];
  const hidden = (attribute & 0x80) !== 0 && !blinkVisible;
  const row = Math.floor(index / columns);
  const column = index % columns;
  let at = row * cellHeight * columns * cellWidth + column * cellWidth;
  let cursorFrom = cellHeight;
  if (cursor.shape !== 0 && cursor.row === row + 1 && cursor.column === column + 1) {
    cursorFrom = cursor.shape === 1 ? 14 : 8;
  }
  for (let line = 0; line < cellHeight; line++) {
    const bits = line >= cursorFrom ? 0xff : hidden ? 0 : font[character * cellHeight + line];
    for (let x = 0; x < cellWidth; x++) pixels[at + x] = bits & (0x80 >> x) ? foreground : background;
    at += columns * cellWidth;
  }
}

// Puts the drawn cells from index `first` to `last` (inclusive) on the canvas.
function showCells(first, last) {
  const top = Math.floor(first / columns);
  const bottom = Math.floor(last / columns);
  const left = top === bottom ? first % columns : 0;
  const right = top === bottom ? last % columns : columns - 1;
  context.putImageData(image, 0, 0, left * cellWidth, top * cellHeight,
    (right - left + 1) * cellWidth, (bottom - top + 1) * cellHeight);
}

function rowText(row) {
  let text = '';
  for (let column = 0; column < columns; column++) {
    text += String.fromCodePoint(cp437Unicode[shown[(row * columns + column) * 2]]);
  }
  return text.trimEnd();
}

// Only rows that changed are rewritten, so a screen reader announces the
// change, not the whole screen.
function updateScreenText(changedRows) {
  for (const row of changedRows) {
    const text = rowText(row);
    if (rowTexts[row] !== text) {
      rowTexts[row] = text;
      screenText.children[row].textContent = text;
    }
  }
}

function scheduleBlink() {
  if (blinkingCells.length === 0) {
    clearTimeout(blinkTimer);
    blinkTimer = null;
    blinkVisible = true;
    canvas.dataset.blink = 'shown';
    return;
  }
  if (blinkTimer !== null) return;
  blinkTimer = setTimeout(() => {
    blinkTimer = null;
    blinkVisible = !blinkVisible;
    canvas.dataset.blink = blinkVisible ? 'shown' : 'hidden';
    for (const index of blinkingCells) {
      drawCell(index);
      showCells(index, index);
    }
    scheduleBlink();
  }, blinkPhaseMilliseconds);
}

// A frame of the program: 4000 bytes of cells (character, attribute) and
// the cursor. Only cells that look different are drawn again.
function drawFrame(cells, cursorRow, cursorColumn, cursorShape) {
  let first = -1;
  let last = -1;
  const changedRows = new Set();
  const mark = (index) => {
    if (first < 0 || index < first) first = index;
    if (index > last) last = index;
    changedRows.add(Math.floor(index / columns));
  };
  const oldCursor = (cursor.row - 1) * columns + (cursor.column - 1);
  const cursorMoved = cursor.row !== cursorRow || cursor.column !== cursorColumn || cursor.shape !== cursorShape;
  cursor.row = cursorRow;
  cursor.column = cursorColumn;
  cursor.shape = cursorShape;
  blinkingCells = [];
  for (let index = 0; index < columns * rows; index++) {
    const character = cells[index * 2];
    const attribute = cells[index * 2 + 1];
    if (attribute & 0x80) blinkingCells.push(index);
    if (shown[index * 2] === character && shown[index * 2 + 1] === attribute) continue;
    shown[index * 2] = character;
    shown[index * 2 + 1] = attribute;
    drawCell(index);
    mark(index);
  }
  if (cursorMoved) {
    for (const index of [oldCursor, (cursorRow - 1) * columns + (cursorColumn - 1)]) {
      if (index >= 0 && index < columns * rows) {
        drawCell(index);
        mark(index);
      }
    }
  }
  if (first >= 0) showCells(first, last);
  updateScreenText(changedRows);
  scheduleBlink();
  // The time to the first frame, for the figures.
  if (frameCount++ === 0) performance.mark('first-frame');
  refreshFilesSoon();
}

// The largest whole multiple of the screen that fits the window, in device
// pixels, so that every font pixel is a square of whole pixels; a window
// too small for even one gets the screen shrunk to fit.
function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const bar = document.getElementById('bar');
  const roomWidth = document.documentElement.clientWidth - 16;
  const roomHeight = window.innerHeight - bar.offsetHeight - 24;
  const width = columns * cellWidth;
  const height = rows * cellHeight;
  const fit = Math.min((roomWidth * ratio) / width, (roomHeight * ratio) / height);
  const scale = fit >= 1 ? Math.floor(fit) : Math.max(fit, 0.25);
  canvas.style.width = `${(width * scale) / ratio}px`;
  canvas.style.height = `${(height * scale) / ratio}px`;
}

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

// The sheet's lines: the bytes between CR LF pairs.
function sheetLines(bytes) {
  const lines = [[]];
  for (let i = 0; i < bytes.length; i++) {
    if (bytes[i] === 13 && bytes[i + 1] === 10) {
      lines.push([]);
      i++;
    } else {
      lines[lines.length - 1].push(bytes[i]);
    }
  }
  if (lines[lines.length - 1].length === 0) lines.pop();
  return lines;
}

// The print view: the lines in the PC font, black on white, and as text.
function showPrintView(lines) {
  const sheet = document.createElement('canvas');
  sheet.width = columns * cellWidth;
  sheet.height = Math.max(1, lines.length) * cellHeight;
  const sheetContext = sheet.getContext('2d');
  const sheetImage = sheetContext.createImageData(sheet.width, sheet.height);
  const sheetPixels = new Uint32Array(sheetImage.data.buffer);
  sheetPixels.fill(0xffffffff);
  lines.forEach((line, row) => {
    line.slice(0, columns).forEach((byte, column) => {
      for (let y = 0; y < cellHeight; y++) {
        const bits = font[byte * cellHeight + y];
        const at = (row * cellHeight + y) * sheet.width + column * cellWidth;
        for (let x = 0; x < cellWidth; x++) if (bits & (0x80 >> x)) sheetPixels[at + x] = 0xff000000;
      }
    });
  });
  sheetContext.putImageData(sheetImage, 0, 0);
  sheet.setAttribute('aria-hidden', 'true');
  const text = document.createElement('pre');
  text.className = 'visually-hidden';
  text.textContent = lines.map((line) => textOfCp437(line)).join('\n');
  printView.replaceChildren(sheet, text);
  printView.dataset.lines = String(lines.length);
}

function finishPrintJob() {
  if (!printJob || !printerAvailable()) return false;
  const bytes = Uint8Array.from(printJob);
  printJob = null;
  try {
    showPrintView(sheetLines(bytes));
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
  drawFrame,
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
  runEnded() {
    runState = 'ended';
    keyQueue.length = 0;
    keyWaiter = null;
    delete document.body.dataset.input;
    say('The run has ended. Press any key to start a new one.');
    document.body.dataset.run = 'ended';
    refreshFiles();
  },
  recoveryNotice(name) {
    say(`The unsaved character was kept in ${name}; load it with 7, 2, ${name.replace(/\.PLR$/, '')}.`);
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

// Draws every cell again (the font has arrived).
function redrawScreen() {
  for (let index = 0; index < columns * rows; index++) drawCell(index);
  showCells(0, columns * rows - 1);
}

async function start() {
  // The program compiles, the font loads and storage is read at the same
  // time; a frame drawn before the font arrives is drawn again with it.
  compileProgram();
  fetch('font.bin')
    .then((response) => response.arrayBuffer())
    .then((bytes) => {
      font = new Uint8Array(bytes);
      redrawScreen();
    })
    .catch((error) => say(`The screen font could not be loaded (${error}).`));
  for (let row = 0; row < rows; row++) screenText.append(document.createElement('div'));
  fitScreen();
  window.addEventListener('resize', fitScreen);
  canvas.addEventListener('click', () => canvas.focus());
  canvas.focus();
  startRun();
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
