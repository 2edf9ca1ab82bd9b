// The program's text screen on the page's canvas, as a PC draws
// it: its font, its sixteen colours, blinking text and the cursor; and the
// same rows as text for screen readers.
import { announceRowChanges } from './announce.js';
import { cp437Unicode } from './cp437-table.js';
import { fontGlyphs } from './font-glyphs.js';
import { columns, rows } from './screen-size.js';
import { looksBlank } from './view.js';

export const cellWidth = 8;
export const cellHeight = 16;
// Half a blink cycle: blinking text shows and hides about twice a second.
const blinkPhaseMilliseconds = 267;

// The sixteen colours of the PC's text mode (brown, not dark yellow, for 6).
const palette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
// The same as canvas pixels (little-endian RGBA words).
const palettePixels = palette.map((rgb) => 0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16));

export const canvas = document.getElementById('screen');
canvas.width = columns * cellWidth;
canvas.height = rows * cellHeight;
const context = canvas.getContext('2d', { alpha: false });
const image = context.createImageData(columns * cellWidth, rows * cellHeight);
const pixels = new Uint32Array(image.data.buffer);
// Opaque black, as the blank cells that are never drawn must look (a new
// image is transparent, which an opaque canvas shows as white).
pixels.fill(palettePixels[0]);
const screenText = document.getElementById('screen-text');

// The glyphs of the 256 characters, 16 rows of 8 pixels each, which come
// with the page's script.
export const font = Uint8Array.from(atob(fontGlyphs), (character) => character.charCodeAt(0));

// The cells on the canvas. It starts black, as blank cells look, so a
// first frame draws only what is not blank.
const shown = new Uint8Array(columns * rows * 2);
for (let at = 0; at < shown.length; at += 2) {
  shown[at] = 0x20;
  shown[at + 1] = 0x07;
}


const cursor = { row: 1, column: 1, shape: 0 };    // shape: 0 hidden, 1 underline, 2 block
let blinkVisible = true;
let blinkTimer = null;
let blinkingCells = [];
const rowTexts = [];
const rowCharacterTexts = [];
let frameCount = 0;
let screenHidden = false;
let screenCount = -1;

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

// Puts the drawn cells of a rectangle (rows and columns from 0, inclusive)
// on the canvas.
function showCells(top, left, bottom, right) {
  context.putImageData(image, 0, 0, left * cellWidth, top * cellHeight,
    (right - left + 1) * cellWidth, (bottom - top + 1) * cellHeight);
}

// A row's 80 characters.
function rowCharacters(row) {
  let text = '';
  for (let column = 0; column < columns; column++) {
    text += String.fromCodePoint(cp437Unicode[shown[(row * columns + column) * 2]]);
  }
  return text;
}

// Only rows that changed are rewritten, so a screen reader announces the
// change, not the whole screen.
function updateScreenText(changedRows, cursorMove, newScreen) {
  const changes = [];
  for (const row of changedRows) {
    const characters = rowCharacters(row);
    if (rowCharacterTexts[row] === characters) continue;
    changes.push({ row, before: rowCharacterTexts[row] || ' '.repeat(columns), after: characters });
    rowCharacterTexts[row] = characters;
    const text = characters.trimEnd();
    if (rowTexts[row] !== text) {
      rowTexts[row] = text;
      if (!screenHidden) screenText.children[row].textContent = text;
    }
  }
  announceRowChanges(changes, cursorMove, newScreen ? screenRows() : null);
}

function screenRows() {
  return Array.from({ length: rows }, (_, row) => rowCharacterTexts[row] || '');
}

// A tab that waits for another shows no screen: the style hides the
// canvas, and the rows for screen readers are emptied. The screen comes
// back as the program left it, and is read out as a new one.
export function hideScreen() {
  screenHidden = true;
  for (const row of screenText.children) row.textContent = '';
}

export function showScreen() {
  screenHidden = false;
  rowTexts.forEach((text, row) => { screenText.children[row].textContent = text; });
  announceRowChanges([], null, screenRows());
}

// The text of row `row` (1 to 25) as shown, trailing blanks dropped.
export function screenRowText(row) {
  return rowTexts[row - 1] || '';
}

// Where the cursor stands (row and column from 1), and whether it shows.
export function cursorPlace() {
  return { ...cursor };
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
      showCells(Math.floor(index / columns), index % columns, Math.floor(index / columns), index % columns);
    }
    scheduleBlink();
  }, blinkPhaseMilliseconds);
}

// A frame of the program: its cells row by row, two bytes each (character,
// attribute), and the cursor. Only cells that look different are drawn again.
// `clears`: how many times the program cleared the screen; a new count is
// a new screen.
export function drawFrame(cells, cursorRow, cursorColumn, cursorShape, clears) {
  // The rectangle of the cells drawn again.
  const drawn = { top: rows, left: columns, bottom: -1, right: -1 };
  const changedRows = new Set();
  const mark = (index) => {
    const row = Math.floor(index / columns);
    const column = index % columns;
    if (row < drawn.top) drawn.top = row;
    if (row > drawn.bottom) drawn.bottom = row;
    if (column < drawn.left) drawn.left = column;
    if (column > drawn.right) drawn.right = column;
    changedRows.add(row);
  };
  const oldCursor = (cursor.row - 1) * columns + (cursor.column - 1);
  const cursorMoved = cursor.row !== cursorRow || cursor.column !== cursorColumn || cursor.shape !== cursorShape;
  const cursorMove = { fromRow: cursor.row, fromColumn: cursor.column, row: cursorRow, column: cursorColumn };
  cursor.row = cursorRow;
  cursor.column = cursorColumn;
  cursor.shape = cursorShape;
  // The cursor takes its cell's colour: that cell is drawn whenever it changes.
  const cursorAt = cursorShape !== 0 ? (cursorRow - 1) * columns + (cursorColumn - 1) : -1;
  blinkingCells = [];
  for (let index = 0; index < columns * rows; index++) {
    const character = cells[index * 2];
    const attribute = cells[index * 2 + 1];
    if (attribute & 0x80) blinkingCells.push(index);
    if (shown[index * 2] === character && shown[index * 2 + 1] === attribute) continue;
    const stillBlank = index !== cursorAt
      && looksBlank(shown[index * 2], shown[index * 2 + 1]) && looksBlank(character, attribute);
    shown[index * 2] = character;
    shown[index * 2 + 1] = attribute;
    if (stillBlank) {
      changedRows.add(Math.floor(index / columns));  // its text may differ
      continue;
    }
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
  if (drawn.bottom >= 0) showCells(drawn.top, drawn.left, drawn.bottom, drawn.right);
  updateScreenText(changedRows, cursorMove, clears !== screenCount);
  screenCount = clears;
  scheduleBlink();
  // The time to the first frame, for the figures.
  if (frameCount++ === 0) performance.mark('first-frame');
}

// The rows of the text that screen readers read.
export function prepareScreenText() {
  for (let row = 0; row < rows; row++) screenText.append(document.createElement('div'));
}
