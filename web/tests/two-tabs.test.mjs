// Two tabs of one browser: whichever order they upload and save in, and
// however soon a tab is closed after a save, no file is lost, and a tab
// that waited for the other sees every file the other kept.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  openGame, siteAndBrowser, step, type, waitForScreenToShow,
} from './harness.mjs';
import {
  loadCharacter, newGameContext, saveCharacter, statusSays, storedFile, storedNames, tavinBytes, upload,
} from './game-helpers.mjs';

const shared = siteAndBrowser();

// A character of that name saved as a new file (NAME.PLR). A run's
// character keeps the name it was first given, so this starts a new run.
async function saveNew(page, name) {
  await step(page, '8', 'PROGRAM TERMINATED');
  await type(page, 'x');
  await page.waitForFunction(() => document.body.dataset.run === 'ended');
  await step(page, 'x', 'MAIN MENU');
  await step(page, '5', 'INPUT NAME OF CHARACTER');
  await step(page, `${name}\r`, 'THIS IS YOUR CHARARTER');
  await step(page, '\r', 'MAIN MENU');
  await saveCharacter(page);
}

async function uploadTavinAs(page, name) {
  await upload(page, name, tavinBytes);
  await statusSays(page, new RegExp(`Stored ${name.replace('.', '\\.')}`));
}

// What a tab does, one action a step: `save NAME` or `upload NAME.PLR`.
async function act(page, action) {
  const [verb, name] = action.split(' ');
  if (verb === 'save') await saveNew(page, name);
  else await uploadTavinAs(page, name);
}

// Loads NAME.PLR and shows its sheet, which names `character`; a file the
// tab cannot find ends the run instead.
async function loadAndShow(page, name, character) {
  await loadCharacter(page, name);
  await step(page, '5', 'THIS IS YOUR CHARARTER');
  await waitForScreenToShow(page, character);
  await step(page, '\r', 'MAIN MENU');
}

async function barLists(page) {
  return (await page.locator('#files button').allTextContents()).sort();
}

// A second tab in the same browser that waits for the first one's lock.
async function waitingTab(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.run === 'waiting');
  return page;
}

describe('a tab that waited for another', () => {
  const orders = [
    { first: ['save ALPHA', 'upload ONE.PLR'], second: ['upload TWO.PLR', 'save BETA'] },
    { first: ['upload ONE.PLR', 'save ALPHA'], second: ['save BETA', 'upload TWO.PLR'] },
  ];
  for (const { first, second } of orders) {
    test(`sees and keeps what the first kept: ${first.join(', ')}; then ${second.join(', ')}`, async () => {
      const context = await newGameContext(shared.browser, { fixedClock: false });
      const a = await openGame(context, shared.site.url);
      await saveNew(a, 'ZERO');
      const b = await waitingTab(context, shared.site.url);
      for (const action of first) await act(a, action);
      // Closed the moment its last upload or save returns.
      await a.close();

      await waitForScreenToShow(b, 'MAIN MENU');
      await b.locator('#files').getByText('ALPHA.PLR').waitFor();
      assert.deepEqual(await barLists(b), ['ALPHA.PLR', 'ONE.PLR', 'ZERO.PLR']);
      await loadAndShow(b, 'ONE', 'TAVIN');
      for (const action of second) await act(b, action);
      assert.deepEqual(await storedNames(b), ['ALPHA.PLR', 'BETA.PLR', 'ONE.PLR', 'TWO.PLR', 'ZERO.PLR']);
      assert.deepEqual(Buffer.from(await storedFile(b, 'ONE.PLR')), tavinBytes);
      await context.close();
    });
  }

  // With the clock standing still every file has the same time stamp, so
  // only the files' bytes tell which changed.
  test('keeps a file the other tab saved just before it was closed, through its own save and a reload, and refuses an upload before it starts', async () => {
    const context = await newGameContext(shared.browser);
    const a = await openGame(context, shared.site.url);
    const b = await waitingTab(context, shared.site.url);
    await upload(b, 'EARLY.PLR', tavinBytes);
    await statusSays(b, /EARLY\.PLR was not stored: QUARTOK has not started in this tab yet/);
    await saveNew(a, 'ALPHA');
    await a.close();
    await waitForScreenToShow(b, 'MAIN MENU');
    await loadAndShow(b, 'ALPHA', 'ALPHA');
    await saveNew(b, 'BETA');
    await b.reload();
    await waitForScreenToShow(b, 'MAIN MENU');
    await b.locator('#files').getByText('BETA.PLR').waitFor();
    assert.deepEqual(await barLists(b), ['ALPHA.PLR', 'BETA.PLR']);
    assert.deepEqual(await storedNames(b), ['ALPHA.PLR', 'BETA.PLR']);
    await loadAndShow(b, 'ALPHA', 'ALPHA');
    await context.close();
  });
});

describe('two tabs at once, in a browser without the lock', () => {
  test('each save and upload writes its own file and deletes none of the other tab\'s', async () => {
    const context = await newGameContext(shared.browser, { fixedClock: false });
    await context.addInitScript(() => { delete Navigator.prototype.locks; });
    const a = await openGame(context, shared.site.url);
    const b = await openGame(context, shared.site.url);
    await saveNew(a, 'ALPHA');
    await saveNew(b, 'BETA');
    await uploadTavinAs(a, 'ONE.PLR');
    await uploadTavinAs(b, 'TWO.PLR');
    await saveNew(a, 'GAMMA');
    assert.deepEqual(await storedNames(b), ['ALPHA.PLR', 'BETA.PLR', 'GAMMA.PLR', 'ONE.PLR', 'TWO.PLR']);
    await context.close();
  });
});
