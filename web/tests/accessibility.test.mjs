// An accessibility scan (axe-core) of the page in each of its states: no
// serious or critical violation, on a desktop and on a phone.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { openGame, siteAndBrowser, step } from './harness.mjs';
import { newGameContext, statusSays, tavinBytes, upload } from './game-helpers.mjs';
import { deviceContext } from './touch-helpers.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const shared = siteAndBrowser();

// The serious and critical violations, as "rule: target" lines.
async function seriousViolations(page) {
  await page.addScriptTag({ path: axePath });
  const results = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  return results.violations
    .filter((violation) => violation.impact === 'serious' || violation.impact === 'critical')
    .flatMap((violation) => violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')}`));
}

async function assertClean(page, state) {
  assert.deepEqual(await seriousViolations(page), [], `violations in ${state}`);
}

const setups = {
  desktop: (browser) => newGameContext(browser),
  phone: (browser) => deviceContext(browser, 'phone'),
};

describe('the accessibility scan', () => {
  for (const [name, newContext] of Object.entries(setups)) {
    test(`finds nothing serious on a ${name}: menu, line entry, report, replace question, waiting tab`, async () => {
      const context = await newContext(shared.browser);
      const page = await openGame(context, shared.site.url);
      await assertClean(page, 'the main menu');
      // A key of the page lit as it is pressed (for a moment, held here).
      if (await page.locator('#touch-keys button').count() > 0) {
        await page.locator('#touch-keys button').first().evaluate((key) => key.classList.add('pressed'));
        await assertClean(page, 'a lit key');
        await page.locator('#touch-keys button').first().evaluate((key) => key.classList.remove('pressed'));
      }
      await step(page, '5', 'INPUT NAME OF CHARACTER');
      await assertClean(page, 'a line entry');
      await step(page, 'Hero\r', 'THIS IS YOUR CHARARTER');
      await assertClean(page, 'the report');
      await step(page, '\r', 'MAIN MENU');
      await upload(page, 'TAVIN.PLR', tavinBytes);
      await statusSays(page, /Stored/);
      await upload(page, 'TAVIN.PLR', tavinBytes);
      await page.locator('#confirm').waitFor();
      await assertClean(page, 'the replace question');
      await page.getByRole('button', { name: 'Keep the saved file' }).click();

      const waiting = await context.newPage();
      await waiting.goto(shared.site.url);
      await waiting.waitForFunction(() => document.body.dataset.run === 'waiting');
      await assertClean(waiting, 'a tab that waits for the other');
      // Nor does it offer keys for a screen it does not show.
      assert.equal(await waiting.locator('#touch-keys').isVisible(), false);
      await context.close();
    });
  }
});
