// Figures of the web page: its size, the time to the first main-menu frame
// against an empty canvas page, the processor time while idle at the menu
// against about:blank, and the time from a key to its frame.
// Usage (after scripts/build-web.sh): node web/bench/bench.mjs
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, siteDir, startSite, waitForText } from '../tests/harness.mjs';

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

function pageSize() {
  const groups = { 'program (wasm)': /\.wasm$/, 'generated script': /^quartok\.js$/, font: /^font\.bin$/ };
  const rows = [];
  let raw = 0;
  let gzip = 0;
  const rest = { raw: 0, gzip: 0 };
  for (const name of readdirSync(siteDir).filter((file) => !/\.(gz|br)$/.test(file)).sort()) {
    const bytes = readFileSync(join(siteDir, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    const group = Object.keys(groups).find((key) => groups[key].test(name));
    if (group) {
      rows.push([group, bytes.length, packed]);
    } else {
      rest.raw += bytes.length;
      rest.gzip += packed;
    }
  }
  rows.push(['page files (HTML, scripts, style, worker, manifest, icon, licence)', rest.raw, rest.gzip]);
  rows.push(['all', raw, gzip]);
  return rows;
}

// Milliseconds from the start of the navigation to the frame, in a new
// page of `context` (a browser: a new context, a first visit).
async function firstFrame(context, url, isDrawn) {
  const page = await context.newPage();
  await page.goto(url);
  await isDrawn(page);
  const time = await page.evaluate(() => performance.getEntriesByName('first-frame')[0].startTime);
  await page.close();
  return time;
}

async function idleCpu(browser, url, isReady, seconds) {
  const page = await browser.newPage();
  await page.goto(url);
  await isReady(page);
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const taskTime = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await taskTime();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const spent = (await taskTime()) - before;
  await page.close();
  return spent * 1000;
}

// Key to frame: a key is pressed in the page and the time taken until the
// screen text shows the screen it leads to (the frame has been drawn).
async function keyToFrame(browser, url, rounds) {
  const page = await browser.newPage();
  await page.goto(url);
  await waitForText(page, 10, '8) QUIT');
  const times = [];
  for (let i = 0; i < rounds; i++) {
    for (const [key, title] of [['7', '1) SAVE CHARACTER'], ['3', 'MAIN MENU']]) {
      times.push(await page.evaluate(([k, t]) => new Promise((resolve) => {
        const first = document.querySelector('#screen-text > div');
        const start = performance.now();
        const watcher = new MutationObserver(() => {
          if (first.textContent !== t) return;
          watcher.disconnect();
          resolve(performance.now() - start);
        });
        watcher.observe(first, { childList: true, characterData: true, subtree: true });
        document.dispatchEvent(new KeyboardEvent('keydown', { key: k, code: `Digit${k}`, bubbles: true }));
      }), [key, title]));
      await page.waitForFunction(() => document.body.dataset.input === 'waiting');
    }
  }
  await page.close();
  return times;
}

const site = await startSite();
const emptyDir = mkdtempSync(join(tmpdir(), 'quartok-empty-'));
writeFileSync(join(emptyDir, 'index.html'), `<!doctype html><meta charset="utf-8"><title>empty</title>
<canvas id="c" width="640" height="400"></canvas>
<script>const c = document.getElementById('c').getContext('2d'); c.fillRect(0, 0, 8, 16);
performance.mark('first-frame');</script>`);
const empty = await startSite(emptyDir);
const emptyUrl = empty.url;
const browser = await launchBrowser();
try {
  console.log('| file | raw | gzip |\n|---|---|---|');
  for (const [name, raw, gzip] of pageSize()) console.log(`| ${name} | ${kb(raw)} | ${kb(gzip)} |`);

  console.log('');
  const rounds = 15;
  const menuDrawn = async (page) => {
    await waitForText(page, 10, '8) QUIT');
  };
  const emptyDrawn = (page) => page.waitForFunction(() => performance.getEntriesByName('first-frame').length > 0);
  for (const visit of ['first', 'returning']) {
    const game = [];
    const blank = [];
    // A returning visit: one context, whose cache and service worker stay.
    const context = visit === 'first' ? browser : await browser.newContext();
    if (visit === 'returning') {
      await firstFrame(context, site.url, menuDrawn);
      await firstFrame(context, emptyUrl, emptyDrawn);
    }
    for (let i = 0; i < rounds; i++) {
      game.push(await firstFrame(context, site.url, menuDrawn));
      blank.push(await firstFrame(context, emptyUrl, emptyDrawn));
    }
    console.log(`navigation to the first main-menu frame, ${visit} visit: median ${median(game).toFixed(0)} ms`
      + ` (empty canvas page: ${median(blank).toFixed(0)} ms; ${(median(game) / median(blank)).toFixed(2)}x), ${rounds} visits each`);
    if (context !== browser) await context.close();
  }

  const seconds = 10;
  // Idle from 2 s after the service worker has installed the page's
  // files, so that the start's own work (compiling, caching) is over.
  const settled = async (page) => {
    await menuDrawn(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise((resolve) => setTimeout(resolve, 2000));
  };
  const idleGame = await idleCpu(browser, site.url, settled, seconds);
  const idleBlank = await idleCpu(browser, 'about:blank', () => new Promise((resolve) => setTimeout(resolve, 2000)), seconds);
  console.log(`processor time idle at the main menu for ${seconds} s: ${idleGame.toFixed(1)} ms (about:blank: ${idleBlank.toFixed(1)} ms)`);

  const latencies = await keyToFrame(browser, site.url, 50);
  console.log(`key to frame: median ${median(latencies).toFixed(2)} ms, slowest ${Math.max(...latencies).toFixed(2)} ms over ${latencies.length} keys`);
} finally {
  await browser.close();
  await site.close();
  await empty.close();
  rmSync(emptyDir, { recursive: true, force: true });
}
