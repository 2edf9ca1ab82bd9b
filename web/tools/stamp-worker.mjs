// Writes the service worker of a built site: the list of the site's files
// and a version that is the digest of their contents. The precompressed
// copies (.gz, .br) are the server's to send, not files of their own.
// Usage: node stamp-worker.mjs TEMPLATE SITE_DIR
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [template, site] = process.argv.slice(2);
const files = readdirSync(site).filter((name) => name !== 'sw.js' && !/\.(gz|br)$/.test(name)).sort();
const digest = createHash('sha256');
for (const name of files) digest.update(name).update(readFileSync(join(site, name)));
const worker = readFileSync(template, 'utf8')
  .replace('@VERSION@', `quartok-${digest.digest('hex').slice(0, 16)}`)
  .replace('@FILES@', JSON.stringify(files));
writeFileSync(join(site, 'sw.js'), worker);
