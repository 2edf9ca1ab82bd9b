// The used part of the screen: the rectangle of the cells that showed
// something (text, a coloured background, the cursor) since the screen was
// last cleared, with a cell of margin. It only grows within one screen, so
// that nothing moves while a line is typed or a warning is written over a
// row; a cleared screen (the program counts its clears) starts it again.
import { columns, rows } from './screen-size.js';

// A cell that shows nothing but a black background, whatever its colour.
export function looksBlank(character, attribute) {
  return (character === 0x20 || character === 0 || character === 0xff) && (attribute & 0x70) === 0;
}

// Rows and columns from 0; `bottom` and `right` included.
const used = { top: 0, left: 0, bottom: -1, right: -1 };
let screenCount = -1;
// An empty screen (the end of a run) keeps the last screen's rectangle.
let lastUsed = null;

function include(row, column) {
  if (used.bottom < used.top) {
    Object.assign(used, { top: row, left: column, bottom: row, right: column });
    return;
  }
  used.top = Math.min(used.top, row);
  used.left = Math.min(used.left, column);
  used.bottom = Math.max(used.bottom, row);
  used.right = Math.max(used.right, column);
}

// Takes a frame's cells (two bytes each) and cursor; gives true when the
// rectangle changed.
export function followFrame(cells, cursorRow, cursorColumn, cursorShape, clears) {
  const before = `${used.top},${used.left},${used.bottom},${used.right}`;
  if (clears !== screenCount) {
    screenCount = clears;
    used.bottom = -1;
    used.right = -1;
  }
  for (let row = 0; row < rows; row++) {
    // Only cells outside the rectangle can change it.
    const inside = row >= used.top && row <= used.bottom;
    for (let column = 0; column < columns; column++) {
      if (inside && column >= used.left && column <= used.right) {
        column = used.right;
        continue;
      }
      const at = (row * columns + column) * 2;
      if (!looksBlank(cells[at], cells[at + 1])) include(row, column);
    }
  }
  if (cursorShape !== 0) include(cursorRow - 1, cursorColumn - 1);
  if (used.bottom >= used.top) lastUsed = { ...used };
  return `${used.top},${used.left},${used.bottom},${used.right}` !== before;
}

// The rectangle with its margin, in cells from 0 ({ top, left, bottom,
// right }, inclusive), or null before anything was shown.
export function usedCells() {
  if (!lastUsed) return null;
  return {
    top: Math.max(0, lastUsed.top - 1),
    left: Math.max(0, lastUsed.left - 1),
    bottom: Math.min(rows - 1, lastUsed.bottom + 1),
    right: Math.min(columns - 1, lastUsed.right + 1),
  };
}
