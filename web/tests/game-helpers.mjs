// Helpers of the game tests: a browser context with a fixed clock, the
// browser's storage read directly, and the files bar and the save-and-load
// menu driven as a player does.
import { readFileSync } from 'node:fs';
import { step, type, waitForText } from './harness.mjs';

// TAVIN, the example character file.
export const tavinBytes = readFileSync(new URL('../../files/testdata/TAVIN.PLR', import.meta.url));

// 12:00:00.50 in the morning of the tests: the ability screen reseeds
// from it, so the rolls are known (15 3 16 9 6 18 from the start state).
export const fixedMorning = new Date('2026-12-24T12:00:00.500Z');

// A fresh browser context (empty storage). With `fixedClock` the date stands
// still at the fixed morning; timers (the blink, the pauses) run as usual.
// A clock that stands still also gives every file the same time stamp, so
// tests that store one file twice use the real clock.
export async function newGameContext(browser, { fixedClock = true, ...options } = {}) {
  const context = await browser.newContext({ timezoneId: 'UTC', acceptDownloads: true, ...options });
  if (!fixedClock) return context;
  await context.addInitScript((fixed) => {
    const RealDate = Date;
    class FixedDate extends RealDate {
      constructor(...values) {
        super(...(values.length > 0 ? values : [fixed]));
      }

      static now() {
        return fixed;
      }
    }
    globalThis.Date = FixedDate;
  }, fixedMorning.getTime());
  return context;
}

// The bytes of a file as IndexedDB holds them, read without the page's
// file system, or null when it holds no such file.
export function storedFile(page, name) {
  return page.evaluate((fileName) => new Promise((resolve, reject) => {
    const request = indexedDB.open('/quartok');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(`/quartok/${fileName}`);
      get.onsuccess = () => {
        db.close();
        resolve(get.result ? Array.from(get.result.contents) : null);
      };
      get.onerror = () => reject(get.error);
    };
  }), name);
}

// The names of the files IndexedDB holds, sorted.
export function storedNames(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/quartok');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => {
        db.close();
        resolve(keys.result.map((key) => key.replace(/^\/quartok\//, '')).filter((name) => name !== '/quartok').sort());
      };
      keys.onerror = () => reject(keys.error);
    };
  }));
}

export async function upload(page, name, bytes) {
  await page.setInputFiles('#upload', { name, mimeType: 'application/octet-stream', buffer: Buffer.from(bytes) });
}

// Waits until the bar's status line matches; gives its text.
export async function statusSays(page, pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(document.getElementById('status').textContent),
    pattern.source);
  return page.locator('#status').innerText();
}

// The load and the save end with the main menu drawn again (its first row;
// the save menu's "RETURN TO MAIN MENU" does not count): the file has been
// read, or written to the browser's storage, by then.
function backAtMainMenu(page) {
  return waitForText(page, 1, 'MAIN MENU');
}

export async function loadCharacter(page, name) {
  await step(page, '7', '1) SAVE CHARACTER');
  await step(page, '2', 'INPUT NAME OF PREVIOUS CHARACTER');
  await type(page, `${name}\r`);
  await backAtMainMenu(page);
}

export async function saveCharacter(page) {
  await step(page, '7', '1) SAVE CHARACTER');
  await type(page, '1');
  await backAtMainMenu(page);
}

// TAVIN uploaded through the bar and loaded.
export async function uploadAndLoadTavin(page) {
  await upload(page, 'TAVIN.PLR', tavinBytes);
  await statusSays(page, /Stored/);
  await loadCharacter(page, 'TAVIN');
}
