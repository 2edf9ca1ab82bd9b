// The key table: browser key events against the key texts a PC keyboard
// gives (and the terminal build gives for the same keys).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { keyTextsOf, keyTextsOfPastedText } from '../page/keys.js';
import { storedFileName } from '../page/file-names.js';

// A key event: key and code as a US keyboard gives them, and modifiers.
function press(key, code = '', modifiers = '') {
  return {
    key,
    code,
    shiftKey: modifiers.includes('shift'),
    ctrlKey: modifiers.includes('ctrl'),
    altKey: modifiers.includes('alt'),
    metaKey: modifiers.includes('meta'),
    getModifierState: (name) => name === 'AltGraph' && modifiers.includes('altgraph'),
  };
}

const extended = (scanCode) => [[0, scanCode]];

describe('key table', () => {
  const cases = [
    // Characters: ASCII as itself, others as their code page 437 codes.
    ['a', press('a', 'KeyA'), [[97]]],
    ['A with Shift', press('A', 'KeyA', 'shift'), [[65]]],
    ['7', press('7', 'Digit7'), [[55]]],
    ['&', press('&', 'Digit7', 'shift'), [[38]]],
    ['space', press(' ', 'Space'), [[32]]],
    ['é', press('é', 'Digit2'), [[0x82]]],
    ['£', press('£', 'Digit3', 'shift'), [[0x9c]]],
    ['€ (not in the set)', press('€', 'KeyE', 'altgraph ctrl alt'), []],
    ['@ with AltGr', press('@', 'KeyQ', 'altgraph ctrl alt'), [[64]]],
    ['keypad 5', press('5', 'Numpad5'), [[53]]],
    // Keys with codes of their own.
    ['Enter', press('Enter', 'Enter'), [[13]]],
    ['keypad Enter', press('Enter', 'NumpadEnter'), [[13]]],
    ['Ctrl+Enter', press('Enter', 'Enter', 'ctrl'), [[10]]],
    ['Alt+Enter', press('Enter', 'Enter', 'alt'), []],
    ['Escape', press('Escape', 'Escape'), [[27]]],
    ['Backspace', press('Backspace', 'Backspace'), [[8]]],
    ['Tab', press('Tab', 'Tab'), [[9]]],
    ['Shift+Tab', press('Tab', 'Tab', 'shift'), extended(15)],
    // Ctrl with a letter, and the other Ctrl keys a PC reports.
    ['Ctrl+A', press('a', 'KeyA', 'ctrl'), [[1]]],
    ['Ctrl+C', press('c', 'KeyC', 'ctrl'), [[3]]],
    ['Ctrl+Z', press('z', 'KeyZ', 'ctrl'), [[26]]],
    ['Ctrl+Shift+C', press('C', 'KeyC', 'ctrl shift'), [[3]]],
    ['Ctrl+2', press('2', 'Digit2', 'ctrl'), extended(3)],
    ['Ctrl+6', press('6', 'Digit6', 'ctrl'), [[30]]],
    ['Ctrl+[', press('[', 'BracketLeft', 'ctrl'), [[27]]],
    ['Ctrl+0 (zoom, left to the browser)', press('0', 'Digit0', 'ctrl'), null],
    ['Ctrl+Break', press('Cancel', 'Pause', 'ctrl'), []],
    ['Ctrl+PrtSc', press('PrintScreen', 'PrintScreen', 'ctrl'), extended(114)],
    // Alt with a letter, a digit, - and =.
    ['Alt+A', press('a', 'KeyA', 'alt'), extended(30)],
    ['Alt+Z', press('z', 'KeyZ', 'alt'), extended(44)],
    ['Alt+Q on a layout where it types @', press('@', 'KeyQ', 'alt'), extended(16)],
    ['Alt+1', press('1', 'Digit1', 'alt'), extended(120)],
    ['Alt+0', press('0', 'Digit0', 'alt'), extended(129)],
    ['Alt+-', press('-', 'Minus', 'alt'), extended(130)],
    ['Alt+=', press('=', 'Equal', 'alt'), extended(131)],
    ['Alt+, (no key)', press(',', 'Comma', 'alt'), []],
    // Function keys alone and with one modifier.
    ['F1', press('F1', 'F1'), extended(59)],
    ['F10', press('F10', 'F10'), extended(68)],
    ['F11', press('F11', 'F11'), extended(133)],
    ['F12', press('F12', 'F12'), extended(134)],
    ['Shift+F1', press('F1', 'F1', 'shift'), extended(84)],
    ['Shift+F12', press('F12', 'F12', 'shift'), extended(136)],
    ['Ctrl+F5', press('F5', 'F5', 'ctrl'), extended(98)],
    ['Ctrl+F11', press('F11', 'F11', 'ctrl'), extended(137)],
    ['Alt+F10', press('F10', 'F10', 'alt'), extended(113)],
    ['Alt+F12', press('F12', 'F12', 'alt'), extended(140)],
    ['Ctrl+Shift+F1 (no key)', press('F1', 'F1', 'ctrl shift'), []],
    // Cursor and editing keys, and the Ctrl forms.
    ['Up', press('ArrowUp', 'ArrowUp'), extended(72)],
    ['Down', press('ArrowDown', 'ArrowDown'), extended(80)],
    ['Left', press('ArrowLeft', 'ArrowLeft'), extended(75)],
    ['Right', press('ArrowRight', 'ArrowRight'), extended(77)],
    ['Home', press('Home', 'Home'), extended(71)],
    ['End', press('End', 'End'), extended(79)],
    ['Page Up', press('PageUp', 'PageUp'), extended(73)],
    ['Page Down', press('PageDown', 'PageDown'), extended(81)],
    ['Insert', press('Insert', 'Insert'), extended(82)],
    ['Delete', press('Delete', 'Delete'), extended(83)],
    ['Ctrl+Left', press('ArrowLeft', 'ArrowLeft', 'ctrl'), extended(115)],
    ['Ctrl+Right', press('ArrowRight', 'ArrowRight', 'ctrl'), extended(116)],
    ['Ctrl+Home', press('Home', 'Home', 'ctrl'), extended(119)],
    ['Ctrl+End', press('End', 'End', 'ctrl'), extended(117)],
    ['Ctrl+Page Up', press('PageUp', 'PageUp', 'ctrl'), extended(132)],
    ['Ctrl+Page Down', press('PageDown', 'PageDown', 'ctrl'), extended(118)],
    ['Ctrl+Up (no key)', press('ArrowUp', 'ArrowUp', 'ctrl'), []],
    ['Shift+Right (no key)', press('ArrowRight', 'ArrowRight', 'shift'), []],
    ['keypad centre (no key)', press('Clear', 'Numpad5'), []],
    // Presses the page leaves to the browser or the system.
    ['Shift alone', press('Shift', 'ShiftLeft', 'shift'), null],
    ['Meta+R', press('r', 'KeyR', 'meta'), null],
    ['a volume key', press('AudioVolumeUp', 'AudioVolumeUp'), null],
  ];
  for (const [name, event, expected] of cases) {
    test(name, () => assert.deepEqual(keyTextsOf(event), expected));
  }
});

