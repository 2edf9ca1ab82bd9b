// Keys the page keeps for itself before the game sees a key press:
// - Ctrl+Down moves the focus from the game to the controls of the files
//   bar (Tab and Shift+Tab then move among them), and Escape or Ctrl+Up
//   there returns to the game. A PC gives no key for Ctrl+Down or Ctrl+Up.
// - Ctrl+minus (and the keypad's Ctrl+plus and Ctrl+minus) stay the
//   browser's zoom, as Ctrl+plus and Ctrl+0 already do.
// - In a line entry, Ctrl+V and Shift+Insert paste: the browser's paste
//   types the clipboard's text (runs.js), or, where the browser makes no
//   paste of the key, the clipboard is read. Elsewhere Ctrl+V stays the
//   game's key (code 22).
// - A key pressed on a hardware keyboard hides the row of touch keys.
import { canvas } from './screen.js';
import { entryWaiting } from './text-entry.js';
import { hideTouchKeys } from './touch-keys.js';

const bar = document.getElementById('bar');
const zoomKeys = new Set(['Minus', 'Equal', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0']);
// How long the page waits for the browser's own paste before it reads the
// clipboard itself.
const pasteWaitMilliseconds = 100;

let typePastedText = () => {};
let pasteAwaited = false;
// The key presses the page took for itself or left to the browser: the
// game's key handler passes them by.
const notForTheGame = new WeakSet();

export function notTheGamesKey(event) {
  return notForTheGame.has(event);
}

export function sendPastesTo(typeText) {
  typePastedText = typeText;
}

function barControls() {
  return [...bar.querySelectorAll('button, input, [tabindex]')]
    .filter((control) => !control.disabled && control.getClientRects().length > 0);
}

function onlyModifier(event, name) {
  const held = { ctrl: event.ctrlKey, shift: event.shiftKey, alt: event.altKey, meta: event.metaKey };
  return Object.entries(held).every(([modifier, down]) => down === (modifier === name));
}

function isPasteKey(event) {
  return (onlyModifier(event, 'ctrl') && event.code === 'KeyV')
    || (onlyModifier(event, 'shift') && event.key === 'Insert');
}

function awaitPaste() {
  pasteAwaited = true;
  setTimeout(() => {
    if (!pasteAwaited) return;
    pasteAwaited = false;
    if (navigator.clipboard && navigator.clipboard.readText) {
      navigator.clipboard.readText().then((text) => typePastedText(text), () => {});
    }
  }, pasteWaitMilliseconds);
}

function onKeyDown(event) {
  // A device's own keyboard sends presses without a key's place (`code`)
  // or without a key ("Unidentified"); a hardware keyboard sends both.
  if (event.isTrusted && event.code && event.key !== 'Unidentified') hideTouchKeys();
  const inBar = event.target instanceof Element && bar.contains(event.target);
  if (inBar) {
    if ((onlyModifier(event, '') && event.key === 'Escape') || (onlyModifier(event, 'ctrl') && event.key === 'ArrowUp')) {
      event.preventDefault();
      canvas.focus();
    }
    return;
  }
  if (onlyModifier(event, 'ctrl') && event.key === 'ArrowDown') {
    const [first] = barControls();
    if (first) {
      event.preventDefault();
      notForTheGame.add(event);
      first.focus();
    }
    return;
  }
  if (event.ctrlKey && !event.altKey && zoomKeys.has(event.code)) {
    notForTheGame.add(event);  // the browser zooms
    return;
  }
  if (isPasteKey(event) && entryWaiting()) {
    notForTheGame.add(event);  // the browser pastes
    awaitPaste();
  }
}

export function watchKeyboard() {
  window.addEventListener('keydown', onKeyDown, true);
  // The browser's paste came: the clipboard needs no reading.
  window.addEventListener('paste', () => { pasteAwaited = false; }, true);
}
