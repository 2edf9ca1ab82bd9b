// Taps on the screen: a tap on a menu line ("3) LEVEL, HIT POINTS") types
// that line's key, and the line lights up for a moment; where the screen
// asks for any key, a tap anywhere is that key; during a line entry a tap
// opens the device's keyboard (or is Enter where the screen asks for
// Return).
import { canvas, screenRowText } from './screen.js';
import { columns, rows } from './screen-size.js';
import { entryFieldFocused, entryWaiting, focusEntryField } from './text-entry.js';

const mark = document.getElementById('touch-mark');
const markMilliseconds = 250;

let typeTapKeys = () => {};
let markTimer = null;

export function sendTapKeysTo(typeKeys) {
  typeTapKeys = typeKeys;
}

function screenShows(pattern) {
  for (let row = 1; row <= rows; row++) if (pattern.test(screenRowText(row))) return true;
  return false;
}

function markRow(row) {
  mark.style.top = `${((row - 1) / rows) * 100}%`;
  mark.style.height = `${100 / rows}%`;
  mark.hidden = false;
  clearTimeout(markTimer);
  markTimer = setTimeout(() => { mark.hidden = true; }, markMilliseconds);
}

// The key a tap on (row, column) of a row reading `rowText` types, or null.
function keyOfTap(row, column, rowText, anyKeyAsked, returnAsked) {
  const menuLine = /^\s*([0-9A-Za-z])\)\s*\S/.exec(rowText);
  if (menuLine) return menuLine[1].charCodeAt(0);
  // "ENTER 'A' OR 'a' TO ACCEPT, ANY OTHER KEY TO REROLL": the part up to
  // the comma accepts.
  const accept = rowText.indexOf(" TO ACCEPT,");
  if (accept >= 0 && /'A'/.test(rowText)) return column <= accept + 11 ? 65 : 32;
  if (returnAsked) return 13;
  if (anyKeyAsked) return 32;
  return null;
}

function tapAt(event) {
  const box = canvas.getBoundingClientRect();
  const row = Math.min(rows, Math.max(1, Math.floor(((event.clientY - box.top) / box.height) * rows) + 1));
  const column = Math.min(columns, Math.max(1, Math.floor(((event.clientX - box.left) / box.width) * columns) + 1));
  const returnAsked = screenShows(/PRESS RETURN/i);
  if (entryWaiting()) {
    if (returnAsked) typeTapKeys([[13]]);
    else focusEntryField();
    return;
  }
  const anyKeyAsked = document.body.dataset.run === 'ended' || screenShows(/ANY (OTHER )?KEY/i);
  const key = keyOfTap(row, column, screenRowText(row), anyKeyAsked, returnAsked);
  if (key === null) return;
  if (key !== 13 && key !== 32) markRow(row);
  typeTapKeys([[key]]);
}

export function watchTaps() {
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerType !== 'touch' && event.pointerType !== 'pen') return;
    if (!entryFieldFocused()) canvas.focus({ preventScroll: true });
    tapAt(event);
  });
  // The tap's key may bring a screen shown at another size: the mouse
  // press and click the browser makes of the tap afterwards would land on
  // whatever lies there now (a key of the page, the bar), so it makes none.
  canvas.addEventListener('touchend', (event) => {
    if (event.cancelable) event.preventDefault();
  }, { passive: false });
  // The mouse press that follows a tap would move the focus to the
  // screen, away from the line entry's field (closing the keyboard).
  canvas.addEventListener('mousedown', (event) => {
    if (entryFieldFocused()) event.preventDefault();
  });
}
