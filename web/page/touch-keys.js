// The row of keys on the page for what a touch keyboard lacks or hides:
// Enter, Backspace, Escape, A (which accepts rolled scores) and the digits
// of the menu on the screen. It shows on a device whose pointer is coarse,
// or from the first touch, and hides again when a hardware key is pressed.
import { fitScreen } from './scale.js';
import { screenRowText } from './screen.js';
import { rows } from './screen-size.js';

const keyRow = document.getElementById('touch-keys');
const pressedMilliseconds = 150;

const fixedKeys = [
  { name: 'Enter', label: 'Enter', keys: [[13]] },
  { name: 'Backspace', label: '\u232b', keys: [[8]] },
  { name: 'Escape', label: 'Escape', keys: [[27]] },
  { name: 'A', label: 'A', keys: [[65]] },
];

let typeTouchKeys = () => {};
let menuDigitsShown = null;

export function sendTouchKeysTo(typeKeys) {
  typeTouchKeys = typeKeys;
}

export function touchKeysShown() {
  return !keyRow.hidden;
}

function keyButton({ name, label, keys }) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = label;
  button.setAttribute('aria-label', name);
  button.dataset.key = name;
  // The press leaves the focus where it was (the line entry keeps the
  // device's keyboard open).
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    button.classList.add('pressed');
    setTimeout(() => button.classList.remove('pressed'), pressedMilliseconds);
    typeTouchKeys(keys);
  });
  return button;
}

// The choice digits of the menu on the screen ("3) LEVEL, HIT POINTS").
function menuDigits() {
  const digits = [];
  for (let row = 1; row <= rows; row++) {
    const match = /^\s*([0-9])\)/.exec(screenRowText(row));
    if (match && !digits.includes(match[1])) digits.push(match[1]);
  }
  return digits.join('');
}

// After each frame: the digits follow the menu.
export function updateTouchKeys() {
  if (keyRow.hidden) return;
  const digits = menuDigits();
  if (digits === menuDigitsShown) return;
  menuDigitsShown = digits;
  keyRow.replaceChildren(...fixedKeys.map(keyButton),
    ...[...digits].map((digit) => keyButton({ name: digit, label: digit, keys: [[digit.charCodeAt(0)]] })));
}

export function showTouchKeys() {
  if (!keyRow.hidden) return;
  keyRow.hidden = false;
  document.body.dataset.touch = 'on';
  menuDigitsShown = null;
  updateTouchKeys();
  fitScreen();
}

export function hideTouchKeys() {
  if (keyRow.hidden) return;
  keyRow.hidden = true;
  delete document.body.dataset.touch;
  fitScreen();
}

// Shown from the start where the pointer is coarse, and from the first
// touch anywhere.
export function watchForTouch() {
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showTouchKeys();
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch' || event.pointerType === 'pen') showTouchKeys();
  }, true);
}
