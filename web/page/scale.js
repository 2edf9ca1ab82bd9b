// The size of the screen on the page: as large as the window allows, with
// the keys and the files bar under it (a window taller than wide) or beside
// it (a phone held sideways), whichever leaves the screen larger, and
// nothing to scroll. On a touch device (the page's keys shown), and where
// the whole 80 x 25 screen would give rows under 16 CSS pixels, the page
// shows only the used part of the screen (view.js), as large as the room
// allows; a desk's window that gives rows of 16 CSS pixels shows it whole.
//
// The scale is counted in device pixels per pixel of the 640 x 400 screen.
// A whole scale keeps every pixel of the font a square of whole device
// pixels; it is taken when it fills at least 95 % of the room. On a
// screen of two or more device pixels per CSS pixel (phones, tablets) the
// screen is otherwise stretched to the room: each font pixel is then two or
// three device pixels wide, drawn sharp (nearest neighbour), and the
// unevenness is a fraction of a CSS pixel. Elsewhere the screen takes at
// most one CSS pixel per pixel (so that the browser's zoom enlarges it, as
// it enlarges any page), or is shrunk where even that does not fit.
//
// Nothing here reads the page's layout, which would make the browser lay
// the page out at once: the window's size and the height of the keys and
// the bar come from a ResizeObserver, which reports them after the
// browser's own layout, and a change of either fits the screen again.
import { canvas, cellHeight, cellWidth } from './screen.js';
import { columns, rows } from './screen-size.js';
import { usedCells } from './view.js';

const screenWidth = columns * cellWidth;
const screenHeight = rows * cellHeight;
const pagePadding = 4;
const sideWidth = 232;  // the keys and the bar beside the screen

const scaledMain = document.querySelector('main');
const view = document.getElementById('view');
const stage = document.getElementById('stage');
const side = document.getElementById('side');
// The window (the page's root box) and the side's height under the
// screen, as last laid out (0 until then).
let windowWidth = 0;
let windowHeight = 0;
let sideHeight = 0;
let fittedWidth = 0;
let fittedHeight = 0;

export function screenScale(roomWidth, roomHeight, ratio, width = screenWidth, height = screenHeight) {
  const fit = Math.min((roomWidth * ratio) / width, (roomHeight * ratio) / height);
  const whole = Math.floor(fit);
  // Below two device pixels a CSS pixel: one CSS pixel a pixel where it fits.
  const target = ratio < 2 ? Math.min(fit, ratio) : fit;
  if (whole >= 1 && whole >= 0.95 * target) return whole;
  return Math.max(target, 0.25);
}

// The room of each layout in CSS pixels.
function roomOf(layout, width, height) {
  if (layout === 'below') {
    return { width: width - 2 * pagePadding, height: height - sideHeight - 3 * pagePadding };
  }
  return { width: width - sideWidth - 3 * pagePadding, height: height - 2 * pagePadding };
}

// The layout and scale that show `area` (screen pixels) largest.
function bestFit(width, height, ratio, area) {
  const scaleIn = (layout) => {
    const room = roomOf(layout, width, height);
    return screenScale(room.width, room.height, ratio, area.width, area.height);
  };
  const below = scaleIn('below');
  const beside = width > height ? scaleIn('beside') : 0;
  return beside > below ? { layout: 'beside', scale: beside } : { layout: 'below', scale: below };
}

// `keyboardOpen`: a line entry has the device's keyboard open, which only
// covers the page; the height fitted before stands.
export function fitScreen(keyboardOpen = false) {
  if (windowWidth === 0) return;  // not laid out yet: the first layout fits it
  const ratio = window.devicePixelRatio || 1;
  const width = windowWidth;
  const height = keyboardOpen && width === fittedWidth && fittedHeight > 0 ? fittedHeight : windowHeight;
  fittedWidth = width;
  fittedHeight = height;
  scaledMain.style.transform = '';
  let cells = { top: 0, left: 0, bottom: rows - 1, right: columns - 1 };
  let fit = bestFit(width, height, ratio, { width: screenWidth, height: screenHeight });
  const used = usedCells();
  const touch = document.body.dataset.touch === 'on';
  if ((fit.scale < ratio || touch) && used) {
    cells = used;
    fit = bestFit(width, height, ratio, {
      width: (cells.right - cells.left + 1) * cellWidth, height: (cells.bottom - cells.top + 1) * cellHeight,
    });
  }
  const { layout, scale } = fit;
  document.body.dataset.layout = layout;
  // Whole device pixels, so that the canvas's edges fall on pixels: its
  // size, its place in the view, and the view's place on the page.
  const canvasWidth = Math.floor(screenWidth * scale);
  const canvasHeight = Math.floor(screenHeight * scale);
  const left = Math.floor(cells.left * cellWidth * scale);
  const top = Math.floor(cells.top * cellHeight * scale);
  const right = Math.min(canvasWidth, Math.ceil((cells.right + 1) * cellWidth * scale));
  const bottom = Math.min(canvasHeight, Math.ceil((cells.bottom + 1) * cellHeight * scale));
  // The view's margins put its corner on a device pixel after the page's
  // padding, centred in its room.
  const room = roomOf(layout, width, height);
  const padding = pagePadding * ratio;
  const leftEdge = Math.floor(padding + Math.max(0, (room.width * ratio - (right - left)) / 2));
  canvas.style.width = `${canvasWidth / ratio}px`;
  canvas.style.height = `${canvasHeight / ratio}px`;
  stage.style.left = `${-left / ratio}px`;
  stage.style.top = `${-top / ratio}px`;
  view.style.width = `${(right - left) / ratio}px`;
  view.style.height = `${(bottom - top) / ratio}px`;
  view.style.marginLeft = `${(leftEdge - padding) / ratio}px`;
  view.style.marginTop = `${(Math.ceil(padding) - padding) / ratio}px`;
  canvas.dataset.scale = scale.toFixed(3);
  view.dataset.cells = `${cells.top + 1},${cells.left + 1},${cells.bottom + 1},${cells.right + 1}`;
}

// The window's size and the side's height from the browser's layout. A
// window that only grew shorter while a line entry has the device's
// keyboard open keeps the screen's scale: the keyboard covers the page, and
// the row being typed is moved into view instead (text-entry.js).
export function watchLayout(keyboardOpen) {
  const root = document.documentElement;
  const sizeOf = (entry) => (entry.borderBoxSize
    ? { width: entry.borderBoxSize[0].inlineSize, height: entry.borderBoxSize[0].blockSize }
    : { width: entry.contentRect.width, height: entry.contentRect.height });
  new ResizeObserver((entries) => {
    for (const entry of entries) {
      const size = sizeOf(entry);
      if (entry.target === root) {
        windowWidth = size.width;
        windowHeight = size.height;
      } else if (document.body.dataset.layout === 'below') {
        sideHeight = size.height;
      }
    }
    if (keyboardOpen() && windowWidth === fittedWidth) return;
    fitScreen(keyboardOpen());
  }).observe(root);
  new ResizeObserver(([entry]) => {
    if (document.body.dataset.layout !== 'below' || sizeOf(entry).height === sideHeight) return;
    sideHeight = sizeOf(entry).height;
    if (!keyboardOpen()) fitScreen();
  }).observe(side);
}
