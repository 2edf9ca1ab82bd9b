// The server `./play web` and these tests use: the precompressed copies
// with the types the page needs, caching that lets a new build be seen at
// once, and nothing from outside the site folder.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliDecompressSync } from 'node:zlib';
import { siteDir, startSite, temporaryFolder } from './harness.mjs';

// A GET of `path` exactly as written (no normalisation of "..").
function get(port, path, headers = {}) {
  return new Promise((resolve, reject) => {
    const asked = request({ host: '127.0.0.1', port, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    asked.on('error', reject);
    asked.end();
  });
}

describe('the site server', () => {
  test('sends the brotli copy with the type of the file, and the file itself to a browser without brotli', async () => {
    const site = await startSite();
    try {
      for (const [path, type] of [['/quartok.wasm', 'application/wasm'], ['/', 'text/html'], ['/sw.js', 'text/javascript']]) {
        const packed = await get(site.port, path, { 'accept-encoding': 'gzip, deflate, br' });
        assert.equal(packed.status, 200, path);
        assert.equal(packed.headers['content-encoding'], 'br', path);
        assert.match(packed.headers['content-type'], new RegExp(`^${type}`), path);
        assert.match(packed.headers.vary, /Accept-Encoding/i, path);
        const file = path === '/' ? 'index.html' : path.slice(1);
        assert.deepEqual(brotliDecompressSync(packed.body), readFileSync(join(siteDir, file)), path);
        const plain = await get(site.port, path);
        assert.equal(plain.headers['content-encoding'], undefined, path);
        assert.deepEqual(plain.body, readFileSync(join(siteDir, file)), path);
      }
    } finally {
      await site.close();
    }
  });

  test('has every file, the service worker first, checked again on each visit', async () => {
    const site = await startSite();
    try {
      const worker = await get(site.port, '/sw.js');
      assert.match(worker.headers['cache-control'], /max-age=0/);
      assert.match(worker.headers['cache-control'], /must-revalidate|no-cache/);
      assert.ok(worker.headers.etag);
      const again = await get(site.port, '/sw.js', { 'if-none-match': worker.headers.etag });
      assert.equal(again.status, 304);
    } finally {
      await site.close();
    }
  });

  test('serves nothing from outside the site folder, a sibling whose name starts with its name included', async () => {
    const parent = temporaryFolder('quartok-serve-');
    const folder = join(parent.folder, 'site');
    mkdirSync(folder);
    mkdirSync(`${folder}-secret`);
    writeFileSync(join(folder, 'index.html'), 'the site');
    writeFileSync(`${folder}-secret/key.txt`, 'secret');
    writeFileSync(join(parent.folder, 'parent.txt'), 'secret');
    const site = await startSite(folder);
    try {
      for (const path of ['/../site-secret/key.txt', '/..%2fsite-secret%2fkey.txt', '/%2e%2e/site-secret/key.txt',
        '/../parent.txt', '/%2e%2e%2fparent.txt', '//etc/passwd', '/..\\parent.txt']) {
        const response = await get(site.port, path);
        assert.notEqual(response.status, 200, `${path}: ${response.body}`);
        assert.doesNotMatch(response.body.toString(), /secret|root:/, path);
      }
      assert.equal((await get(site.port, '/')).body.toString(), 'the site');
    } finally {
      await site.close();
      parent.remove();
    }
  });
});
