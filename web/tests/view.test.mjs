// The part of the screen the page shows: on a phone or a tablet the used part of the
// screen, as large as the room allows; on a desk the whole screen, which
// the browser's zoom enlarges; the canvas always on whole device pixels.
// The capitals' height is measured in screenshots of the page.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, screenRows, siteAndBrowser } from './harness.mjs';
import { newGameContext } from './game-helpers.mjs';
import { player, tapCell, waitForScreen } from './touch-helpers.mjs';

const shared = siteAndBrowser();

const phones = {
  'phone 360 x 740': { width: 360, height: 740, ratio: 3, least: 10 },
  'phone 390 x 844': { width: 390, height: 844, ratio: 3, least: 11 },
  'phone 430 x 932': { width: 430, height: 932, ratio: 3, least: 11 },
};
const others = {
  'tablet 820 x 1180': { width: 820, height: 1180, ratio: 2, least: 11 },
};

// The screens of a typical run, reached by taps: `tap` a menu line (or
// 'accept', 'screen'), `text` typed on the device's keyboard and Enter;
// `name` for the table, `narrow` where the used part fits 40 columns.
const screens = [
  { name: 'main menu', shows: 'MAIN MENU' },
  { tap: '1)', name: 'ability menu', shows: 'RANDOM GENERATE ATRIBUTES', narrow: true },
  { tap: '2)', name: 'rolled scores', shows: 'STRENGTH: ' },
  { tap: 'accept', shows: 'MAIN MENU' },
  { tap: '2)', name: 'race and class', shows: 'RACE, CLASS MENU', narrow: true },
  { tap: '1)', name: 'races', shows: 'RACES', narrow: true },
  { tap: '5)', shows: 'RACE, CLASS MENU' },
  { tap: '2)', name: 'classes', shows: 'CLASSES', narrow: true },
  { tap: '3)', shows: 'RACE, CLASS MENU' },
  { tap: '3)', shows: 'MAIN MENU' },
  { tap: '3)', name: 'level', shows: 'INPUT LEVEL', narrow: true },
  { text: '3', shows: 'MAIN MENU' },
  { tap: '4)', name: 'equipment', shows: '1) WEAPONS', narrow: true },
  { tap: '1)', name: 'weapons', shows: 'LONGSWORD', narrow: true },
  { tap: '6)', shows: '1) WEAPONS' },
  { tap: '2)', name: 'armour', shows: 'CHAIN MAIL', narrow: true },
  { tap: '2)', shows: '1) WEAPONS' },
  { tap: '3)', shows: 'MAIN MENU' },
  { tap: '5)', name: 'name entry', shows: 'INPUT NAME OF CHARACTER', narrow: true },
  { text: 'Hero', name: 'sheet', shows: 'THIS IS YOUR CHARARTER' },
  { tap: 'screen', shows: 'MAIN MENU' },
  { tap: '7)', name: 'load and save', shows: '1) SAVE CHARACTER', narrow: true },
  { tap: '1)', shows: 'MAIN MENU' },
];

// Where the view stands, the window, whether the page scrolls, and the
// cells it shows (rows and columns from 1).
function viewPlace(page) {
  return page.evaluate(() => {
    const view = document.getElementById('view');
    const box = view.getBoundingClientRect();
    const [top, left, bottom, right] = view.dataset.cells.split(',').map(Number);
    const root = document.documentElement;
    return {
      box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom },
      cells: { top, left, bottom, right },
      window: { width: window.innerWidth, height: window.innerHeight },
      scroll: { width: root.scrollWidth, height: root.scrollHeight },
    };
  });
}

// The height in CSS pixels of the capital at (row, column) of the screen,
// measured in a screenshot of the page at the device's pixels.
async function capitalHeight(page, row, column) {
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const canvas = await page.locator('#screen').boundingBox();
  const cell = {
    x: canvas.x + ((column - 1) * canvas.width) / 80, y: canvas.y + ((row - 1) * canvas.height) / 25,
    width: canvas.width / 80, height: canvas.height / 25,
  };
  const png = await page.screenshot({ clip: cell, scale: 'device' });
  const litRows = await page.evaluate(async (bytes) => {
    const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: 'image/png' }));
    const board = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    board.drawImage(bitmap, 0, 0);
    const { data, width, height } = board.getImageData(0, 0, bitmap.width, bitmap.height);
    let lit = 0;
    for (let y = 0; y < height; y++) {
      let any = false;
      for (let x = 0; x < width; x++) if (Math.max(...data.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)) > 128) any = true;
      if (any) lit++;
    }
    return lit;
  }, [...png]);
  return litRows / ratio;
}

