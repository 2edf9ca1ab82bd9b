// Nothing lost to the browser: a save its storage refuses (the quota used
// up, the storage closed or unavailable, the write failing) ends with the
// report a disk's refusal gets, keeps the file stored before and lists only
// what the storage holds; a character with unsaved changes is kept when the
// page is hidden and comes back with 7, 2 and its name after a reload or a
// browser closed and opened again; a desk asks before leaving it.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  launchPersistent, openGame, screenRows, siteAndBrowser, step, temporaryFolder, type, waitForKeyWait,
  waitForScreenToShow,
} from './harness.mjs';
import {
  loadCharacter, newGameContext, saveCharacter, statusSays, storedFile, storedNames, tavinBytes, upload,
  uploadAndLoadTavin,
} from './game-helpers.mjs';

const shared = siteAndBrowser();

async function barLists(page) {
  return (await page.locator('#files button').allTextContents()).filter((name) => name.endsWith('.PLR')).sort();
}

// The race of the character changed to HUMAN (TAVIN is a HALF-ELF).
async function makeHuman(page) {
  await step(page, '2', 'RACE, CLASS MENU');
  await step(page, '1', 'RACES');
  await step(page, '1', 'RACE, CLASS MENU');
  await step(page, '3', 'MAIN MENU');
}

// Names the character from the sheet's question (the first time).
async function nameCharacter(page, name) {
  await step(page, '5', 'INPUT NAME OF CHARACTER');
  await step(page, `${name}\r`, 'THIS IS YOUR CHARARTER');
  await step(page, '\r', 'MAIN MENU');
}

async function sheetOf(page) {
  await step(page, '5', 'THIS IS YOUR CHARARTER');
  const rows = (await screenRows(page)).join('\n');
  await step(page, '\r', 'MAIN MENU');
  return rows;
}

// A new character named `name`, saved with 7, 1, whose save ends the run
// with `message`; the run then ends at a key.
async function saveEndsWith(page, message) {
  await step(page, '7', '1) SAVE CHARACTER');
  await type(page, '1');
  await waitForScreenToShow(page, `${message} in module QUARTOK  at address 7000:0060`);
  await waitForKeyWait(page);
  await page.keyboard.press('x');
  await page.waitForFunction(() => document.body.dataset.run === 'ended');
}

// Cuts the origin's quota to `quotaSize` bytes while the page is open
// (the override ends with its DevTools session).
async function cutQuota(page, quotaSize) {
  const session = await page.context().newCDPSession(page);
  await session.send('Storage.overrideQuotaForOrigin', { origin: new URL(shared.site.url).origin, quotaSize });
}

// Makes the page's storage refuse its next writes as `fault` says.
function breakStorage(page, fault) {
  return page.evaluate((kind) => {
    if (kind === 'closed') {
      // The connection closed under the page, as when the browser closes it.
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function closing(...args) {
        if (args[1] === 'readwrite') this.close();
        return transaction.apply(this, args);
      };
    } else if (kind === 'aborted') {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function aborted(...args) {
        const request = put.apply(this, args);
        this.transaction.abort();
        return request;
      };
    }
  }, fault);
}

