// The page as a web app: it asks nothing of any other site, works offline
// after the first visit, can be installed, and runs in one tab at a time.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync } from 'node:fs';
import { join } from 'node:path';
import {
  launchPersistent, openGame, screenRows, siteAndBrowser, siteDir, startSite, step, temporaryFolder,
  type, waitForScreenToShow,
} from './harness.mjs';
import {
  loadCharacter, newGameContext, statusSays, tavinBytes, upload, uploadAndLoadTavin,
} from './game-helpers.mjs';

const shared = siteAndBrowser();

// The sheet of the loaded character.
async function sheetShowsTavin(page) {
  await step(page, '5', 'THIS IS YOUR CHARARTER');
  assert.equal((await screenRows(page))[1], 'TAVIN');
  await step(page, '\r', 'MAIN MENU');
}

describe('the page', () => {
  test('makes no request to any other origin', async () => {
    const context = await newGameContext(shared.browser);
    await context.addInitScript(() => { window.print = () => {}; });
    const requests = [];
    context.on('request', (request) => requests.push(request.url()));
    const page = await openGame(context, shared.site.url);
    await uploadAndLoadTavin(page);
    await sheetShowsTavin(page);
    await step(page, '6', 'TO RETURN TO MAIN MENU, PRESS RETURN');
    await step(page, '\r', 'MAIN MENU');
    await step(page, '7', '1) SAVE CHARACTER');
    await step(page, '1', 'MAIN MENU');
    await page.evaluate(() => navigator.serviceWorker.ready);
    const origin = new URL(shared.site.url).origin;
    const foreign = requests.filter((url) => !url.startsWith(`${origin}/`) && !/^(blob|data):/.test(url));
    assert.deepEqual(foreign, []);
    assert.ok(requests.some((url) => url.endsWith('/quartok.wasm')));
    await context.close();
  });

  test('can be installed: it links a manifest with its name, start and icon', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    const href = await page.locator('link[rel=manifest]').getAttribute('href');
    const response = await page.request.get(new URL(href, shared.site.url).href);
    assert.equal(response.headers()['content-type'], 'application/manifest+json');
    const manifest = await response.json();
    assert.equal(manifest.name, 'QUARTOK');
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.start_url, './');
    const icon = await page.request.get(new URL(manifest.icons[0].src, shared.site.url).href);
    assert.equal(icon.status(), 200);
    await context.close();
  });

  test('starts and loads a saved character with the network cut after a first visit', async () => {
    const storage = temporaryFolder();
    const context = await launchPersistent(storage.folder);
    try {
      const page = await openGame(context, shared.site.url);
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller) {
          await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
        }
      });
      await upload(page, 'TAVIN.PLR', tavinBytes);
      await statusSays(page, /Stored/);
      await context.setOffline(true);
      await page.reload();
      await waitForScreenToShow(page, 'MAIN MENU');
      // The worker keeps the page with its two scripts as files of their own.
      const scripts = await page.evaluate(() => [...document.scripts].map((script) => script.getAttribute('src')));
      assert.deepEqual(scripts.filter(Boolean), ['quartok.js', 'page.js']);
      assert.equal(scripts.length, 3, 'the head script stays inside the page');
      await loadCharacter(page, 'TAVIN');
      await sheetShowsTavin(page);
      // A file the service worker does not keep cannot be had.
      const fetched = await page.evaluate(() => fetch(`missing-${Math.random()}`).then(() => true, () => false));
      assert.equal(fetched, false, 'the network is cut');
    } finally {
      await context.close();
      storage.remove();
    }
  });

  test('after a new build is served, a reload takes the new files', async () => {
    const copy = temporaryFolder('quartok-site-');
    const storage = temporaryFolder();
    cpSync(siteDir, copy.folder, { recursive: true });
    let site = await startSite(copy.folder);
    const { url } = site;
    const context = await launchPersistent(storage.folder);
    try {
      const page = await openGame(context, url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      // A new build: another style sheet, and the worker stamped anew,
      // each with its compressed copies; the server starts again on them.
      appendFileSync(join(copy.folder, 'style.css'), '\n/* new build */\n');
      execFileSync(process.execPath, [new URL('../tools/stamp-worker.mjs', import.meta.url).pathname,
        new URL('../worker/sw.js', import.meta.url).pathname, copy.folder]);
      execFileSync(new URL('../tools/compress.sh', import.meta.url).pathname,
        [join(copy.folder, 'style.css'), join(copy.folder, 'sw.js')]);
      await site.close();
      site = await startSite(copy.folder, site.port);
      // The browser's update check (it makes one after navigations, in its
      // own time) finds the new worker, which installs the new files.
      await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const worker = registration.installing || registration.waiting;
        if (!worker) throw new Error('no new service worker');
        await new Promise((resolve) => {
          if (worker.state === 'activated') resolve();
          worker.addEventListener('statechange', () => worker.state === 'activated' && resolve());
        });
      });
      await page.reload();
      await waitForScreenToShow(page, 'MAIN MENU');
      const style = await page.evaluate(() => fetch('style.css').then((response) => response.text()));
      assert.match(style, /new build/);
    } finally {
      await context.close();
      await site.close();
      storage.remove();
      copy.remove();
    }
  });

  test('runs in one tab at a time: a second tab waits and starts when the first is closed', async () => {
    const context = await newGameContext(shared.browser);
    const first = await openGame(context, shared.site.url);
    const second = await context.newPage();
    await second.goto(shared.site.url);
    await second.waitForFunction(() => document.body.dataset.run === 'waiting');
    assert.match(await second.locator('#status').innerText(), /open in another tab/);
    assert.deepEqual((await screenRows(second)).filter((row) => row !== ''), []);
    assert.equal(await second.locator('#view').evaluate((view) => getComputedStyle(view).visibility), 'hidden');
    // Its program may have started, but a key typed while it waits is not kept for later.
    await type(second, '5');
    await first.close();
    await waitForScreenToShow(second, 'MAIN MENU');
    await step(second, '1', 'RANDOM GENERATE ATRIBUTES');
    await context.close();
  });
});
