// The page on a phone and a tablet: the screen as large as the window
// allows, and a whole character built, saved, loaded, printed and
// downloaded by taps and the device keyboard's text input alone.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { openGame, screenRows, siteAndBrowser, waitForScreenToShow } from './harness.mjs';
import { storedFile } from './game-helpers.mjs';
import {
  deviceContext, forbidKeyEvents, player, settled, tapCell, waitForScreen,
} from './touch-helpers.mjs';

const shared = siteAndBrowser();
const pictures = new URL('../pictures/', import.meta.url);

// The place of the screen as shown (the view of its used part), the
// window, and whether the page could scroll.
function layout(page) {
  return page.evaluate(() => {
    const box = document.getElementById('view').getBoundingClientRect();
    const root = document.documentElement;
    return {
      left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height,
      windowWidth: root.clientWidth, windowHeight: window.innerHeight,
      scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
      scale: Number(document.getElementById('screen').dataset.scale),
    };
  });
}

describe('the screen on a phone and a tablet', () => {
  const windows = [
    ['phone', false], ['phone', true], ['tablet', false], ['tablet', true],
  ];
  for (const [device, landscape] of windows) {
    test(`fills nine tenths of the ${device}'s window ${landscape ? 'held sideways' : 'upright'}, nothing cut off`, async () => {
      const context = await deviceContext(shared.browser, device, { landscape });
      const page = await openGame(context, shared.site.url);
      // The keys of the page are shown from the start: the pointer is coarse.
      assert.equal(await page.locator('#touch-keys').isVisible(), true);
      const place = await layout(page);
      assert.ok(place.left >= 0 && place.top >= 0, JSON.stringify(place));
      assert.ok(place.right <= place.windowWidth && place.bottom <= place.windowHeight, JSON.stringify(place));
      assert.ok(place.scrollWidth <= place.windowWidth && place.scrollHeight <= place.windowHeight, JSON.stringify(place));
      // The window's side that limits the screen: its width when the
      // window is narrower than the screen shown, else its height.
      const widthLimits = place.windowWidth / place.windowHeight < place.width / place.height;
      const share = widthLimits ? place.width / place.windowWidth : place.height / place.windowHeight;
      console.log(`# ${device} ${landscape ? 'landscape' : 'portrait'}: screen ${place.width.toFixed(0)} x `
        + `${place.height.toFixed(0)} CSS px, ${(100 * (place.width / place.windowWidth)).toFixed(1)} % of the width, `
        + `${(100 * share).toFixed(1)} % of the ${widthLimits ? 'width' : 'height'} that limits it, `
        + `scale ${place.scale} device px per pixel`);
      assert.ok(share >= 0.9, `${(100 * share).toFixed(1)} % of the window`);
      // Every key of the page can be hit with a finger.
      for (const height of await page.locator('#touch-keys button').evaluateAll((keys) => keys.map((key) => key.getBoundingClientRect().height))) {
        assert.ok(height >= 44, `a key ${height} CSS px high`);
      }
      await context.close();
    });
  }
});

// A picture for the README: the upper part of the phone's window (the
// screen and its keys), in the phone's own pixels.
async function phonePicture(page, name) {
  await page.waitForFunction(() => document.getElementById('touch-mark').hidden);
  const height = await page.evaluate(() => Math.min(window.visualViewport.height,
    document.getElementById('touch-keys').getBoundingClientRect().bottom + 4));
  await page.screenshot({ path: new URL(name, pictures).pathname, clip: { x: 0, y: 0, width: 390, height } });
}