// The first capital letter of the screen with nothing but capitals above
// or below it in its column (row and column from 1).
async function firstCapital(page) {
  const rows = await screenRows(page);
  for (let row = 0; row < rows.length; row++) {
    const column = rows[row].search(/[A-Z]/);
    if (column >= 0) return { row: row + 1, column: column + 1 };
  }
  throw new Error(`no capital on the screen:\n${rows.join('\n')}`);
}

// Nothing of the used part is cut off, and the page does not scroll.
async function assertAllShown(page, name) {
  const place = await viewPlace(page);
  const rows = await screenRows(page);
  rows.forEach((text, at) => {
    if (text.trim() === '') return;
    const first = text.search(/\S/) + 1;
    assert.ok(at + 1 >= place.cells.top && at + 1 <= place.cells.bottom
      && first >= place.cells.left && text.length <= place.cells.right,
    `${name}: row ${at + 1} "${text}" outside the cells shown ${JSON.stringify(place.cells)}`);
  });
  assert.ok(place.box.left >= 0 && place.box.top >= 0, `${name}: ${JSON.stringify(place)}`);
  assert.ok(place.box.right <= place.window.width + 0.01 && place.box.bottom <= place.window.height + 0.01,
    `${name}: ${JSON.stringify(place)}`);
  assert.ok(place.scroll.width <= place.window.width && place.scroll.height <= place.window.height,
    `${name}: the page scrolls ${JSON.stringify(place)}`);
}

async function touchContext(browser, { width, height, ratio }, landscape) {
  return newGameContext(browser, {
    viewport: landscape ? { width: height, height: width } : { width, height },
    deviceScaleFactor: ratio, hasTouch: true, isMobile: true,
  });
}

// Plays the screens by taps; gives each named screen's capital height.
async function measureRun(page, check) {
  const hand = player(page);
  const heights = {};
  for (const step of screens) {
    if (step.tap === 'accept') await tapCell(page, (await screenRows(page)).findIndex((row) => row.includes("ENTER 'A'")) + 1, 8);
    else if (step.tap === 'screen') await hand.tapScreen();
    else if (step.tap) await hand.tapLine(step.tap, step.shows);
    if (step.text) {
      await hand.typeOnDevice(step.text);
      await hand.tapKey('Enter');
    }
    await waitForScreen(page, step.shows);
    if (!step.name) continue;
    await page.waitForFunction(() => document.getElementById('touch-mark').hidden);
    const { row, column } = await firstCapital(page);
    heights[step.name] = await capitalHeight(page, row, column);
    await check(step, heights[step.name]);
  }
  return heights;
}

function table(title, results) {
  const names = screens.filter((step) => step.name).map((step) => step.name);
  const lines = [`# ${title}`, `# | window | ${names.join(' | ')} |`];
  for (const [window, heights] of Object.entries(results)) {
    lines.push(`# | ${window} | ${names.map((name) => heights[name].toFixed(1)).join(' | ')} |`);
  }
  console.log(lines.join('\n'));
}

