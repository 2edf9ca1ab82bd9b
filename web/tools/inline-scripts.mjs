// Writes the site's page with its two scripts, emscripten's and the page's
// bundle, inside it instead of linked, so that they arrive with the page
// rather than a round trip after it. Each runs as a plain script where it
// stands: the page's bundle (a strict-mode function that runs at once) at
// the end of the body, once the rest is parsed. Each keeps its file's name
// (data-file), under which the service worker keeps it as a file of its
// own.
// Usage: node inline-scripts.mjs PAGE PROGRAM_SCRIPT PAGE_SCRIPT OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';

const [pagePath, programScript, pageScript, output] = process.argv.slice(2);
const links = [
  ['<script src="quartok.js" defer></script>', '<script data-file="quartok.js">', programScript],
  ['<script src="page.js" defer></script>', '<script data-file="page.js">', pageScript],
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