describe('a save the browser refuses', () => {
  test('under a cut quota ends with "Disk full", keeps the old file and lists only what is stored', async () => {
    // Chromium takes a cut quota only before the origin's first write of a
    // browser's run: TAVIN.PLR is stored by one run of the browser, and the
    // next one cuts the quota before it starts the page.
    const profile = temporaryFolder('quartok-profile-');
    try {
      let context = await launchPersistent(profile.folder);
      let page = await openGame(context, shared.site.url);
      await upload(page, 'TAVIN.PLR', tavinBytes);
      await statusSays(page, /Stored/);
      await context.close();

      context = await launchPersistent(profile.folder);
      page = await context.newPage();
      await cutQuota(page, 1);
      await page.goto(shared.site.url);
      await waitForScreenToShow(page, '8) QUIT');
      await loadCharacter(page, 'TAVIN');
      await makeHuman(page);
      await saveEndsWith(page, 'Disk full');
      assert.deepEqual(Buffer.from(await storedFile(page, 'TAVIN.PLR')), tavinBytes);
      assert.deepEqual(await storedNames(page), ['TAVIN.PLR']);
      assert.deepEqual(await barLists(page), ['TAVIN.PLR']);

      // A new file: nothing stored, nothing listed.
      await step(page, 'x', 'MAIN MENU');
      await nameCharacter(page, 'HERO');
      await saveEndsWith(page, 'Disk full');
      assert.deepEqual(await storedNames(page), ['TAVIN.PLR']);
      assert.deepEqual(await barLists(page), ['TAVIN.PLR']);

      // The file stored before loads after a reload.
      await page.reload();
      await page.locator('#files').getByText('TAVIN.PLR').waitFor();
      await loadCharacter(page, 'TAVIN');
      assert.match(await sheetOf(page), /RACE HALF-ELF/);
      await context.close();
    } finally {
      profile.remove();
    }
  });

  test('with the storage closed or the write failing ends with the nearest report and keeps the old file', async () => {
    for (const [fault, message] of [['closed', 'Disk not ready'], ['aborted', 'Device fault']]) {
      const context = await newGameContext(shared.browser, { fixedClock: false });
      const page = await openGame(context, shared.site.url);
      await uploadAndLoadTavin(page);
      await makeHuman(page);
      await breakStorage(page, fault);
      await saveEndsWith(page, message);
      assert.deepEqual(Buffer.from(await storedFile(page, 'TAVIN.PLR')), tavinBytes, fault);
      assert.deepEqual(await storedNames(page), ['TAVIN.PLR'], fault);
      assert.deepEqual(await barLists(page), ['TAVIN.PLR'], fault);
      await context.close();
    }
  });

  test('with no storage at all ends a save and a load with "Device unavailable" and lists nothing', async () => {
    const context = await newGameContext(shared.browser);
    await context.addInitScript(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage is blocked here', 'SecurityError'); };
    });
    const page = await openGame(context, shared.site.url);
    await statusSays(page, /storage could not be read/);
    await nameCharacter(page, 'HERO');
    await saveEndsWith(page, 'Device unavailable');
    assert.deepEqual(await barLists(page), []);
    // A load cannot know whether the file exists: not "File not found".
    await step(page, 'x', 'MAIN MENU');
    await step(page, '7', '1) SAVE CHARACTER');
    await step(page, '2', 'INPUT NAME OF PREVIOUS CHARACTER');
    await step(page, 'TAVIN\r', 'Device unavailable in module QUARTOK  at address 7000:0040');
    await context.close();
  });
});

describe('the storage kept', () => {
  test('is asked of the browser at the first save, once', async () => {
    const context = await newGameContext(shared.browser);
    await context.addInitScript(() => {
      window.persistAsked = 0;
      navigator.storage.persist = async () => {
        window.persistAsked += 1;
        return true;
      };
    });
    const page = await openGame(context, shared.site.url);
    await nameCharacter(page, 'HERO');
    assert.equal(await page.evaluate(() => window.persistAsked), 0);
    await saveCharacter(page);
    assert.equal(await page.evaluate(() => window.persistAsked), 1);
    await saveCharacter(page);
    assert.equal(await page.evaluate(() => window.persistAsked), 1);
    await context.close();
  });
});

// Hides the page as a phone does when it switches to another app.
function hidePage(page, how = 'visibilitychange') {
  return page.evaluate((event) => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    if (event === 'pagehide') window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
    else document.dispatchEvent(new Event('visibilitychange'));
    delete document.visibilityState;
  }, how);
}

// The text of the stored file `name` once it holds `waited`.
async function storedText(page, name, waited = '') {
  await page.waitForFunction(async ([fileName, text]) => {
    const request = indexedDB.open('/quartok');
    const db = await new Promise((resolve) => { request.onsuccess = () => resolve(request.result); });
    const record = await new Promise((resolve) => {
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(`/quartok/${fileName}`);
      get.onsuccess = () => resolve(get.result);
    });
    db.close();
    return Boolean(record) && new TextDecoder('latin1').decode(record.contents).includes(text);
  }, [name, waited], { polling: 100 });
  return Buffer.from(await storedFile(page, name)).toString('latin1');
}

// The bar's words after a reload, and the character loaded with them.
async function keptCharacterLoads(page, name, shows) {
  const said = await statusSays(page, /was kept/);
  assert.equal(said, `The unsaved character of an earlier visit was kept in ${name}.PLR: load it with 7, 2, ${name}.`);
  await loadCharacter(page, name);
  assert.match(await sheetOf(page), shows);
}

