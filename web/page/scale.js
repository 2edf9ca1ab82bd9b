// The size of the screen on the page: as large as the window allows, with
// the keys and the files bar under it (a window taller than wide) or beside
// it (a phone held sideways), whichever leaves the screen larger, and
// nothing to scroll.
//
// The scale is counted in device pixels per pixel of the 640 x 400 screen.
// A whole scale keeps every pixel of the font a square of whole device
// pixels; it is taken when it fills at least nine tenths of the room. On a
// screen of two or more device pixels per CSS pixel (phones, tablets) the
// screen is otherwise stretched to the room: each font pixel is then two or
// three device pixels wide, drawn sharp (nearest neighbour), and the
// unevenness is a fraction of a CSS pixel. Elsewhere the whole scale
// stands, or the screen is shrunk where even one does not fit.
import { canvas, cellHeight, cellWidth } from './screen.js';
import { columns, rows } from './screen-size.js';

const screenWidth = columns * cellWidth;
const screenHeight = rows * cellHeight;
const pagePadding = 4;
const sideWidth = 232;  // the keys and the bar beside the screen

const scaledMain = document.querySelector('main');
const side = document.getElementById('side');
let fittedWidth = 0;

export function screenScale(roomWidth, roomHeight, ratio) {
  const fit = Math.min((roomWidth * ratio) / screenWidth, (roomHeight * ratio) / screenHeight);
  const whole = Math.floor(fit);
  if (whole >= 1 && (whole >= 0.9 * fit || ratio < 2)) return whole;
  return Math.max(fit, 0.25);
}

// The scale in each layout: the side's height is measured as laid out.
function scaleIn(layout, width, height, ratio) {
  document.body.dataset.layout = layout;
  if (layout === 'below') {
    return screenScale(width - 2 * pagePadding, height - side.offsetHeight - 3 * pagePadding, ratio);
  }
  return screenScale(width - sideWidth - 3 * pagePadding, height - 2 * pagePadding, ratio);
}

export function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const width = document.documentElement.clientWidth;
  const height = window.innerHeight;
  fittedWidth = width;
  scaledMain.style.transform = '';
  const below = scaleIn('below', width, height, ratio);
  const beside = width > height ? scaleIn('beside', width, height, ratio) : 0;
  const scale = Math.max(below, beside);
  document.body.dataset.layout = beside > below ? 'beside' : 'below';
  // Whole device pixels, so that the canvas's edges fall on pixels.
  canvas.style.width = `${Math.floor(screenWidth * scale) / ratio}px`;
  canvas.style.height = `${Math.floor(screenHeight * scale) / ratio}px`;
  canvas.dataset.scale = scale.toFixed(3);
}

// A window that only grew shorter while a line entry has the device's
// keyboard open keeps its scale: the keyboard covers the page, and the
// row being typed is moved into view instead (text-entry.js).
export function refitUnlessKeyboard(keyboardOpen) {
  if (keyboardOpen && document.documentElement.clientWidth === fittedWidth) return;
  fitScreen();
}