describe('the used part of the screen on a phone', () => {
  test('every screen of a typical run readable at the goals, nothing cut off, upright and sideways', async () => {
    const results = {};
    for (const [name, device] of Object.entries({ ...phones, ...others })) {
      for (const landscape of [false, true]) {
        const context = await touchContext(shared.browser, device, landscape);
        const page = await openGame(context, shared.site.url);
        const window = `${name}${landscape ? ', sideways' : ''}`;
        results[window] = await measureRun(page, async (step, height) => {
          await assertAllShown(page, `${window}, ${step.name}`);
          if (landscape || !device.least) return;
          if (step.name === 'main menu') assert.ok(height >= 14, `${window}: the main menu's capitals ${height} CSS px`);
          if (step.narrow) assert.ok(height >= device.least, `${window}, ${step.name}: capitals ${height} CSS px`);
        });
        await context.close();
      }
    }
    const laptop = await newGameContext(shared.browser, { viewport: { width: 1366, height: 768 } });
    const page = await openGame(laptop, shared.site.url);
    results['laptop 1366 x 768'] = { 'main menu': await capitalHeight(page, 1, 1) };
    // The laptop shows the whole screen at 16 CSS pixels a row, as before.
    assert.equal((await viewPlace(page)).cells.right, 80);
    await laptop.close();
    for (const heights of Object.values(results)) for (const step of screens) if (step.name) heights[step.name] ??= NaN;
    table('capitals\' height in CSS px on each screen', results);
  });

  test('a line typed past the used part widens it; a cleared screen starts again', async () => {
    const context = await touchContext(shared.browser, phones['phone 390 x 844'], false);
    const page = await openGame(context, shared.site.url);
    const hand = player(page);
    const cells = async () => (await viewPlace(page)).cells;
    const menu = await cells();
    await hand.tapLine('5)', 'INPUT NAME OF CHARACTER');
    const entry = await cells();
    assert.deepEqual([entry.top, entry.left], [1, 1]);
    assert.ok(entry.right < menu.right + 5, JSON.stringify(entry));
    // Typing inside the part shown changes nothing; past its edge, it widens.
    await hand.typeOnDevice('AB');
    await waitForScreen(page, '? AB');
    assert.deepEqual(await cells(), entry);
    await hand.typeOnDevice('CDEFGHIJKLMNOPQRSTUVWXYZ');
    await waitForScreen(page, '? ABCDEFGHIJKLMNOPQRSTUVWXYZ');
    const typed = await cells();
    assert.ok(typed.right > '? ABCDEFGHIJKLMNOPQRSTUVWXYZ'.length, JSON.stringify(typed));
    // A character rubbed out leaves the part shown as it is.
    await hand.tapKey('Backspace');
    await waitForScreen(page, '? ABCDEFGHIJKLMNOPQRSTUVWXY');
    assert.deepEqual(await cells(), typed);
    await hand.tapKey('Enter', 'THIS IS YOUR CHARARTER');
    await hand.tapScreen('MAIN MENU');
    assert.deepEqual(await cells(), menu);
    await context.close();
  });
});

// The canvas's box in device pixels. The page's layout counts in 64ths of
// a CSS pixel, so a whole device pixel may come out a 64th of a CSS pixel
// off, which the browser's painting snaps.
function canvasDevicePixels(page) {
  return page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {
      left: box.left * ratio, top: box.top * ratio, width: box.width * ratio, height: box.height * ratio, ratio,
    };
  });
}

function assertWholePixels(box, what) {
  for (const side of ['left', 'top', 'width', 'height']) {
    assert.ok(Math.abs(box[side] - Math.round(box[side])) <= box.ratio / 64, `${what}: ${side} at ${box[side]} device px`);
  }
}

describe('the screen on a desk', () => {
  test('browser zoom at 110, 125 and 150 % enlarges it, on whole device pixels', async () => {
    const widths = [];
    for (const zoom of [1, 1.1, 1.25, 1.5]) {
      // Zoom makes CSS pixels larger: fewer of them in the same window.
      const context = await newGameContext(shared.browser, {
        viewport: { width: Math.round(1366 / zoom), height: Math.round(768 / zoom) }, deviceScaleFactor: zoom,
      });
      const page = await openGame(context, shared.site.url);
      const box = await canvasDevicePixels(page);
      assertWholePixels(box, `zoom ${zoom * 100} %`);
      widths.push(box.width);
      console.log(`# zoom ${Math.round(zoom * 100)} %: the screen ${box.width} x ${box.height} device px`);
      await context.close();
    }
    assert.equal(widths[0], 640);
    for (let i = 1; i < widths.length; i++) assert.ok(widths[i] > widths[i - 1], `zoom enlarges: ${widths}`);
  });

  test('the canvas lies on whole device pixels at ratios 1.25, 1.5 and 1.75', async () => {
    for (const ratio of [1.25, 1.5, 1.75]) {
      for (const viewport of [{ width: 1100, height: 800 }, { width: 1003, height: 701 }]) {
        const context = await newGameContext(shared.browser, { viewport, deviceScaleFactor: ratio });
        const page = await openGame(context, shared.site.url);
        assertWholePixels(await canvasDevicePixels(page), `ratio ${ratio}, ${viewport.width} x ${viewport.height}`);
        await context.close();
      }
    }
  });
});