describe('the unsaved character when the page is hidden', () => {
  test('is kept in UNSAVED.PLR, updated at each hide, and loads after a reload with 7, 2, UNSAVED', async () => {
    const context = await newGameContext(shared.browser, { fixedClock: false });
    const page = await openGame(context, shared.site.url);
    await nameCharacter(page, 'HERO');
    await hidePage(page);
    assert.match(await storedText(page, 'UNSAVED.PLR'), /^HERO\r\n/);
    await makeHuman(page);
    await hidePage(page, 'pagehide');
    await storedText(page, 'UNSAVED.PLR', 'HUMAN');
    await page.locator('#files').getByText('UNSAVED.PLR').waitFor();
    await page.reload();
    await keptCharacterLoads(page, 'UNSAVED', /HERO[\s\S]*RACE HUMAN/);
    assert.deepEqual(await storedNames(page), ['UNSAVED.PLR']);
    await context.close();
  });

  test('never goes over a file the player saved, and is not told of once the player saved it', async () => {
    const context = await newGameContext(shared.browser, { fixedClock: false });
    const page = await openGame(context, shared.site.url);
    await upload(page, 'UNSAVED.PLR', tavinBytes);
    await statusSays(page, /Stored/);
    await nameCharacter(page, 'HERO');
    await hidePage(page);
    assert.match(await storedText(page, 'UNSAVED1.PLR'), /^HERO\r\n/);
    assert.deepEqual(Buffer.from(await storedFile(page, 'UNSAVED.PLR')), tavinBytes);

    await page.reload();
    await keptCharacterLoads(page, 'UNSAVED1', /HERO/);
    await saveCharacter(page);
    await page.reload();
    await page.locator('#files').getByText('HERO.PLR').waitFor();
    assert.doesNotMatch(await page.locator('#status').innerText(), /was kept/);
    await context.close();
  });

  test('comes back after the browser is closed and opened again with the same storage', async () => {
    const profile = temporaryFolder('quartok-profile-');
    try {
      let context = await launchPersistent(profile.folder);
      let page = await openGame(context, shared.site.url);
      await nameCharacter(page, 'WANDERER');
      await hidePage(page);
      await storedText(page, 'UNSAVED.PLR');
      await context.close();

      context = await launchPersistent(profile.folder);
      page = await openGame(context, shared.site.url);
      await keptCharacterLoads(page, 'UNSAVED', /WANDERER/);
      await context.close();
    } finally {
      profile.remove();
    }
  });

  test('is kept through the browser\'s own events when the page is really reloaded or closed', async () => {
    const profile = temporaryFolder('quartok-profile-');
    try {
      let context = await launchPersistent(profile.folder);
      let page = await openGame(context, shared.site.url);
      await nameCharacter(page, 'RELOADED');
      await page.reload();
      await keptCharacterLoads(page, 'UNSAVED', /RELOADED/);
      await makeHuman(page);
      await page.close();
      await context.close();

      context = await launchPersistent(profile.folder);
      page = await openGame(context, shared.site.url);
      await keptCharacterLoads(page, 'UNSAVED', /RELOADED[\s\S]*RACE HUMAN/);
      await context.close();
    } finally {
      profile.remove();
    }
  });

  test('a desk asks before leaving a character with unsaved changes, and only then', async () => {
    const context = await newGameContext(shared.browser);
    const dialogs = [];
    const countDialogs = (page) => page.on('dialog', (dialog) => {
      dialogs.push(dialog.type());
      dialog.dismiss();
    });
    const page = await openGame(context, shared.site.url);
    countDialogs(page);
    await type(page, '9');  // a key, which lets a page ask
    const closed = page.waitForEvent('close');
    await page.close({ runBeforeUnload: true });
    await closed;
    assert.deepEqual(dialogs, []);

    const second = await openGame(context, shared.site.url);
    countDialogs(second);
    await nameCharacter(second, 'HERO');
    const asked = second.waitForEvent('dialog');
    await second.close({ runBeforeUnload: true });
    await asked;
    assert.deepEqual(dialogs, ['beforeunload']);
    // Staying: the game goes on.
    await step(second, '7', '1) SAVE CHARACTER');
    await context.close();
  });
});
