// Character files in the page: saved in the browser's storage, loaded
// after a reload, downloaded and uploaded through the files bar, and the
// same bytes as the terminal program's files in both directions.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  openGame, pressCharacterKey, screenRows, siteAndBrowser, step, terminalBinary, type, waitForKeyWait,
  waitForScreenToShow,
} from './harness.mjs';
import {
  loadCharacter, newGameContext, saveCharacter, statusSays, storedFile, storedNames, tavinBytes, upload,
} from './game-helpers.mjs';

const shared = siteAndBrowser();

async function downloadFromBar(page, name) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name, exact: true }).click(),
  ]);
  assert.equal(download.suggestedFilename(), name);
  return readFileSync(await download.path());
}

async function sheetText(page) {
  await step(page, '5', 'THIS IS YOUR CHARARTER');
  const rows = (await screenRows(page)).join('\n');
  await step(page, '\r', 'MAIN MENU');
  return rows;
}

// Runs the terminal program in `folder` with its keys (one byte a
// character) on standard input and no terminal (a session of its own), as
// a scripted run.
function runTerminalProgram(folder, keys) {
  const input = Buffer.from(keys, 'latin1');
  const run = spawnSync('setsid', ['--wait', terminalBinary], { cwd: folder, input, timeout: 20000 });
  assert.equal(run.status, 0, `the terminal program ended with ${run.status}: ${run.stderr}`);
}

describe('saving and loading', () => {
  test('a saved character is loaded again after a reload of the page', async () => {
    const context = await newGameContext(shared.browser);
    let page = await openGame(context, shared.site.url);
    await step(page, '1', 'RANDOM GENERATE ATRIBUTES');
    await step(page, '2', 'STRENGTH: ');
    await step(page, 'A', 'MAIN MENU');
    await step(page, '5', 'INPUT NAME OF CHARACTER');
    await step(page, 'Sir Lancelot\r', 'THIS IS YOUR CHARARTER');
    await step(page, '\r', 'MAIN MENU');
    await saveCharacter(page);
    assert.notEqual(await storedFile(page, 'SIR LANC.PLR'), null);
    await page.close();

    page = await openGame(context, shared.site.url);
    await page.locator('#files').getByText('SIR LANC.PLR').waitFor();
    await loadCharacter(page, 'SIR LANC');
    const sheet = await sheetText(page);
    assert.match(sheet, /Sir Lancelot/);
    assert.match(sheet, /STRENGTH 15\b/);
    assert.match(sheet, /CHARISMA 18\b/);
    await context.close();
  });

  test('an uploaded file is loaded, saved and downloaded with its bytes unchanged', async () => {
    const context = await newGameContext(shared.browser, { fixedClock: false });
    const page = await openGame(context, shared.site.url);
    await upload(page, 'tavin.plr', tavinBytes);
    assert.match(await statusSays(page, /Stored/), /Stored tavin\.plr as TAVIN\.PLR/);
    await loadCharacter(page, 'TAVIN');
    const sheet = await sheetText(page);
    for (const text of ['TAVIN', 'HALF-ELF', 'RANGER', 'LONGSWORD', 'CHAIN MAIL', 'STRENGTH 18 / 76']) {
      assert.ok(sheet.includes(text), `the sheet shows ${text}:\n${sheet}`);
    }
    await saveCharacter(page);
    assert.deepEqual(Buffer.from(await storedFile(page, 'TAVIN.PLR')), tavinBytes);
    assert.deepEqual(await downloadFromBar(page, 'TAVIN.PLR'), tavinBytes);
    await context.close();
  });

  test('a name pasted into the load question is typed, its line break as Enter', async () => {
    const context = await newGameContext(shared.browser, { fixedClock: false });
    const page = await openGame(context, shared.site.url);
    await upload(page, 'TAVIN.PLR', tavinBytes);
    await statusSays(page, /Stored/);
    await step(page, '7', '1) SAVE CHARACTER');
    await step(page, '2', 'INPUT NAME OF PREVIOUS CHARACTER');
    await page.evaluate(() => {
      const clipboard = new DataTransfer();
      clipboard.setData('text/plain', 'TAVIN\r\n');
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: clipboard, bubbles: true }));
    });
    await waitForScreenToShow(page, 'MAIN MENU');
    assert.match(await sheetText(page), /HALF-ELF/);
    await context.close();
  });

  test('a load of a missing file ends the run with its report, and the next key starts a new run', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    await step(page, '7', '1) SAVE CHARACTER');
    await step(page, '2', 'INPUT NAME OF PREVIOUS CHARACTER');
    const report = await step(page, 'NOBODY\r', 'File not found in module QUARTOK  at address ');
    const rows = await screenRows(page);
    assert.equal(rows[report - 2], '');
    assert.equal(rows[report], '');
    assert.equal(rows[report + 1], 'Hit any key to return to system');
    // Keys typed before the wait begins are discarded.
    await waitForKeyWait(page);
    await page.keyboard.press('x');
    await page.waitForFunction(() => document.body.dataset.run === 'ended');
    // The last screen stays until the next key.
    assert.deepEqual((await screenRows(page)).slice(0, report), rows.slice(0, report));
    assert.match(await page.locator('#status').innerText(), /Press any key to start a new one/);
    await page.keyboard.press('x');
    await waitForScreenToShow(page, 'MAIN MENU');
    await context.close();
  });
  test('a failure with unsaved changes keeps the character in RECOVER.PLR and says so in the bar', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    // HALF-ELF, then a load of a name that has no file.
    await step(page, '2', 'RACE, CLASS MENU');
    await step(page, '15', 'RACE, CLASS MENU');
    await step(page, '3', 'MAIN MENU');
    await step(page, '7', '1) SAVE CHARACTER');
    await step(page, '2', 'INPUT NAME OF PREVIOUS CHARACTER');
    await step(page, 'NOBODY\r', 'File not found in module QUARTOK  at address ');
    await waitForKeyWait(page);
    await page.keyboard.press('x');
    await page.waitForFunction(() => document.body.dataset.run === 'ended');
    assert.equal(await page.locator('#status').innerText(),
      'The unsaved character was kept in RECOVER.PLR; load it with 7, 2, RECOVER. Press any key to start a new one.');
    const kept = Buffer.from(await storedFile(page, 'RECOVER.PLR')).toString('latin1');
    assert.equal(kept.split('\r\n')[10], 'HALF-ELF');
    // The new run loads it back.
    await page.keyboard.press('x');
    await waitForScreenToShow(page, 'MAIN MENU');
    await loadCharacter(page, 'RECOVER');
    await step(page, '5', 'INPUT NAME OF CHARACTER');
    await step(page, 'X\r', 'RACE HALF-ELF');
    await context.close();
  });
});

