// What the browser tests share: the built site served on localhost, a
// headless Chromium, and ways to read the screen the page shows.
import { after, before } from 'node:test';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';

export const siteDir = resolve(process.env.QUARTOK_SITE || new URL('../../build-web/site', import.meta.url).pathname);
// Where the build keeps emscripten's script as it generated it and the
// page's bundle, before it writes them (the first minified) into the page.
export const programDir = resolve(process.env.QUARTOK_PROGRAM || join(siteDir, '../web/program'));
// Where it keeps the page's generated modules (the screen font among them).
export const pageScriptsDir = resolve(process.env.QUARTOK_PAGE_SCRIPTS || join(siteDir, '../page-scripts'));
export const terminalBinary = process.env.QUARTOK_BINARY || '';

const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const chromiumArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

// Serves a site folder with the server `./play web` uses, on a free port
// unless `port` is given; resolves once it listens.
export function startSite(folder = siteDir, port = 0) {
  const script = new URL('../tools/serve-site.sh', import.meta.url).pathname;
  const server = spawn(script, [folder, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((done) => server.once('exit', done));
  return new Promise((resolveSite, reject) => {
    let printed = '';
    server.once('error', reject);
    exited.then((code) => reject(new Error(`the site's server stopped (${code}): ${printed}`)));
    server.stdout.on('data', (chunk) => {
      printed += chunk;
      const listening = /Local:\s+http:\/\/[^:\s]+:(\d+)/.exec(printed);
      if (!listening) return;
      server.stdout.removeAllListeners('data');
      server.stdout.resume();
      const at = Number(listening[1]);
      resolveSite({
        port: at,
        url: `http://localhost:${at}/`,
        printed,
        close: () => {
          server.kill();
          return exited;
        },
      });
    });
  });
}

export function launchBrowser() {
  return chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
}

// The site and a browser for the tests of one file: started before the
// first of them, closed after the last.
export function siteAndBrowser() {
  const shared = { site: null, browser: null };
  before(async () => {
    shared.site = await startSite();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

// A browser whose storage (IndexedDB, the service worker) lives in a folder
// and survives a restart of the browser.
export function launchPersistent(folder, options = {}) {
  return chromium.launchPersistentContext(folder, {
    executablePath: chromiumPath, args: chromiumArgs, acceptDownloads: true, ...options,
  });
}

export function temporaryFolder(prefix = 'quartok-web-') {
  const folder = mkdtempSync(join(tmpdir(), prefix));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// The page with the main menu drawn.
export async function openGame(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await waitForText(page, 10, '8) QUIT');
  return page;
}

// The 25 rows of the screen as the page keeps them for screen readers.
export function screenRows(page) {
  return page.evaluate(() => [...document.querySelectorAll('#screen-text > div')].map((row) => row.textContent));
}

// Waits until row `row` (1 to 25) reads `text` (trailing blanks dropped).
export async function waitForText(page, row, text) {
  try {
    await page.waitForFunction(([r, t]) => {
      const rows = document.querySelectorAll('#screen-text > div');
      return rows.length === 25 && rows[r - 1].textContent === t;
    }, [row, text], { timeout: 10000 });
  } catch (error) {
    const rows = await screenRows(page);
    throw new Error(`row ${row} never read ${JSON.stringify(text)}; the screen:\n${rows.join('\n')}`);
  }
}

// Waits until some row contains `text`; gives its number.
export async function waitForScreenToShow(page, text) {
  try {
    const handle = await page.waitForFunction((t) => {
      const rows = [...document.querySelectorAll('#screen-text > div')].map((row) => row.textContent);
      const at = rows.findIndex((row) => row.includes(t));
      return at >= 0 ? at + 1 : false;
    }, text, { timeout: 10000 });
    return handle.jsonValue();
  } catch (error) {
    const rows = await screenRows(page);
    throw new Error(`the screen never showed ${JSON.stringify(text)}; it shows:\n${rows.join('\n')}`);
  }
}

// Types text on the keyboard, one key press a character (\r is Enter).
export async function type(page, text) {
  const pieces = text.split('\r');
  for (let i = 0; i < pieces.length; i++) {
    if (pieces[i]) await page.keyboard.type(pieces[i]);
    if (i < pieces.length - 1) await page.keyboard.press('Enter');
  }
}

// The colour (0xRRGGBB) of the pixel at (x, y) of the 640 x 400 screen.
export function screenPixel(page, x, y) {
  return page.evaluate(([px, py]) => {
    const data = document.getElementById('screen').getContext('2d').getImageData(px, py, 1, 1).data;
    return (data[0] << 16) | (data[1] << 8) | data[2];
  }, [x, y]);
}

// Types keys, then waits for the screen they lead to (a text it shows).
export async function step(page, keys, shows) {
  await type(page, keys);
  return waitForScreenToShow(page, shows);
}

// Waits until the program waits for a key.
export function waitForKeyWait(page) {
  return page.waitForFunction(() => document.body.dataset.input === 'waiting');
}

// Presses a key that the test keyboard's layout lacks (an accented letter,
// say), as a layout that has it would send it.
export function pressCharacterKey(page, character) {
  return page.evaluate((key) => document.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true })), character);
}
