// The page contract (web/page_contract.h) as the built page keeps it: the
// page's side holds exactly the calls the compiled program makes of it, and
// the page calls exactly the exports the program has for it.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { openGame, programDir, siteAndBrowser } from './harness.mjs';

const shared = siteAndBrowser();

// The names matching `pattern` (its first group) in one of the page's two
// scripts, as the build keeps them before it writes them into the page.
function namesIn(file, pattern) {
  const text = readFileSync(join(programDir, file), 'utf8');
  return [...new Set([...text.matchAll(pattern)].map((match) => match[1]))].sort();
}

describe('the page contract', () => {
  test('the page provides exactly the calls the program makes, and calls exactly its exports', async () => {
    const context = await shared.browser.newContext();
    // Keeps the options the page gives each run (the module itself).
    await context.addInitScript(() => {
      Object.defineProperty(window, 'createQuartok', {
        configurable: true,
        set(create) {
          Object.defineProperty(window, 'createQuartok', {
            configurable: true,
            writable: true,
            value: (options) => {
              window.quartokRun = options;
              return create(options);
            },
          });
        },
      });
    });
    const page = await openGame(context, shared.site.url);
    const { provided, exported } = await page.evaluate(() => ({
      provided: Object.keys(window.quartokRun.page).sort(),
      exported: Object.keys(window.quartokRun).filter((name) => name.startsWith('_quartok')).sort(),
    }));
    const called = namesIn('quartok.js', /Module\.page\.(\w+)/g);
    assert.ok(called.includes('drawFrame'), `the program's calls of the page: ${called}`);
    assert.deepEqual(provided, called);
    assert.ok(exported.length > 0);
    assert.deepEqual(namesIn('page.js', /\b(_quartok\w+)/g), exported);
    await context.close();
  });
});