// The typical run, step by step: what the player taps or types on the
// device, the keys a desktop player types for the same step, and what the
// screen shows then.
const typicalRun = [
  { line: '1)', keys: '1', shows: 'RANDOM GENERATE ATRIBUTES' },
  { line: '2)', keys: '2', shows: 'STRENGTH: ' },
  { accept: true, keys: 'A', shows: 'MAIN MENU' },
  { line: '2)', keys: '2', shows: 'RACE, CLASS MENU' },
  { line: '1)', keys: '1', shows: 'RACES' },
  { line: '5)', keys: '5', shows: 'RACE, CLASS MENU' },
  { line: '2)', keys: '2', shows: 'CLASSES' },
  { line: '3)', keys: '3', shows: 'RACE, CLASS MENU' },
  { line: '3)', keys: '3', shows: 'MAIN MENU' },
  { line: '3)', keys: '3', shows: 'INPUT LEVEL', entry: 'numeric' },
  { text: '3', keys: '3', shows: '? 3' },
  { key: 'Enter', keys: '\r', shows: 'MAIN MENU' },
  { line: '4)', keys: '4', shows: '1) WEAPONS' },
  { line: '1)', keys: '1', shows: 'LONGSWORD' },
  { line: '6)', keys: '6', shows: '1) WEAPONS' },
  { line: '2)', keys: '2', shows: 'CHAIN MAIL' },
  { line: '2)', keys: '2', shows: '1) WEAPONS' },
  { line: '3)', keys: '3', shows: 'MAIN MENU' },
  { line: '5)', keys: '5', shows: 'INPUT NAME OF CHARACTER', entry: 'text' },
  { text: 'Hero', keys: 'Hero', shows: '? Hero' },
  { key: 'Enter', keys: '\r', shows: 'THIS IS YOUR CHARARTER' },
  { screen: true, keys: '\r', shows: 'MAIN MENU' },
  { line: '7)', keys: '7', shows: '1) SAVE CHARACTER' },
  { line: '1)', keys: '1', shows: 'MAIN MENU', saved: 'HERO.PLR' },
  { reload: true, keys: '', shows: 'MAIN MENU' },
  { line: '7)', keys: '7', shows: '1) SAVE CHARACTER' },
  { line: '2)', keys: '2', shows: 'INPUT NAME OF PREVIOUS CHARACTER', entry: 'text' },
  { text: 'HERO', keys: 'HERO', shows: '? HERO' },
  { key: 'Enter', keys: '\r', shows: 'MAIN MENU' },
  { line: '5)', keys: '5', shows: 'HALF-ELF' },
  { screen: true, keys: '\r', shows: 'MAIN MENU' },
  { line: '6)', keys: '6', shows: 'TO RETURN TO MAIN MENU, PRESS RETURN', printed: true },
  { screen: true, keys: '\r', shows: 'MAIN MENU' },
  // On a desktop: Ctrl+Down to the files bar, whose first control is the file, and Enter.
  { download: 'HERO.PLR', keys: '', keyCount: 2 },
  { line: '8)', keys: '8', shows: 'PROGRAM TERMINATED' },
  { screen: true, keys: 'x', ended: true },
  { screen: true, keys: 'x', shows: 'MAIN MENU' },
  { line: '5)', keys: '5', shows: 'INPUT NAME OF CHARACTER' },
];

const desktopKeys = typicalRun.reduce((count, step) => count + (step.keyCount ?? step.keys.length), 0);

