// The game in the page: a whole character built, saved, loaded, printed,
// and the screen drawn as a PC draws it.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  openGame, screenPixel, screenRows, siteAndBrowser, step, type, waitForScreenToShow,
} from './harness.mjs';
import { newGameContext, saveCharacter, storedFile } from './game-helpers.mjs';

const shared = siteAndBrowser();

const palette = {
  black: 0x000000, cyan: 0x00aaaa, darkGrey: 0x555555, yellow: 0xffff55, white: 0xffffff,
};

// The colour of the lit pixels of the cell at (row, column), 1-based, and
// whether the cell shows any: the cell's foreground as the canvas draws it.
async function cellColour(page, row, column) {
  return page.evaluate(([r, c]) => {
    const data = document.getElementById('screen').getContext('2d').getImageData((c - 1) * 8, (r - 1) * 16, 8, 16).data;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    colours.delete(0);
    return [...colours];
  }, [row, column]);
}

describe('a typical run', () => {
  test('builds, shows, saves and quits, and the next key starts a new run', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);

    await step(page, '1', 'RANDOM GENERATE ATRIBUTES');
    await step(page, '2', 'STRENGTH: ');
    assert.deepEqual((await screenRows(page)).slice(0, 6), [
      'STRENGTH: 15', 'INTELLIGENCE: 3', 'WISDOM: 16', 'DEXTERITY: 9', 'CONSTITUTION: 6', 'CHARISMA: 18',
    ]);
    await step(page, 'A', 'MAIN MENU');
    await step(page, '2', 'RACE, CLASS MENU');
    await step(page, '1', 'RACES');
    await step(page, '5', 'RACE, CLASS MENU');
    await step(page, '2', 'CLASSES');
    await step(page, '3', 'RACE, CLASS MENU');
    await step(page, '3', 'MAIN MENU');
    await step(page, '3', 'INPUT LEVEL');
    await step(page, '3\r', 'MAIN MENU');
    await step(page, '4', '1) WEAPONS');
    await step(page, '1', 'LONGSWORD');
    await step(page, '6', '1) WEAPONS');
    await step(page, '2', 'CHAIN MAIL');
    await step(page, '2', '1) WEAPONS');
    await step(page, '3', 'MAIN MENU');
    await step(page, '5', 'INPUT NAME OF CHARACTER');
    await step(page, 'Hero\r', 'THIS IS YOUR CHARARTER');
    const sheet = (await screenRows(page)).join('\n');
    for (const text of ['Hero', 'HALF-ELF', 'RANGER', 'LONGSWORD', 'CHAIN MAIL', 'STRENGTH 15', 'CHARISMA 18']) {
      assert.ok(sheet.includes(text), `the sheet shows ${text}:\n${sheet}`);
    }
    await step(page, '\r', 'MAIN MENU');
    await saveCharacter(page);
    // The save has reached the browser's storage by the time it returns.
    const saved = await storedFile(page, 'HERO.PLR');
    const lines = Buffer.from(saved).toString('latin1').split('\r\n');
    assert.equal(lines.length, 16);
    assert.deepEqual(lines.slice(0, 7), ['Hero', ' 15 ', ' 3 ', ' 16 ', ' 9 ', ' 6 ', ' 18 ']);
    assert.deepEqual(lines.slice(8, 12), ['CHAIN MAIL', 'LONGSWORD', 'HALF-ELF', 'RANGER']);
    assert.deepEqual(lines.slice(12, 15), [' 5 ', ' 0 ', ' 3 ']);
    assert.match(await page.locator('#files').innerText(), /HERO\.PLR/);

    await step(page, '8', 'PROGRAM TERMINATED');
    await type(page, 'x');
    await page.waitForFunction(() => document.body.dataset.run === 'ended');
    assert.deepEqual((await screenRows(page)).filter((row) => row !== ''), []);
    await step(page, 'x', 'MAIN MENU');
    // The new run starts from the start state: no name, so the sheet asks.
    await step(page, '5', 'INPUT NAME OF CHARACTER');
    await context.close();
  });
});

// A cell of the screen as the page shows it (a screenshot of its place).
async function cellAsShown(page, row, column) {
  const box = await page.locator('#screen').boundingBox();
  const width = box.width / 80;
  const height = box.height / 25;
  return page.screenshot({
    clip: { x: box.x + (column - 1) * width, y: box.y + (row - 1) * height, width, height },
  });
}