describe('the end of a run', () => {
  test('Ctrl+C in a line entry ends the run with *Break*, and the next key starts a new run', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    await step(page, '5', 'INPUT NAME OF CHARACTER');
    await type(page, 'TAV');
    await page.keyboard.press('Control+c');
    const row = await waitForScreenToShow(page, '? TAV*Break*');
    assert.equal((await screenRows(page))[row], 'Hit any key to return to system');
    await waitForKeyWait(page);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.body.dataset.run === 'ended');
    await page.keyboard.press('Escape');
    await waitForScreenToShow(page, 'MAIN MENU');
    await context.close();
  });
});

describe('the files bar', () => {
  test('stores an upload under the name a save would give it', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    await upload(page, 'tavin the ranger.plr', tavinBytes);
    assert.match(await statusSays(page, /Stored/), /as TAVIN TH\.PLR: load it with 7, 2, TAVIN TH\./);
    assert.deepEqual(Buffer.from(await storedFile(page, 'TAVIN TH.PLR')), tavinBytes);
    await context.close();
  });

  test('stores a copy the browser renamed on download under its own name, asking before it replaces it', async () => {
    const context = await newGameContext(shared.browser, { fixedClock: false });
    const page = await openGame(context, shared.site.url);
    await upload(page, 'TAVIN (1).PLR', tavinBytes);
    assert.match(await statusSays(page, /Stored/), /Stored TAVIN \(1\)\.PLR as TAVIN\.PLR: load it with 7, 2, TAVIN\./);
    await upload(page, 'TAVIN (2).PLR', tavinBytes);
    await page.locator('#confirm').getByText('TAVIN.PLR is already saved').waitFor();
    await page.getByRole('button', { name: 'Keep the saved file' }).click();
    await statusSays(page, /kept as it was/);
    assert.deepEqual(await storedNames(page), ['TAVIN.PLR']);
    await context.close();
  });

  test('refuses names that no save could use, with the reason', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    const cases = [
      ['J.R. SMITH.PLR', /J\.R\. SMITH\.PLR was not stored: a point/],
      ['A+B.PLR', /A\+B\.PLR was not stored: a file name may not hold "\+"/],
      ['.PLR', /\.PLR was not stored: the name is empty/],
      ['日本.PLR', /not a character of the PC character set/],
    ];
    for (const [name, reason] of cases) {
      await upload(page, name, tavinBytes);
      assert.match(await statusSays(page, /was not stored/), reason);
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
    }
    assert.match(await page.locator('#files').innerText(), /none yet/);
    await context.close();
  });

  test('replaces a stored file only when the player confirms', async () => {
    const context = await newGameContext(shared.browser, { fixedClock: false });
    const page = await openGame(context, shared.site.url);
    await upload(page, 'TAVIN.PLR', tavinBytes);
    await statusSays(page, /Stored/);
    const other = Buffer.from(tavinBytes.toString('latin1').replace('LONGSWORD', 'DAGGER'), 'latin1');

    await upload(page, 'TAVIN.PLR', other);
    await page.locator('#confirm').getByText('TAVIN.PLR is already saved').waitFor();
    await page.getByRole('button', { name: 'Keep the saved file' }).click();
    await statusSays(page, /kept as it was/);
    assert.deepEqual(Buffer.from(await storedFile(page, 'TAVIN.PLR')), tavinBytes);

    await upload(page, 'TAVIN.PLR', other);
    await page.getByRole('button', { name: 'Replace' }).click();
    await statusSays(page, /Stored TAVIN\.PLR/);
    assert.deepEqual(Buffer.from(await storedFile(page, 'TAVIN.PLR')), other);
    await context.close();
  });
});

