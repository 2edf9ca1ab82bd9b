// Printing in the page: the sheet becomes the print view (and the print
// dialog), and a text file from the files bar; with no way to print, the
// run ends as it does without a printer.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  openGame, screenRows, siteAndBrowser, step, waitForKeyWait, waitForScreenToShow,
} from './harness.mjs';
import {
  loadCharacter, newGameContext, statusSays, tavinBytes, upload, uploadAndLoadTavin,
} from './game-helpers.mjs';

const tavinSheet = [
  'TAVIN', 'RACE HALF-ELF', 'CLASS RANGER', 'AC=  5 ', 'STRENGTH 18 / 76  ', 'INTELLEGENCE 12 ', 'WISDOM 9 ',
  'DEXTERITY 15 ', 'CONSTITIUTION 16 ', 'CHARISMA 8 ', '', 'LEVEL 3 HIT POINTS 27 ', 'ARMOR: CHAIN MAIL',
  'WEAPON: LONGSWORD',
];

const shared = siteAndBrowser();

// A headless browser cannot show the print dialog: the tests count the
// calls instead.
async function countPrintDialogs(context) {
  await context.addInitScript(() => {
    window.printDialogs = 0;
    window.print = () => { window.printDialogs += 1; };
  });
}

describe('printing', () => {
  test('a printed sheet is the print view of its 14 lines, printed through the dialog, and a text file', async () => {
    const context = await newGameContext(shared.browser);
    await countPrintDialogs(context);
    const page = await openGame(context, shared.site.url);
    await uploadAndLoadTavin(page);
    await step(page, '6', 'TO RETURN TO MAIN MENU, PRESS RETURN');
    await page.waitForFunction(() => window.printDialogs === 1);
    const lines = (await page.locator('#print-view pre').textContent()).split('\n');
    assert.deepEqual(lines, tavinSheet);
    assert.equal(await page.locator('#print-view').getAttribute('data-lines'), '14');

    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#sheet-download').click()]);
    assert.equal(readFileSync(await download.path(), 'utf8'), tavinSheet.map((line) => `${line}\r\n`).join(''));

    // On paper only the print view shows, drawn in the PC font.
    await page.emulateMedia({ media: 'print' });
    assert.equal(await page.locator('main').evaluate((main) => getComputedStyle(main).display), 'none');
    const sheet = page.locator('#print-view canvas');
    assert.equal(await sheet.evaluate((canvas) => `${canvas.width}x${canvas.height}`), '640x224');
    const pdf = await page.pdf({ format: 'A4' });
    assert.equal(pdf.subarray(0, 5).toString(), '%PDF-');
    await page.emulateMedia({ media: 'screen' });

    await step(page, '\r', 'MAIN MENU');
    // A second sheet is a second print of its own.
    await step(page, '6', 'TO RETURN TO MAIN MENU, PRESS RETURN');
    await page.waitForFunction(() => window.printDialogs === 2);
    assert.deepEqual((await page.locator('#print-view pre').textContent()).split('\n'), tavinSheet);
    await context.close();
  });

  test('the sheet as text and its share are offered for the character held, after a reload too', async () => {
    const context = await newGameContext(shared.browser, { fixedClock: false });
    // A device that shares files; what it was given is kept.
    await context.addInitScript(() => {
      navigator.canShare = () => true;
      navigator.share = async ({ files }) => { window.sharedText = await files[0].text(); };
    });
    const page = await openGame(context, shared.site.url);
    await upload(page, 'TAVIN.PLR', tavinBytes);
    await statusSays(page, /Stored/);
    await page.reload();
    await waitForScreenToShow(page, '8) QUIT');
    // No character yet: nothing offered.
    assert.ok(await page.locator('#sheet-download').isHidden());
    assert.ok(await page.locator('#sheet-share').isHidden());
    await loadCharacter(page, 'TAVIN');
    const text = tavinSheet.map((line) => `${line}\r\n`).join('');
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#sheet-download').click()]);
    assert.equal(readFileSync(await download.path(), 'utf8'), text);
    await page.locator('#sheet-share').click();
    assert.equal(await page.waitForFunction(() => window.sharedText).then((handle) => handle.jsonValue()), text);
    await context.close();
  });

  test('with no way to print, the run ends with "Device unavailable" and the next key starts a new run', async () => {
    const context = await newGameContext(shared.browser);
    await context.addInitScript(() => { window.print = undefined; });
    const page = await openGame(context, shared.site.url);
    const report = await step(page, '6', 'Device unavailable in module QUARTOK  at address ');
    const rows = await screenRows(page);
    assert.equal(rows[report + 1], 'Hit any key to return to system');
    assert.equal(await page.locator('#print-view').textContent(), '');
    await waitForKeyWait(page);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.body.dataset.run === 'ended');
    await page.keyboard.press('Enter');
    await waitForScreenToShow(page, 'MAIN MENU');
    await context.close();
  });
});