describe('the screen', () => {
  test('draws the main menu in bright white on black, the load question in cyan and the quit screen in yellow and dark grey', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    assert.deepEqual(await cellColour(page, 1, 1), [palette.white]);  // "M" of MAIN MENU
    assert.deepEqual(await cellColour(page, 1, 5), []);               // the blank after MAIN
    assert.equal(await screenPixel(page, 639, 399), palette.black);
    // As the player sees them, blank cells on the menu's rows are as black
    // as those below it.
    const blackCell = await cellAsShown(page, 25, 80);
    assert.deepEqual(await cellAsShown(page, 1, 5), blackCell);
    assert.deepEqual(await cellAsShown(page, 1, 80), blackCell);

    await step(page, '7', '1) SAVE CHARACTER');
    const questionRow = await step(page, '2', 'INPUT NAME OF PREVIOUS CHARACTER');
    assert.deepEqual(await cellColour(page, questionRow, 23), [palette.cyan]);
    await context.close();

    const quitContext = await newGameContext(shared.browser);
    const quitPage = await openGame(quitContext, shared.site.url);
    const terminated = await step(quitPage, '8', 'PROGRAM TERMINATED');
    const pressAny = await waitForScreenToShow(quitPage, 'PRESS ANY KEY');
    const rows = await screenRows(quitPage);
    const colourAt = async (row, text) => cellColour(quitPage, row, rows[row - 1].indexOf(text) + 1);
    const colours = new Set([...(await colourAt(terminated, 'P')), ...(await colourAt(pressAny, 'P'))]);
    assert.deepEqual([...colours].sort(), [palette.darkGrey, palette.yellow].sort());
    await quitContext.close();
  });

  test('blinks the too-high warning: its cells change with the blink phase, the rest of the screen does not', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    await step(page, '1', 'INPUT YOUR OWN ATRIBUTES');
    await step(page, '1', 'CHOSE:');
    await step(page, '1', '?');
    const row = await step(page, '19\r', 'ABILITY SCORES CANNOT BE THAT HIGH!!');
    // Both phases are taken in the page, as each begins: the cells (row:column)
    // whose pixels differ between them.
    const { cells: differing, colours } = await page.evaluate(async (warningRow) => {
      const screen = document.getElementById('screen');
      const phase = (wanted) => new Promise((resolve) => {
        const take = () => resolve(screen.getContext('2d').getImageData(0, 0, 640, 400).data);
        if (screen.dataset.blink === wanted) return take();
        const watcher = new MutationObserver(() => {
          if (screen.dataset.blink !== wanted) return;
          watcher.disconnect();
          take();
        });
        watcher.observe(screen, { attributes: true, attributeFilter: ['data-blink'] });
        return undefined;
      });
      const hidden = await phase('hidden');
      const shown = await phase('shown');
      const cells = new Set();
      for (let i = 0; i < shown.length; i += 4) {
        if (shown[i] !== hidden[i] || shown[i + 1] !== hidden[i + 1] || shown[i + 2] !== hidden[i + 2]) {
          const pixel = i / 4;
          cells.add(`${Math.floor(pixel / 640 / 16) + 1}:${Math.floor((pixel % 640) / 8) + 1}`);
        }
      }
      // The warning's first letter in the shown phase: bright white.
      const lit = new Set();
      for (let y = 0; y < 16; y++) {
        for (let x = 0; x < 8; x++) {
          const at = (((warningRow - 1) * 16 + y) * 640 + x) * 4;
          lit.add((shown[at] << 16) | (shown[at + 1] << 8) | shown[at + 2]);
        }
      }
      return { cells: [...cells], colours: [...lit].filter((colour) => colour !== 0) };
    }, row);
    const warningCells = [...'ABILITY SCORES CANNOT BE THAT HIGH!!'].map((c, i) => (c === ' ' ? null : `${row}:${i + 1}`)).filter(Boolean);
    assert.deepEqual(differing.sort(), warningCells.sort());
    assert.deepEqual(colours, [palette.white]);
    await context.close();
  });

  test('prints the race warning over the class menu in the menu colour, without blinking', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    await step(page, '2', 'RACE, CLASS MENU');
    await step(page, '1', 'RACES');
    await step(page, '5', 'RACE, CLASS MENU');
    await step(page, '2', 'CLASSES');
    const row = await step(page, '2', 'ONLY HUMANS CAN BE PALADINS');
    assert.deepEqual(await cellColour(page, row, 1), [palette.white]);
    assert.equal(await page.locator('#screen').getAttribute('data-blink'), 'shown');
    await waitForScreenToShow(page, 'RACE, CLASS MENU');
    await context.close();
  });

  test('shows the cursor as an underline while a line is typed, as a block in insert mode, and hides it at menus', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    // The lit pixels of one cell, as lines of 8 pixels (1 lit).
    const cellPixels = (row, column) => page.evaluate(([r, c]) => {
      const data = document.getElementById('screen').getContext('2d').getImageData((c - 1) * 8, (r - 1) * 16, 8, 16).data;
      const lines = [];
      for (let y = 0; y < 16; y++) {
        let line = '';
        for (let x = 0; x < 8; x++) line += data[(y * 8 + x) * 4] === 0xff ? '1' : '0';
        lines.push(line);
      }
      return lines;
    }, [row, column]);
    const blank = '00000000';
    const full = '11111111';
    await step(page, '2', 'RACE, CLASS MENU');
    await step(page, '1', 'RACES');
    await step(page, '1', 'RACE, CLASS MENU');
    await step(page, '2', 'CLASSES');
    await step(page, '1', 'RACE, CLASS MENU');
    await step(page, '3', 'MAIN MENU');
    // At the menu the cursor after "WHICH:" is hidden.
    const which = await waitForScreenToShow(page, 'WHICH:');
    assert.deepEqual(await cellPixels(which, 7), Array(16).fill(blank));
    const row = await step(page, '3', '?');
    // After "? " (the blank is trimmed from the row text): the two bottom lines.
    const column = (await screenRows(page))[row - 1].length + 2;
    assert.deepEqual(await cellPixels(row, column), [...Array(14).fill(blank), full, full]);
    await page.keyboard.press('Insert');
    await page.waitForFunction(([r, c]) => {
      const data = document.getElementById('screen').getContext('2d').getImageData((c - 1) * 8, (r - 1) * 16 + 8, 1, 1).data;
      return data[0] === 0xff;
    }, [row, column]);
    assert.deepEqual(await cellPixels(row, column), [...Array(8).fill(blank), ...Array(8).fill(full)]);
    await context.close();
  });
});
