// The pictures of the README, made from the page as it draws them: the
// main menu and a character sheet, at the screen's own size (640 x 400).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { openGame, siteAndBrowser, step } from './harness.mjs';
import { newGameContext, uploadAndLoadTavin } from './game-helpers.mjs';

const pictures = new URL('../pictures/', import.meta.url);

const shared = siteAndBrowser();

async function picture(page, name) {
  const png = await page.locator('#screen').screenshot();
  assert.equal(png.readUInt32BE(16), 640);
  assert.equal(png.readUInt32BE(20), 400);
  writeFileSync(new URL(name, pictures), png);
}

test('the README pictures show the main menu and a character sheet', async () => {
  const context = await newGameContext(shared.browser, { viewport: { width: 1280, height: 900 }, deviceScaleFactor: 1 });
  const page = await openGame(context, shared.site.url);
  await picture(page, 'main-menu.png');
  await uploadAndLoadTavin(page);
  await step(page, '5', 'PRESS RETURN TO CONTINUE');
  await picture(page, 'character-sheet.png');
  await context.close();
});
