// Browser key events as the key texts a PC keyboard gives the program: a
// character as its code page 437 code, an extended key as code 0 and its PC
// scan code, with the same Shift, Ctrl and Alt forms as the terminal build.
// Pure code: it looks only at the event's fields.
import { cp437OfUnicode } from './cp437.js';

const extended = (scanCode) => [0, scanCode];

// Scan codes of F1 to F12: alone, with Shift, with Ctrl, with Alt.
const functionKeyCodes = {
  none: [59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134],
  shift: [84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136],
  ctrl: [94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 137, 138],
  alt: [104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 139, 140],
};

// The cursor and editing keys: alone, and the Ctrl forms a PC reports.
const editingKeyCodes = {
  Home: { none: 71, ctrl: 119 },
  ArrowUp: { none: 72 },
  PageUp: { none: 73, ctrl: 132 },
  ArrowLeft: { none: 75, ctrl: 115 },
  ArrowRight: { none: 77, ctrl: 116 },
  End: { none: 79, ctrl: 117 },
  ArrowDown: { none: 80 },
  PageDown: { none: 81, ctrl: 118 },
  Insert: { none: 82 },
  Delete: { none: 83 },
};

// Scan codes of the letter keys A to Z, for Alt with a letter.
const letterScanCodes = [30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44];

// Ctrl with a key that is not a letter: the codes a PC gives.
const ctrlPunctuation = {
  Digit2: extended(3),
  Digit6: [30],
  Minus: [31],
  BracketLeft: [27],
  Backslash: [28],
  BracketRight: [29],
};

const modifierKeys = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
  'ScrollLock', 'Fn', 'FnLock', 'Hyper', 'Super', 'Dead', 'Process', 'Unidentified', 'Compose']);

function modifierOf(event) {
  const held = [event.shiftKey && 'shift', event.ctrlKey && 'ctrl', event.altKey && 'alt'].filter(Boolean);
  if (held.length === 0) return 'none';
  if (held.length === 1) return held[0];
  return 'other';
}

// The letter of a key by its place on the keyboard (Alt and Ctrl forms
// follow the key, not what the layout would type with them).
function letterOf(event) {
  const match = /^Key([A-Z])$/.exec(event.code || '');
  if (match) return match[1];
  if (/^[a-zA-Z]$/.test(event.key)) return event.key.toUpperCase();
  return null;
}

function digitOf(event) {
  const match = /^Digit([0-9])$/.exec(event.code || '');
  return match ? Number(match[1]) : null;
}

function altKeyText(event) {
  const letter = letterOf(event);
  if (letter) return extended(letterScanCodes[letter.charCodeAt(0) - 65]);
  const digit = digitOf(event);
  if (digit !== null) return extended(digit === 0 ? 129 : 119 + digit);
  if (event.code === 'Minus') return extended(130);
  if (event.code === 'Equal') return extended(131);
  return null;
}

function ctrlKeyText(event) {
  const letter = letterOf(event);
  if (letter) return [letter.charCodeAt(0) - 64];
  return ctrlPunctuation[event.code] || null;
}

// The key texts of one key press: an array of key texts (each an array of
// bytes), empty when the press is taken but gives no key (as a PC ignores
// Ctrl+Up), or null when the page leaves the press to the browser.
export function keyTextsOf(event) {
  const { key } = event;
  if (event.metaKey || event.isComposing || modifierKeys.has(key)) return null;
  // AltGr (Ctrl+Alt on some systems) types a character of the layout.
  const altGraph = typeof event.getModifierState === 'function' && event.getModifierState('AltGraph');
  const modifier = altGraph ? 'none' : modifierOf(event);

  const functionKey = /^F([1-9]|1[0-2])$/.exec(key);
  if (functionKey) {
    const codes = functionKeyCodes[modifier];
    return codes ? [extended(codes[Number(functionKey[1]) - 1])] : [];
  }
  if (editingKeyCodes[key]) {
    const code = editingKeyCodes[key][modifier];
    return code ? [extended(code)] : [];
  }
  switch (key) {
    case 'Enter':
      if (modifier === 'none' || modifier === 'shift') return [[13]];
      return modifier === 'ctrl' ? [[10]] : [];
    case 'Escape':
      return modifier === 'alt' || modifier === 'other' ? [] : [[27]];
    case 'Backspace':
      return modifier === 'alt' || modifier === 'other' ? [] : [[8]];
    case 'Tab':
      if (modifier === 'none') return [[9]];
      return modifier === 'shift' ? [extended(15)] : [];
    case 'PrintScreen':
      return modifier === 'ctrl' ? [extended(114)] : null;
    case 'Pause':
    case 'Cancel':
      return [];  // Ctrl+Break gives no key, as on a PC
    case 'Clear':
      return [];  // the keypad's centre key
    default:
      break;
  }

  if (modifier === 'alt') return [altKeyText(event)].filter(Boolean);
  if (modifier === 'ctrl' || (modifier === 'other' && event.ctrlKey && !event.altKey)) {
    const text = ctrlKeyText(event);
    if (text) return [text];
    return null;  // Ctrl+0, Ctrl+= and the like stay the browser's (zoom)
  }
  if (modifier === 'other') return [];

  const characters = [...key];
  if (characters.length !== 1) return null;  // a key without a character (volume, media...)
  const code = cp437OfUnicode(characters[0].codePointAt(0));
  return code > 0 ? [[code]] : [];
}

// Pasted text as typed keys: each character with a code page 437 code is
// one key, a line break is Enter, anything else is left out.
export function keyTextsOfPastedText(text) {
  const keys = [];
  for (const character of text.replace(/\r\n?/g, '\n')) {
    if (character === '\n') {
      keys.push([13]);
      continue;
    }
    const code = cp437OfUnicode(character.codePointAt(0));
    if (code >= 32 || code === 9) keys.push([code]);
  }
  return keys;
}
