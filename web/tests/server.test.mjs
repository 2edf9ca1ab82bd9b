// The server `./play web` and these tests use: the precompressed copies
// with the types the page needs, caching that lets a new build be seen at
// once, and nothing from outside the site folder.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { connect } from 'node:net';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliDecompressSync } from 'node:zlib';
import { siteDir, startSite, temporaryFolder } from './harness.mjs';

// A GET (or `method`) of `path` exactly as written (no normalisation of "..").
function get(port, path, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const asked = request({ host: '127.0.0.1', port, path, headers, method }, (response) => {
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

// Bytes written as they are to the server, and what it answered (until it
// closed the connection or a second passed).
function rawRequest(port, bytes) {
  return new Promise((resolve) => {
    const socket = connect(port, '127.0.0.1', () => socket.end(bytes));
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', () => {});
    socket.setTimeout(1000, () => socket.destroy());
    socket.on('close', () => resolve(Buffer.concat(chunks).toString('latin1')));
  });
}

describe('the site server under any request', () => {
  test('answers every Range with the bytes asked, the whole file or 416, and keeps serving', async () => {
    const site = await startSite();
    const file = readFileSync(join(siteDir, 'icon.svg'));
    const size = file.length;
    const whole = { status: 200, body: file };
    const part = (first, last) => ({
      status: 206, body: file.subarray(first, last + 1), range: `bytes ${first}-${last}/${size}`,
    });
    const cases = [
      ['bytes=0-4', part(0, 4)],
      ['bytes=3-3', part(3, 3)],
      ['bytes=5-', part(5, size - 1)],
      [`bytes=10-${size + 50}`, part(10, size - 1)],
      ['bytes=0-99999999999999999999', part(0, size - 1)],
      [` bytes=2-6 `, part(2, 6)],
      [`bytes=${size}-`, { status: 416, range: `bytes */${size}` }],
      [`bytes=${size + 10}-${size + 20}`, { status: 416, range: `bytes */${size}` }],
      ['bytes=99999999999999999999-', { status: 416, range: `bytes */${size}` }],
      // Ignored: the whole file.
      ['bytes=5-1', whole],
      ['bytes=-5', whole],
      ['bytes=0-0', whole],
      ['bytes=0-1,3-4', whole],
      ['bytes=-', whole],
      ['bytes=a-b', whole],
      ['bytes=1.5-2', whole],
      ['items=0-4', whole],
      ['', whole],
      ['bytes=0x10-0x20', whole],
      [`bytes=${'9'.repeat(400)}-${'9'.repeat(400)}`, { status: 416, range: `bytes */${size}` }],
    ];
    try {
      for (const [range, expected] of cases) {
        const response = await get(site.port, '/icon.svg', { range });
        assert.equal(response.status, expected.status, range);
        if (expected.body) assert.deepEqual(response.body, expected.body, range);
        if (expected.range) assert.equal(response.headers['content-range'], expected.range, range);
      }
      // A range of the brotli copy is a range of its bytes.
      const packed = readFileSync(join(siteDir, 'icon.svg.br'));
      const response = await get(site.port, '/icon.svg', { range: 'bytes=0-3', 'accept-encoding': 'br' });
      assert.equal(response.status, 206);
      assert.equal(response.headers['content-encoding'], 'br');
      assert.deepEqual(response.body, packed.subarray(0, 4));
      assert.deepEqual((await get(site.port, '/icon.svg')).body, file);
    } finally {
      await site.close();
    }
  });

  test('lives through malformed requests, odd methods and paths, and clients that leave half-way', async () => {
    const site = await startSite();
    try {
      const odd = [
        ['/%E0%A4%A', {}, 'GET'],
        ['/%', {}, 'GET'],
        ['/%00', {}, 'GET'],
        [`/${'a'.repeat(6000)}`, {}, 'GET'],
        ['/icon.svg?x=%zz', {}, 'GET'],
        ['/icon.svg', { 'if-none-match': '*' }, 'GET'],
        ['/icon.svg', { range: 'bytes=5-1' }, 'HEAD'],
        ['/icon.svg', {}, 'POST'],
        ['/icon.svg', {}, 'DELETE'],
        ['/icon.svg', { 'accept-encoding': 'br;q=0, gzip;q=0' }, 'OPTIONS'],
        ['http://elsewhere.example/icon.svg', {}, 'GET'],
        ['*', {}, 'OPTIONS'],
      ];
      for (const [path, headers, method] of odd) {
        const response = await get(site.port, path, headers, method);
        assert.ok(response.status < 500 || response.status === 501, `${method} ${path.slice(0, 40)}: ${response.status}`);
      }
      for (const bytes of ['GARBAGE\r\n\r\n', 'GET / HTTP/9.9\r\n\r\n', 'GET /icon.svg HTTP/1.1\r\nRange: bytes=5-1\r\n\r\n',
        'GET / HTTP/1.1\r\nHost: a\r\nContent-Length: -1\r\n\r\n', '\x00\xff\r\n\r\n',
        `GET / HTTP/1.1\r\nX: ${'y'.repeat(20000)}\r\n\r\n`]) {
        await rawRequest(site.port, bytes);
      }
      // A client that leaves while the program is sent.
      await new Promise((resolve) => {
        const asked = request({ host: '127.0.0.1', port: site.port, path: '/quartok.wasm' }, (response) => {
          response.once('data', () => {
            asked.destroy();
            resolve();
          });
        });
        asked.on('error', () => {});
        asked.end();
      });
      const after = await get(site.port, '/icon.svg');
      assert.equal(after.status, 200);
      assert.deepEqual(after.body, readFileSync(join(siteDir, 'icon.svg')));
    } finally {
      await site.close();
    }
  });

  test('names only the address it listens on when it starts', async () => {
    const site = await startSite();
    try {
      assert.match(site.printed, new RegExp(`^Serving .*\\n  Local: http://127\\.0\\.0\\.1:${site.port}\\n$`));
      assert.doesNotMatch(site.printed, /Network|0\.0\.0\.0/);
    } finally {
      await site.close();
    }
  });
});