describe('pasted text', () => {
  test('is typed as keys, line breaks as Enter, characters outside the set left out', () => {
    assert.deepEqual(keyTextsOfPastedText('Hi é\r\n€3\n'), [[72], [105], [32], [0x82], [13], [51], [13]]);
  });
});

describe('names of uploaded files', () => {
  const cases = [
    ['tavin.plr', { name: 'TAVIN.PLR' }],
    ['TAVIN.PLR', { name: 'TAVIN.PLR' }],
    ['Sir Lancelot.plr', { name: 'SIR LANC.PLR' }],
    ['Gérald.PLR', { name: 'GéRALD.PLR' }],
    ['no-extension', { name: 'NO-EXTEN.PLR' }],
    ['archive.tar.plr', { refusal: 'a point in the first eight characters leaves two points in the name' }],
    ['J.R. SMITH.PLR', { refusal: 'a point in the first eight characters leaves two points in the name' }],
    ['.PLR', { refusal: 'the name is empty' }],
    ['AC;DC.PLR', { refusal: 'a file name may not hold ";"' }],
    ['C:TAVIN.PLR', { refusal: 'a file name may not hold ":"' }],
    ['WHAT?.PLR', { refusal: 'a file name may not hold "?"' }],
    ['TAB\tNAME.PLR', { refusal: 'the name holds a control character' }],
    ['€URO.PLR', { refusal: '"€" is not a character of the PC character set' }],
    // Only the first eight characters count, as in a save.
    ['ABCDEFGH;.PLR', { name: 'ABCDEFGH.PLR' }],
  ];
  for (const [uploaded, expected] of cases) {
    test(uploaded, () => assert.deepEqual(storedFileName(uploaded), expected));
  }
});

describe('the character table', () => {
  test('is the one the terminal program uses', async () => {
    const { readFileSync } = await import('node:fs');
    const { cp437Unicode } = await import('../page/cp437.js');
    const source = readFileSync(new URL('../../platform/cp437.cpp', import.meta.url), 'utf8');
    const table = (name) => [...source.match(new RegExp(`${name} = \\{([^}]*)\\}`))[1].matchAll(/0x([0-9A-F]+)/g)]
      .map((match) => parseInt(match[1], 16));
    assert.deepEqual(cp437Unicode.slice(0, 32), table('lowGlyphs'));
    assert.deepEqual(cp437Unicode.slice(128), table('highGlyphs'));
    assert.equal(cp437Unicode[127], 0x2302);
  });
});
