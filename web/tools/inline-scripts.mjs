// Writes the site's page with its two scripts, emscripten's and the page's
// bundle, inside it instead of linked, so that they arrive with the page
// rather than a round trip after it. The page's bundle (a strict-mode
// function that runs at once) is a plain script, which runs as soon as the
// parser reaches it at the end of the body: a module would run only after
// the page is parsed, and the browser would lay the page out once before
// it and again after it fits the screen.
// Usage: node inline-scripts.mjs PAGE PROGRAM_SCRIPT PAGE_SCRIPT OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';

const [pagePath, programScript, pageScript, output] = process.argv.slice(2);
const links = [
  ['<script src="quartok.js" defer></script>', '<script>', programScript],
  ['<script src="page.js" type="module"></script>', '<script>', pageScript],
];
let page = readFileSync(pagePath, 'utf8');
for (const [link, opening, file] of links) {
  const script = readFileSync(file, 'utf8').trimEnd();
  if (page.split(link).length !== 2) throw new Error(`${pagePath} must link ${link} once`);
  // The HTML parser would end the script at the first "</script".
  if (/<\/script/i.test(script)) throw new Error(`${file} contains "</script"`);
  page = page.replace(link, () => `${opening}${script}</script>`);
}
writeFileSync(output, page);
