// Helpers of the touch tests: phones and tablets as Chromium emulates them
// (touch, no hardware keyboard), and the game played by taps and by the
// device keyboard's text input, never by a key event.
import assert from 'node:assert/strict';
import { screenRows, waitForScreenToShow, waitForText } from './harness.mjs';
import { newGameContext } from './game-helpers.mjs';

export const devices = {
  phone: { width: 390, height: 844, ratio: 3 },
  tablet: { width: 820, height: 1180, ratio: 2 },
};

// `landscape` turns the device sideways.
export function deviceContext(browser, device, { landscape = false, ...options } = {}) {
  const { width, height, ratio } = devices[device];
  return newGameContext(browser, {
    viewport: landscape ? { width: height, height: width } : { width, height },
    deviceScaleFactor: ratio,
    hasTouch: true,
    isMobile: true,
    ...options,
  });
}

// The first row (1 to 25) that starts with `start`.
async function rowStarting(page, start) {
  const rows = await screenRows(page);
  const at = rows.findIndex((row) => row.trimStart().startsWith(start));
  assert.ok(at >= 0, `no row starts with ${JSON.stringify(start)}:\n${rows.join('\n')}`);
  return at + 1;
}

// Waits for the screen that shows `shows`; the main menu by its title
// (other menus name it in their last line).
export function waitForScreen(page, shows) {
  return shows === 'MAIN MENU' ? waitForText(page, 1, shows) : waitForScreenToShow(page, shows);
}

// Waits until the page has been laid out and painted again (the screen's
// size follows the keys and the bar, which a new screen may change).
export function settled(page) {
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// A tap on the screen at (row, column), 1-based.
export async function tapCell(page, row, column = 1) {
  await settled(page);
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + ((column - 0.5) * box.width) / 80, box.y + ((row - 0.5) * box.height) / 25);
}

// The player's ways of typing, counted: each tap on the screen or on a
// key of the page, and each character typed on the device's keyboard.
export function player(page) {
  const counts = { taps: 0 };
  return {
    counts,
    async tapLine(start, shows) {
      await tapCell(page, await rowStarting(page, start), 4);
      counts.taps += 1;
      return waitForScreen(page, shows);
    },
    // A tap on the middle of the part of the screen shown.
    async tapScreen(shows) {
      await settled(page);
      const box = await page.locator('#view').boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      counts.taps += 1;
      return shows ? waitForScreen(page, shows) : undefined;
    },
    async tapKey(name, shows) {
      await page.locator('#touch-keys').getByRole('button', { name, exact: true }).tap();
      counts.taps += 1;
      return shows ? waitForScreen(page, shows) : undefined;
    },
    // Text from the device's keyboard: input events only, no key events.
    async typeOnDevice(text) {
      await page.waitForFunction(() => document.activeElement === document.getElementById('entry'));
      for (const character of text) {
        await page.keyboard.insertText(character);
        counts.taps += 1;
      }
    },
  };
}

// Fails the test on any key event: the touch runs must do without them.
export async function forbidKeyEvents(page) {
  await page.evaluate(() => {
    window.keyEvents = 0;
    for (const type of ['keydown', 'keyup', 'keypress']) window.addEventListener(type, () => { window.keyEvents += 1; }, true);
  });
}
