// Writes the page's script as one file: page.js with the modules it
// imports before it, their import lines dropped and `export` taken off, so
// the browser makes one request instead of six. The modules share one
// scope then, so two of them declaring the same top-level name is an error.
// Usage: node bundle-page.mjs ENTRY OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

const [entry, output] = process.argv.slice(2);
const importLine = /^import\s*\{[^}]*\}\s*from\s*'(\.\/[^']+)';\n/gm;
const topLevelName = /^(?:export\s+)?(?:async\s+)?(?:const|let|var|function\*?|class)\s+([A-Za-z_$][\w$]*)/gm;

const parts = [];
const declaredIn = new Map();
const done = new Set();

function add(file) {
  if (done.has(file)) return;
  done.add(file);
  const source = readFileSync(file, 'utf8');
  for (const [, path] of source.matchAll(importLine)) add(join(dirname(file), path));
  for (const [, name] of source.matchAll(topLevelName)) {
    if (declaredIn.has(name)) throw new Error(`${name} is declared in both ${declaredIn.get(name)} and ${file}`);
    declaredIn.set(name, file);
  }
  if (/^\s*(import|export)\b(?!\s+(const|let|function|async|class)\b)/m.test(source.replace(importLine, ''))) {
    throw new Error(`${file} has an import or export form the bundle does not take`);
  }
  parts.push(source.replace(importLine, '').replace(/^export\s+/gm, ''));
}

add(entry);
writeFileSync(output, parts.join('\n'));
