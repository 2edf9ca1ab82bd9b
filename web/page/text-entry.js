// The text field of a line entry: while the program waits for a typed
// line ("? "), a real field of the page lies over the row being typed, so
// that a phone or a tablet opens its own keyboard (numeric for a number).
// What is typed there reaches the program as keys; the field itself is
// transparent and keeps the same text as the line on the screen, so that
// what the device's keyboard changes (a character, a rubbed-out one, a
// corrected word) is sent as the keys that make the same change.
import { keyTextsOfPastedText } from './program.js';
import { canvas, cursorPlace } from './screen.js';
import { rows } from './screen-size.js';

const form = document.getElementById('entry-form');
const field = document.getElementById('entry');
const pageMain = document.querySelector('main');
// Room kept between the row being typed and the device's keyboard.
const keyboardMargin = 8;

let entryKind = null;   // 'number', 'text' or null when no entry waits
let fieldText = '';     // the text the field held after the last change
let typeEntryKeys = () => {};
let closing = false;

// Where the field's keys go (the runs' key queue).
export function sendEntryKeysTo(typeKeys) {
  typeEntryKeys = typeKeys;
}

export function entryWaiting() {
  return entryKind !== null;
}

export function entryFieldFocused() {
  return entryKind !== null && document.activeElement === field;
}

function setFieldText(text) {
  fieldText = text;
  if (field.value !== text) field.value = text;
  field.setSelectionRange(text.length, text.length);
}

// The field over the row of the cursor, one row high, the screen's width.
export function placeEntryField() {
  if (entryKind === null) return;
  const { row } = cursorPlace();
  form.style.top = `${((row - 1) / rows) * 100}%`;
  form.style.height = `${100 / rows}%`;
  keepEntryRowInView();
}

// While the device's keyboard covers the lower part of the window (the
// visual viewport is shorter than the window), the page moves up so that
// the row being typed sits just above the keyboard.
export function keepEntryRowInView() {
  const view = window.visualViewport;
  if (!view || !entryFieldFocused()) {
    pageMain.style.transform = '';
    return;
  }
  pageMain.style.transform = '';
  const rowBox = form.getBoundingClientRect();
  const visibleTop = view.offsetTop;
  const visibleBottom = view.offsetTop + view.height;
  let shift = 0;
  if (rowBox.bottom + keyboardMargin > visibleBottom) shift = visibleBottom - keyboardMargin - rowBox.bottom;
  if (rowBox.top + shift < visibleTop) shift = visibleTop - rowBox.top;
  pageMain.style.transform = shift ? `translateY(${shift}px)` : '';
}

// The program reads a line: `kind` 'number' or 'text'. On a touch device
// the field takes the focus, which opens the device's keyboard.
export function lineEntryBegins(kind, { focus = false } = {}) {
  entryKind = kind;
  field.inputMode = kind === 'number' ? 'numeric' : 'text';
  field.setAttribute('aria-label', kind === 'number' ? 'Line entry: type a number, then Enter'
    : 'Line entry: type the text, then Enter');
  document.body.dataset.entry = kind;
  form.hidden = false;
  // What was typed ahead since the last entry's end is queued for this one.
  setFieldText(closing ? fieldText : '');
  closing = false;
  placeEntryField();
  if (focus && document.activeElement !== field) field.focus({ preventScroll: true });
}

// The line was entered. The field stays open until the program waits for
// a key outside a line entry: what the device's keyboard types meanwhile
// (during a warning's pause, say) is typed ahead, as a keyboard's keys
// are, and a number refused ("Redo from start") or a warning followed by
// the same question keeps the device's keyboard open in between.
export function lineEntryEnds() {
  entryKind = null;
  closing = true;
  delete document.body.dataset.entry;
  setFieldText('');
}

// The program waits for a key and no line entry waits: the field closes.
export function closeEndedEntry() {
  if (!closing) return;
  closing = false;
  const hadFocus = document.activeElement === field;
  setFieldText('');
  form.hidden = true;
  pageMain.style.transform = '';
  if (hadFocus) canvas.focus({ preventScroll: true });
}

// A tap on the screen during an entry: the field takes the focus (in the
// tap itself, which a phone needs to open its keyboard).
export function focusEntryField() {
  if (entryKind !== null) field.focus({ preventScroll: true });
}

// What the device's keyboard changed in the field, as keys: a Backspace
// for each character taken from the end, then the characters added; a
// character the screen cannot show is left out of both.
field.addEventListener('input', () => {
  if (entryKind === null && !closing) {
    setFieldText('');
    return;
  }
  const text = field.value;
  let same = 0;
  while (same < text.length && same < fieldText.length && text[same] === fieldText[same]) same++;
  const keys = [];
  for (let i = same; i < fieldText.length; i++) keys.push([8]);
  let kept = fieldText.slice(0, same);
  for (const character of text.slice(same)) {
    const typed = keyTextsOfPastedText(character);
    if (typed.length !== 1 || typed[0][0] < 32) continue;
    keys.push(typed[0]);
    kept += character;
  }
  setFieldText(kept);
  if (keys.length > 0) typeEntryKeys(keys);
});

// Keys of a hardware keyboard (or a device keyboard that sends them as
// key presses) go to the program as every key does; the field follows
// the change they make to the line, so that it keeps the screen's text.
field.addEventListener('keydown', (event) => {
  if (event.isComposing || event.ctrlKey || event.altKey || event.metaKey) return;
  let follow = null;
  if (event.key === 'Backspace') follow = () => fieldText.slice(0, -1);
  else if (event.key === 'Escape' || event.key === 'Enter') follow = () => '';
  else if ([...event.key].length === 1 && keyTextsOfPastedText(event.key).length === 1) {
    follow = () => fieldText + event.key;
  }
  // After the page's key handler: only a press it took changed the line.
  if (follow) setTimeout(() => { if (event.defaultPrevented) setFieldText(follow()); }, 0);
});

// Keys typed by the page's own keys (touch-keys.js) change the line too:
// the field follows, so that it keeps the screen's text.
export function followEntryKeys(keys) {
  if (entryKind === null && !closing) return;
  let text = fieldText;
  for (const [byte] of keys) {
    if (byte === 8) text = text.slice(0, -1);
    else if (byte === 27 || byte === 13) text = '';
    else if (byte >= 32 && byte < 127) text += String.fromCharCode(byte);
  }
  setFieldText(text);
}

// Enter on a device keyboard that sends no key press submits the form.
form.addEventListener('submit', (event) => {
  event.preventDefault();
  if (entryKind === null && !closing) return;
  setFieldText('');
  typeEntryKeys([[13]]);
});

field.addEventListener('focus', () => setTimeout(keepEntryRowInView, 0));
field.addEventListener('blur', () => { pageMain.style.transform = ''; });
if (window.visualViewport) {
  window.visualViewport.addEventListener('resize', keepEntryRowInView);
  window.visualViewport.addEventListener('scroll', keepEntryRowInView);
}