describe('files shared with the terminal program', { skip: !terminalBinary && 'QUARTOK_BINARY is not set' }, () => {
  test('a file saved in the page loads in the terminal program, which saves the same bytes', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    await step(page, '1', 'RANDOM GENERATE ATRIBUTES');
    await step(page, '2', 'STRENGTH: ');
    await step(page, 'A', 'MAIN MENU');
    await step(page, '2', 'RACE, CLASS MENU');
    await step(page, '1', 'RACES');
    await step(page, '3', 'RACE, CLASS MENU');
    await step(page, '3', 'MAIN MENU');
    await step(page, '5', 'INPUT NAME OF CHARACTER');
    await type(page, 'G');
    await pressCharacterKey(page, 'é');
    await step(page, 'rald\r', 'THIS IS YOUR CHARARTER');
    await step(page, '\r', 'MAIN MENU');
    await saveCharacter(page);
    const saved = await downloadFromBar(page, 'GéRALD.PLR');
    await context.close();

    const folder = mkdtempSync(join(tmpdir(), 'quartok-interchange-'));
    try {
      writeFileSync(join(folder, 'GéRALD.PLR'), saved);
      // Load by the typed name (é is 82h in the PC character set), then save.
      runTerminalProgram(folder, '72G\x82RALD\r' + '71' + '8x');
      assert.deepEqual(readFileSync(join(folder, 'GéRALD.PLR')), saved);
      assert.equal(saved.subarray(0, 8).toString('latin1'), 'G\x82rald\r\n');
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('a file saved by the terminal program loads in the page, which saves the same bytes', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'quartok-interchange-'));
    let saved;
    try {
      runTerminalProgram(folder, '12A' + '5Zed\r\r' + '71' + '8x');
      saved = readFileSync(join(folder, 'ZED.PLR'));
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    const context = await newGameContext(shared.browser, { fixedClock: false });
    const page = await openGame(context, shared.site.url);
    await upload(page, 'ZED.PLR', saved);
    await statusSays(page, /Stored/);
    await loadCharacter(page, 'ZED');
    assert.match(await sheetText(page), /Zed/);
    await saveCharacter(page);
    assert.deepEqual(await downloadFromBar(page, 'ZED.PLR'), saved);
    await context.close();
  });
});