async function playTypicalRun(page, device) {
  const hand = player(page);
  for (const step of typicalRun) {
    if (step.line) await hand.tapLine(step.line, step.shows);
    if (step.accept) {
      await tapCell(page, await waitForScreenToShow(page, "ENTER 'A'"), 8);
      hand.counts.taps += 1;
    }
    if (step.text) await hand.typeOnDevice(step.text);
    if (step.key) await hand.tapKey(step.key);
    if (step.screen) await hand.tapScreen(step.shows);
    if (step.reload) {
      await page.reload();
      await forbidKeyEvents(page);
    }
    if (step.download) {
      const [download] = await Promise.all([
        page.waitForEvent('download'),
        page.locator('#files').getByRole('button', { name: step.download, exact: true }).tap(),
      ]);
      hand.counts.taps += 1;
      assert.equal(download.suggestedFilename(), step.download);
    }
    if (step.ended) await page.waitForFunction(() => document.body.dataset.run === 'ended');
    if (step.shows) await waitForScreen(page, step.shows);
    if (step.entry) {
      // The program said which entry waits: the field has the focus (the
      // device's keyboard opens) with the keyboard of the entry's kind.
      await page.waitForFunction((mode) => document.activeElement === document.getElementById('entry')
        && document.getElementById('entry').inputMode === mode, step.entry);
      if (device === 'phone' && step.entry === 'text' && step.shows === 'INPUT NAME OF CHARACTER') {
        // The device's keyboard open: it takes 336 of the 844 pixels.
        await page.setViewportSize({ width: 390, height: 508 });
        await phonePicture(page, 'phone-line-entry.png');
        await page.setViewportSize({ width: 390, height: 844 });
      }
    }
    if (step.saved) {
      assert.ok(await storedFile(page, step.saved), `${step.saved} is saved:\n${(await screenRows(page)).join('\n')}`);
    }
    if (step.printed) await page.waitForFunction(() => window.printDialogs === 1);
  }
  return hand.counts.taps;
}

describe('a typical run by touch alone', () => {
  for (const device of ['phone', 'tablet']) {
    test(`on a ${device}: built, saved, reloaded, loaded, shown, printed, downloaded, quit and started anew`, async () => {
      const context = await deviceContext(shared.browser, device);
      await context.addInitScript(() => {
        window.printDialogs = 0;
        window.print = () => { window.printDialogs += 1; };
      });
      const page = await openGame(context, shared.site.url);
      await forbidKeyEvents(page);
      if (device === 'phone') await phonePicture(page, 'phone-menu.png');
      const taps = await playTypicalRun(page, device);
      assert.equal(await page.evaluate(() => window.keyEvents), 0);
      console.log(`# the typical run on a ${device}: ${taps} taps; on a desktop ${desktopKeys} keys`);
      assert.ok(taps <= desktopKeys, `${taps} taps against ${desktopKeys} keys`);
      await context.close();
    });
  }
});

