// The screen during a warning's pause: the canvas shows what the screen
// holds, and keys typed meanwhile, on a keyboard or on a phone's own
// keyboard, are typed ahead for the next question, as in the terminal.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  openGame, pageScriptsDir, screenRows, siteAndBrowser, step, type, waitForScreenToShow,
} from './harness.mjs';
import { newGameContext } from './game-helpers.mjs';
import { deviceContext, player } from './touch-helpers.mjs';

const shared = siteAndBrowser();
// The screen font as the build made it.
const { fontGlyphs } = await import(pathToFileURL(join(pageScriptsDir, 'font-glyphs.js')).href);

// The rows (from 1) whose cells on the canvas differ from their text drawn
// in the font (lit pixels where the glyph has them, none elsewhere); a
// blinking row may also be wholly unlit, in its hidden half.
function rowsNotDrawn(page, rowNumbers) {
  return page.evaluate(({ numbers, glyphs }) => {
    const font = Uint8Array.from(atob(glyphs), (character) => character.charCodeAt(0));
    const texts = [...document.querySelectorAll('#screen-text > div')].map((row) => row.textContent);
    const board = document.getElementById('screen').getContext('2d');
    const wrong = [];
    for (const row of numbers) {
      const { data } = board.getImageData(0, (row - 1) * 16, 640, 16);
      let differs = 0;
      let lit = 0;
      for (let column = 0; column < 80; column++) {
        const code = (texts[row - 1] || '').charCodeAt(column) || 32;
        for (let y = 0; y < 16; y++) {
          for (let x = 0; x < 8; x++) {
            const at = (y * 640 + column * 8 + x) * 4;
            const shown = data[at] + data[at + 1] + data[at + 2] > 0;
            lit += shown;
            if (shown !== Boolean(font[code * 16 + y] & (0x80 >> x))) differs++;
          }
        }
      }
      if (differs > 0 && lit > 0) wrong.push(`row ${row} "${texts[row - 1]}": ${differs} pixels`);
      if (lit === 0 && texts[row - 1].trim() !== '' && row !== 3) wrong.push(`row ${row} "${texts[row - 1]}" blank`);
    }
    return wrong;
  }, { numbers: rowNumbers, glyphs: fontGlyphs });
}

const pausing = (page) => page.evaluate(() => document.body.dataset.input !== 'waiting');

describe('the screen during a warning\'s pause', () => {
  const ways = {
    'keys typed on a keyboard': {
      context: (browser) => newGameContext(browser),
      async toStrength(page) {
        await step(page, '1', 'RANDOM GENERATE ATRIBUTES');
        await step(page, '1', '1) STRENGTH');
        await step(page, '1', 'INPUT STRENGTH');
      },
      typeLine: (page, text) => type(page, `${text}\r`),
    },
    'text typed on a phone\'s own keyboard': {
      context: (browser) => deviceContext(browser, 'phone'),
      async toStrength(page) {
        const hand = player(page);
        await hand.tapLine('1)', 'RANDOM GENERATE ATRIBUTES');
        await hand.tapLine('1)', '1) STRENGTH');
        await hand.tapLine('1)', 'INPUT STRENGTH');
      },
      async typeLine(page, text) {
        for (const character of text) await page.keyboard.insertText(character);
        await page.locator('#entry').evaluate((field) => field.form.requestSubmit());
      },
    },
  };
  for (const [name, way] of Object.entries(ways)) {
    test(`shows the question and the warning on the canvas, and takes the ${name} meanwhile`, async () => {
      const context = await way.context(shared.browser);
      const page = await openGame(context, shared.site.url);
      await way.toStrength(page);
      await way.typeLine(page, '25');
      await waitForScreenToShow(page, 'ABILITY SCORES CANNOT BE THAT HIGH!!');
      assert.ok(await pausing(page));
      assert.deepEqual((await screenRows(page)).slice(0, 3), ['INPUT STRENGTH', '? 25', 'ABILITY SCORES CANNOT BE THAT HIGH!!']);
      assert.deepEqual(await rowsNotDrawn(page, [1, 2, 3]), []);
      // Typed during the pause: the same question, asked again, reads it.
      await way.typeLine(page, '17');
      assert.ok(await pausing(page), 'still in the pause');
      assert.deepEqual(await rowsNotDrawn(page, [1, 2, 3]), []);
      await waitForScreenToShow(page, '1) STRENGTH');
      await step(page, '', 'CHOSE:');
      assert.deepEqual(await rowsNotDrawn(page, [1, 2, 3, 10]), []);
      await context.close();
    });
  }
});
