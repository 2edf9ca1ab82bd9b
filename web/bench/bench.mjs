// Figures of the web page: its size, the time to the first main-menu frame
// against an empty canvas page that draws one line of text (on this
// machine, on a phone's network and on a phone's processor), the processor
// time while idle at the menu against about:blank, and the time from a key
// to its frame. Each figure and its reference come from the same run,
// printed and written into this script's section of FIGURES.md.
// Usage (after scripts/build-web.sh and npm ci in web/): node web/bench/bench.mjs
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchBrowser, siteDir, startSite, waitForText } from '../tests/harness.mjs';

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;

// The site's files in groups: raw, and the precompressed gzip and brotli
// copies the server sends in their place.
function pageSize() {
  const groups = {
    'program (wasm)': /\.wasm$/,
    'page (HTML with emscripten\'s script and the page\'s, with the screen font, inside)': /^index\.html$/,
  };
  const rows = [];
  const all = [0, 0, 0];
  const rest = [0, 0, 0];
  for (const name of readdirSync(siteDir).filter((file) => !/\.(gz|br)$/.test(file)).sort()) {
    const sizes = ['', '.gz', '.br'].map((ending) => statSync(join(siteDir, name + ending)).size);
    const group = Object.keys(groups).find((key) => groups[key].test(name));
    if (group) rows.push([group, ...sizes]);
    else sizes.forEach((size, i) => { rest[i] += size; });
    sizes.forEach((size, i) => { all[i] += size; });
  }
  rows.push(['other files (style, worker, manifest, icon, font licence)', ...rest]);
  rows.push(['all', ...all]);
  return rows;
}

// A phone's network as Chromium emulates it: 150 ms round trip, 1.6 Mbit/s
// down, 750 kbit/s up.
const phoneNetwork = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// A new page of `context` on the emulated network and processor, if given.
async function emulatedPage(context, { network, cpu } = {}) {
  const page = await context.newPage();
  if (network || cpu) {
    const session = await page.context().newCDPSession(page);
    if (network) {
      await session.send('Network.enable');
      await session.send('Network.emulateNetworkConditions', network);
    }
    if (cpu) await session.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  }
  return page;
}

// Milliseconds from the start of the navigation to the frame, in a new
// page of `context` (a browser: a new context, a first visit), and the
// bytes that came over the network for it (bodies as sent, compressed).
async function firstFrame(context, url, isDrawn, emulation) {
  const page = await emulatedPage(context, emulation);
  await page.goto(url);
  await isDrawn(page);
  const figures = await page.evaluate(() => {
    const frame = performance.getEntriesByName('first-frame')[0].startTime;
    const loads = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
      .filter((entry) => entry.startTime < frame);
    return { time: frame, bytes: loads.reduce((sum, entry) => sum + entry.encodedBodySize, 0) };
  });
  await page.close();
  return figures;
}

const menuDrawn = (page) => waitForText(page, 10, '8) QUIT');
const emptyDrawn = (page) => page.waitForFunction(() => performance.getEntriesByName('first-frame').length > 0);

// Median first-frame times of the page and of the empty canvas page, each
// visited `rounds` times by turns, on a first or a returning visit.
async function firstFrames(browser, urls, visit, rounds, emulation) {
  const game = [];
  const blank = [];
  let bytes = 0;
  // A returning visit: one context, whose cache and service worker stay.
  const context = visit === 'first' ? browser : await browser.newContext();
  if (visit === 'returning') {
    await firstFrame(context, urls.game, menuDrawn, emulation);
    await firstFrame(context, urls.empty, emptyDrawn, emulation);
  }
  for (let i = 0; i < rounds; i++) {
    const figures = await firstFrame(context, urls.game, menuDrawn, emulation);
    game.push(figures.time);
    bytes = figures.bytes;
    blank.push((await firstFrame(context, urls.empty, emptyDrawn, emulation)).time);
  }
  if (context !== browser) await context.close();
  return { game: median(game), blank: median(blank), bytes };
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
async function keyToFrame(browser, url, rounds, emulation) {
  const page = await emulatedPage(browser, emulation);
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
<script>const c = document.getElementById('c').getContext('2d');
c.font = '16px monospace'; c.fillStyle = '#aaa'; c.fillText('QUARTOK MAIN MENU', 0, 16);
performance.mark('first-frame');</script>`);
const empty = await startSite(emptyDir);
const urls = { game: site.url, empty: empty.url };
const browser = await launchBrowser();
const times = (figures) => `median ${figures.game.toFixed(0)} ms (empty canvas page: ${figures.blank.toFixed(0)} ms;`
  + ` ${(figures.game / figures.blank).toFixed(2)}x)`;
// Every line printed, for FIGURES.md.
const report = [];
const say = (line) => {
  console.log(line);
  report.push(line);
};
try {
  say('| file | raw | gzip | brotli |\n|---|---|---|---|');
  for (const [name, raw, gzip, brotli] of pageSize()) say(`| ${name} | ${kb(raw)} | ${kb(gzip)} | ${kb(brotli)} |`);

  say('');
  const rounds = 15;
  for (const visit of ['first', 'returning']) {
    const figures = await firstFrames(browser, urls, visit, rounds);
    say(`navigation to the first main-menu frame, ${visit} visit: ${times(figures)}, ${rounds} visits each`);
  }

  // The floor on a phone's network: one round trip and the bytes that came
  // before the first frame at the emulated speed.
  const phoneRounds = 7;
  for (const visit of ['first', 'returning']) {
    const figures = await firstFrames(browser, urls, visit, phoneRounds, { network: phoneNetwork });
    const floor = phoneNetwork.latency + (figures.bytes / phoneNetwork.downloadThroughput) * 1000;
    const floorText = visit === 'first'
      ? `; ${kb(figures.bytes)} over the network before it, floor ${floor.toFixed(0)} ms (${(figures.game / floor).toFixed(2)}x)` : '';
    say(`phone network (150 ms round trip, 1.6 Mbit/s), ${visit} visit: ${times(figures)}${floorText},`
      + ` ${phoneRounds} visits each`);
  }

  const phoneCpu = { cpu: 4 };
  for (const visit of ['first', 'returning']) {
    const figures = await firstFrames(browser, urls, visit, rounds, phoneCpu);
    say(`processor slowed 4x, ${visit} visit: ${times(figures)}, ${rounds} visits each`);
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
  say(`processor time idle at the main menu for ${seconds} s: ${idleGame.toFixed(1)} ms (about:blank: ${idleBlank.toFixed(1)} ms)`);

  for (const [name, emulation] of [['', undefined], [', processor slowed 4x', phoneCpu]]) {
    const latencies = await keyToFrame(browser, site.url, 50, emulation);
    say(`key to frame${name}: median ${median(latencies).toFixed(2)} ms, slowest ${Math.max(...latencies).toFixed(2)} ms over ${latencies.length} keys`);
  }
  execFileSync(join(dirname(fileURLToPath(import.meta.url)), '../../bench/write-figures-section.sh'), ['web/bench/bench.mjs'],
    { input: `${report.join('\n')}\n`, stdio: ['pipe', 'inherit', 'inherit'] });
} finally {
  await browser.close();
  await site.close();
  await empty.close();
  rmSync(emptyDir, { recursive: true, force: true });
}