describe('the line entry on a touch device', () => {
  test('the field keeps the screen\'s text: a corrected word is rubbed out and typed again', async () => {
    const context = await deviceContext(shared.browser, 'phone');
    const page = await openGame(context, shared.site.url);
    const hand = player(page);
    await hand.tapLine('5)', 'INPUT NAME OF CHARACTER');
    await hand.typeOnDevice('Heor');
    await waitForScreenToShow(page, '? Heor');
    // The device's keyboard replaces the word, as autocorrection does.
    await page.locator('#entry').evaluate((field) => {
      field.value = 'Hero';
      field.dispatchEvent(new InputEvent('input', { inputType: 'insertReplacementText' }));
    });
    await waitForScreenToShow(page, '? Hero');
    assert.equal(await page.locator('#entry').inputValue(), 'Hero');
    // A character the screen cannot show is left out of the field too.
    await page.keyboard.insertText('\u20ac');
    await page.keyboard.insertText('s');
    await waitForScreenToShow(page, '? Heros');
    assert.equal(await page.locator('#entry').inputValue(), 'Heros');
    await hand.tapKey('Backspace');
    await waitForScreenToShow(page, '? Hero');
    await hand.tapKey('Enter', 'THIS IS YOUR CHARARTER');
    // The sheet's "PRESS RETURN" is the next entry, with an empty field.
    assert.equal(await page.locator('#entry').inputValue(), '');
    await context.close();
  });

  test('the field follows the page\'s keys: Escape leaves it empty, A adds to it, Backspace rubs out', async () => {
    const context = await deviceContext(shared.browser, 'phone');
    const page = await openGame(context, shared.site.url);
    const hand = player(page);
    await hand.tapLine('5)', 'INPUT NAME OF CHARACTER');
    await hand.typeOnDevice('12');
    await waitForScreenToShow(page, '? 12');
    await hand.tapKey('Escape');
    await page.waitForFunction(() => [...document.querySelectorAll('#screen-text > div')].some((row) => row.textContent === '?'));
    assert.equal(await page.locator('#entry').inputValue(), '');
    await hand.tapKey('A');
    await waitForScreenToShow(page, '? A');
    assert.equal(await page.locator('#entry').inputValue(), 'A');
    await hand.typeOnDevice('5');
    await waitForScreenToShow(page, '? A5');
    await hand.tapKey('Backspace');
    await page.waitForFunction(() => [...document.querySelectorAll('#screen-text > div')].some((row) => row.textContent === '? A'));
    assert.equal(await page.locator('#entry').inputValue(), 'A');
    await hand.typeOnDevice('l');
    await hand.tapKey('Enter', 'THIS IS YOUR CHARARTER');
    assert.match((await screenRows(page)).join('\n'), /Al/);
    await context.close();
  });

  test('with the device keyboard open, the row being typed stays above it', async () => {
    const context = await deviceContext(shared.browser, 'phone', { landscape: true });
    const page = await openGame(context, shared.site.url);
    const hand = player(page);
    await hand.tapLine('3)', 'INPUT LEVEL');
    // Refused entries ask again lower down, and the field follows them.
    for (let i = 0; i < 4; i++) {
      await hand.typeOnDevice('x');
      await hand.tapKey('Enter');
    }
    await page.waitForFunction(() => [...document.querySelectorAll('#screen-text > div')]
      .filter((row) => row.textContent === 'Redo from start').length === 4);
    const before = await layout(page);
    // The keyboard takes 200 of the 390 pixels: the visual viewport shrinks.
    await page.setViewportSize({ width: 844, height: 190 });
    await page.waitForFunction(() => {
      const row = document.getElementById('entry-form').getBoundingClientRect();
      const view = window.visualViewport;
      return row.top >= view.offsetTop && row.bottom <= view.offsetTop + view.height;
    });
    assert.equal((await layout(page)).scale, before.scale);  // the screen keeps its size
    assert.equal(await page.evaluate(() => document.activeElement.id), 'entry');
    await page.setViewportSize({ width: 844, height: 390 });
    await hand.typeOnDevice('2');
    await hand.tapKey('Enter', 'MAIN MENU');
    await context.close();
  });

  test('a tap on a menu line lights the line', async () => {
    const context = await deviceContext(shared.browser, 'tablet');
    const page = await openGame(context, shared.site.url);
    await page.evaluate(() => {
      window.marked = [];
      new MutationObserver(() => {
        const mark = document.getElementById('touch-mark');
        if (!mark.hidden) window.marked.push(mark.style.top);
      }).observe(document.getElementById('touch-mark'), { attributes: true });
    });
    await tapCell(page, 5, 10);  // "3) LEVEL, HIT POINTS"
    await waitForScreenToShow(page, 'INPUT LEVEL');
    assert.deepEqual(await page.evaluate(() => window.marked), ['16%']);
    await context.close();
  });
});

// By taps: the name Hero given on the sheet, and the character saved.
async function nameAndSaveHero(hand) {
    await hand.tapLine('5)', 'INPUT NAME OF CHARACTER');
    await hand.typeOnDevice('Hero');
    await hand.tapKey('Enter', 'THIS IS YOUR CHARARTER');
    await hand.tapScreen('MAIN MENU');
    await hand.tapLine('7)', '1) SAVE CHARACTER');
    await hand.tapLine('1)', 'MAIN MENU');
}

