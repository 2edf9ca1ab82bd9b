// The page by keyboard alone: out of the game to every control of the
// files bar and back, the paste keys in a line entry, the browser's zoom
// keys left to it, and what a screen reader hears.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
  openGame, screenRows, siteAndBrowser, step, type, waitForScreenToShow, waitForText,
} from './harness.mjs';
import { newGameContext, statusSays, tavinBytes, upload } from './game-helpers.mjs';

const shared = siteAndBrowser();

// What has the focus: the screen, or a control of the bar by its name.
function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (element.id === 'screen') return 'screen';
    if (!element.closest('#bar')) return `outside the bar: ${element.tagName} ${element.id}`;
    return element.getAttribute('aria-label') || element.textContent.trim() || element.closest('label')?.textContent.trim();
  });
}

// Whether the focused element draws a focus ring.
function focusShows(page) {
  return page.evaluate(() => {
    const style = getComputedStyle(document.activeElement);
    const ring = document.activeElement.closest('label') ? getComputedStyle(document.activeElement.closest('label')) : style;
    return [style, ring].some((s) => s.outlineStyle !== 'none' && parseFloat(s.outlineWidth) > 0);
  });
}

describe('keyboard alone', () => {
  test('Ctrl+Down reaches every control of the bar in order, Escape and Ctrl+Up return to the game', async () => {
    const context = await newGameContext(shared.browser, { viewport: { width: 1280, height: 900 } });
    const page = await openGame(context, shared.site.url);
    assert.match(await page.locator('#help').innerText(), /Ctrl\+Down moves from the game to these controls/);
    await upload(page, 'TAVIN.PLR', tavinBytes);
    await statusSays(page, /Stored/);
    await page.locator('#screen').focus();

    await page.keyboard.press('Control+ArrowDown');
    const reached = [await focused(page)];
    assert.equal(await focusShows(page), true);
    for (;;) {
      await page.keyboard.press('Tab');
      const now = await focused(page);
      if (now.startsWith('outside the bar')) break;
      assert.equal(await focusShows(page), true, `the focus shows on ${now}`);
      reached.push(now);
    }
    assert.deepEqual(reached, ['TAVIN.PLR', 'Upload a .PLR file']);

    // Back through the bar, then to the game.
    await page.keyboard.press('Control+ArrowDown');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'Upload a .PLR file');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(page), 'TAVIN.PLR');
    await page.keyboard.press('Escape');
    assert.equal(await focused(page), 'screen');
    await step(page, '1', 'RANDOM GENERATE ATRIBUTES');
    await page.keyboard.press('Control+ArrowDown');
    assert.equal(await focused(page), 'TAVIN.PLR');
    await page.keyboard.press('Control+ArrowUp');
    assert.equal(await focused(page), 'screen');
    // Ctrl+Down gave the game no key: the menu still waits.
    assert.ok((await screenRows(page)).includes('1) INPUT YOUR OWN ATRIBUTES'));
    await step(page, '2', 'STRENGTH: ');

    // The replace question by keyboard: its buttons come first.
    await step(page, 'A', 'MAIN MENU');
    await upload(page, 'TAVIN.PLR', tavinBytes);
    await page.locator('#confirm').waitFor();
    assert.equal(await focused(page), 'Replace');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'Keep the saved file');
    await page.keyboard.press('Enter');
    await statusSays(page, /TAVIN.PLR was kept as it was/);
    assert.equal(await focused(page), 'screen');

    // The download by keyboard.
    await page.keyboard.press('Control+ArrowDown');
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    assert.equal(download.suggestedFilename(), 'TAVIN.PLR');
    await context.close();
  });

  test('Ctrl+minus, Ctrl+plus and Ctrl+0 stay the browser\'s', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    await page.evaluate(() => {
      window.taken = [];
      window.addEventListener('keydown', (event) => {
        if (event.key !== 'Control' && event.key !== 'Shift') window.taken.push(event.defaultPrevented);
      });
    });
    for (const key of ['Control+Minus', 'Control+Equal', 'Control+Shift+Equal', 'Control+Digit0', 'Control+NumpadSubtract']) {
      await page.keyboard.press(key);
    }
    assert.deepEqual(await page.evaluate(() => window.taken), [false, false, false, false, false]);
    await context.close();
  });
});

describe('paste keys in a line entry', () => {
  // The browser's Paste (its menu) comes as a paste event alone.
  const browsersPaste = (page) => page.evaluate(() => {
    const clipboard = new DataTransfer();
    clipboard.setData('text/plain', 'Tavin');
    document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: clipboard, bubbles: true }));
  });
  const pastes = [
    ['Ctrl+V', (page) => page.keyboard.press('Control+KeyV')],
    ['Shift+Insert', (page) => page.keyboard.press('Shift+Insert')],
    ['the browser\'s Paste', browsersPaste],
  ];
  for (const [name, paste] of pastes) {
    test(`${name} types the clipboard's text, once`, async () => {
      const context = await newGameContext(shared.browser);
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      const page = await openGame(context, shared.site.url);
      await page.evaluate(() => navigator.clipboard.writeText('Tavin'));
      await step(page, '5', 'INPUT NAME OF CHARACTER');
      await paste(page);
      await waitForScreenToShow(page, '? Tavin');
      await page.waitForTimeout(300);  // time for a second paste, if one came
      assert.equal((await screenRows(page))[1], '? Tavin');
      await type(page, '\r');
      await waitForScreenToShow(page, 'THIS IS YOUR CHARARTER');
      assert.match((await screenRows(page)).join('\n'), /Tavin/);
      await context.close();
    });
  }

  test('outside a line entry Ctrl+V is the game\'s key, and nothing is pasted', async () => {
    const context = await newGameContext(shared.browser);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const page = await openGame(context, shared.site.url);
    await page.evaluate(() => navigator.clipboard.writeText('1'));
    await page.keyboard.press('Control+KeyV');
    await page.waitForTimeout(300);
    // The menu took Ctrl+V (no choice) and no pasted "1".
    await waitForText(page, 1, 'MAIN MENU');
    await step(page, '5', 'INPUT NAME OF CHARACTER');
    await context.close();
  });
});