describe('the keys and the files bar on a touch device', () => {
  test('the row of keys hides on a hardware key and comes back on a touch', async () => {
    const context = await deviceContext(shared.browser, 'tablet');
    const page = await openGame(context, shared.site.url);
    const keys = page.locator('#touch-keys');
    assert.deepEqual(await keys.getByRole('button').evaluateAll((buttons) => buttons.map((b) => b.getAttribute('aria-label'))),
      ['Enter', 'Backspace', 'Escape', 'A', '1', '2', '3', '4', '5', '6', '7', '8']);
    await page.keyboard.press('1');
    await waitForScreen(page, 'RANDOM GENERATE ATRIBUTES');
    assert.equal(await keys.isHidden(), true);
    await tapCell(page, 20, 40);  // no menu line there: nothing typed
    assert.equal(await keys.isVisible(), true);
    // The digits follow the menu on the screen.
    assert.deepEqual(await keys.getByRole('button').evaluateAll((buttons) => buttons.slice(4).map((b) => b.textContent)),
      ['1', '2']);
    await context.close();
  });

  test('every control of the bar is 44 px high, and the page speaks of taps, not clicks or Ctrl keys', async () => {
    const context = await deviceContext(shared.browser, 'phone');
    const page = await openGame(context, shared.site.url);
    const heights = await page.locator('#bar button:visible, #bar .upload').evaluateAll((controls) => controls
      .map((control) => [control.textContent.trim(), control.getBoundingClientRect().height]));
    assert.ok(heights.some(([name]) => name.startsWith('Upload')), JSON.stringify(heights));
    for (const [name, height] of heights) assert.ok(height >= 44, `${name}: ${height} CSS px`);
    const words = await page.locator('#bar').innerText();
    assert.match(words, /tap to download/);
    assert.doesNotMatch(words, /click|Ctrl/i);
    await context.close();
  });

  test('on the tablet held sideways a save and a print fill the bar and nothing scrolls or is cut off', async () => {
    const context = await deviceContext(shared.browser, 'tablet', { landscape: true });
    await context.addInitScript(() => { window.print = () => {}; });
    const page = await openGame(context, shared.site.url);
    const hand = player(page);
    await nameAndSaveHero(hand);
    await hand.tapLine('6)', 'TO RETURN TO MAIN MENU, PRESS RETURN');
    await page.locator('#sheet-download').waitFor();
    await settled(page);
    const place = await page.evaluate(() => ({
      help: document.getElementById('help-touch').getBoundingClientRect().bottom,
      screen: document.getElementById('view').getBoundingClientRect().bottom,
      scroll: document.documentElement.scrollHeight,
      window: window.innerHeight,
    }));
    assert.ok(place.scroll <= place.window && place.help <= place.window && place.screen <= place.window, JSON.stringify(place));
    await context.close();
  });

  test('a saved file and the printed sheet go to the share sheet where the browser shares files', async () => {
    const context = await deviceContext(shared.browser, 'phone');
    await context.addInitScript(() => {
      window.shared = [];
      window.print = () => {};
      navigator.canShare = (data) => Array.isArray(data.files);
      navigator.share = async (data) => {
        for (const file of data.files) window.shared.push({ name: file.name, text: await file.text() });
      };
    });
    const page = await openGame(context, shared.site.url);
    const hand = player(page);
    await nameAndSaveHero(hand);
    await page.getByRole('button', { name: 'Share HERO.PLR', exact: true }).tap();
    await page.waitForFunction(() => window.shared.length === 1);
    const [file] = await page.evaluate(() => window.shared);
    assert.equal(file.name, 'HERO.PLR');
    assert.equal(file.text, Buffer.from(await storedFile(page, 'HERO.PLR')).toString('latin1'));
    await hand.tapLine('6)', 'TO RETURN TO MAIN MENU, PRESS RETURN');
    await page.getByRole('button', { name: 'Share the printed sheet', exact: true }).tap();
    await page.waitForFunction(() => window.shared.length === 2);
    const sheet = (await page.evaluate(() => window.shared))[1];
    assert.equal(sheet.name, 'SHEET.TXT');
    assert.match(sheet.text, /^Hero\r\n/);
    await context.close();
  });
});