describe('a screen reader', () => {
  test('hears a menu once, and then each typed character, not its row again', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    await page.evaluate(() => {
      window.heard = [];
      new MutationObserver(() => window.heard.push(document.getElementById('announcer').textContent))
        .observe(document.getElementById('announcer'), { childList: true, subtree: true, characterData: true });
    });
    assert.equal(await page.locator('#announcer').getAttribute('aria-live'), 'polite');
    assert.equal(await page.locator('#screen-text').getAttribute('aria-live'), null);
    await step(page, '5', 'INPUT NAME OF CHARACTER');
    await page.waitForFunction(() => window.heard.length >= 1);
    await page.waitForTimeout(300);
    const heardAfter = async (press) => {
      const count = await page.evaluate(() => window.heard.length);
      await press();
      await page.waitForFunction((n) => window.heard.length === n, count + 1);
    };
    for (const character of 'Bo b') await heardAfter(() => type(page, character));
    await heardAfter(() => page.keyboard.press('Backspace'));
    await page.waitForTimeout(300);  // nothing more comes
    assert.deepEqual(await page.evaluate(() => window.heard), ['INPUT NAME OF CHARACTER\n?', 'B', 'o', 'space', 'b', 'b deleted']);
    await context.close();
  });

  // Records what the announcer says, each text once.
  async function listen(page) {
    await page.evaluate(() => {
      window.heard = [];
      new MutationObserver(() => {
        const text = document.getElementById('announcer').textContent;
        if (text) window.heard.push(text);
      }).observe(document.getElementById('announcer'), { childList: true, subtree: true, characterData: true });
    });
  }

  const heardLast = (page) => page.waitForFunction(() => window.heard.length > 0 && window.heard.at(-1)).then((h) => h.jsonValue());

  test('hears a reroll\'s whole set of six scores, and a warning over a row as its own words', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    await listen(page);
    const labels = ['STRENGTH: ', 'INTELLIGENCE: ', 'WISDOM: ', 'DEXTERITY: ', 'CONSTITUTION: ', 'CHARISMA: '];
    await step(page, '1', 'RANDOM GENERATE ATRIBUTES');
    await step(page, '2', 'STRENGTH: ');
    for (let reroll = 0; reroll < 3; reroll++) {
      const rows = (await screenRows(page)).slice(0, 6);
      await page.waitForFunction((text) => window.heard.at(-1)?.startsWith(text), rows.join('\n'));
      const heard = await heardLast(page);
      assert.deepEqual(heard.split('\n').slice(0, 6), rows, `reroll ${reroll}`);
      rows.forEach((row, at) => assert.ok(row.startsWith(labels[at]), row));
      await page.evaluate(() => { window.heard = []; });
      await type(page, 'x');
    }
    await step(page, 'A', 'MAIN MENU');
    await step(page, '2', 'RACE, CLASS MENU');
    await step(page, '1', 'RACES');
    await step(page, '2', 'RACE, CLASS MENU');
    await step(page, '2', 'CLASSES');
    await page.waitForTimeout(300);
    await page.evaluate(() => { window.heard = []; });
    await type(page, '3');
    await waitForScreenToShow(page, '9) RETDWARFS CANOT BE RANGERS');
    await page.waitForFunction(() => window.heard.length > 0);
    assert.deepEqual(await page.evaluate(() => window.heard), ['DWARFS CANOT BE RANGERS']);
    await context.close();
  });

  test('finds each screen\'s text once in the accessibility tree', async () => {
    const context = await newGameContext(shared.browser);
    const page = await openGame(context, shared.site.url);
    const count = async (text) => (await page.locator('body').ariaSnapshot()).split(text).length - 1;
    for (const [keys, shows] of [['', '1) ABILITY SCORE'], ['5', 'INPUT NAME OF CHARACTER'], ['Hero\r', 'THIS IS YOUR CHARARTER']]) {
      if (keys) await step(page, keys, shows);
      // Once spoken, the announcer's text leaves the tree.
      await page.waitForFunction((text) => {
        const lines = [...document.querySelectorAll('#announcer > div')];
        return lines.some((line) => line.textContent.includes(text))
          && lines.every((line) => line.getAttribute('aria-hidden') === 'true');
      }, shows);
      assert.equal(await count(shows), 1, shows);
    }
    await context.close();
  });
});
