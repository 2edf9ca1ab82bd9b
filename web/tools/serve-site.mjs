// Serves a built site on 127.0.0.1 with sirv: the precompressed copies
// (.br, .gz) to browsers that take them, an ETag on every file and
// "Cache-Control: public,max-age=0,must-revalidate", so that the browser
// asks again each time (the names carry no version) and a new build, the
// service worker first, is seen at once. sirv serves only the files it
// found in the folder when it started, and nothing outside it.
//
// In front of sirv, which trusts the Range header as it comes: only a
// single range with its first byte, that sirv reads right, reaches it; any
// other (a suffix such as "bytes=-5", several ranges, a last byte before
// the first, "bytes=0-0") is ignored and the whole file sent, as HTTP
// allows. No request, and no error while a file is sent, ends the server.
// Usage: node serve-site.mjs SITE_DIR [PORT]   (PORT 0: any free port; it
// prints the address it listens on)
import { createServer } from 'node:http';
import sirv from 'sirv';

const host = '127.0.0.1';
const [folder, port = '8000'] = process.argv.slice(2);
const serve = sirv(folder, {
  etag: true, maxAge: 0, gzip: true, brotli: true, dev: false,
});

// The largest byte position that sirv may be given as it is.
const largestPosition = Number.MAX_SAFE_INTEGER;

// The Range header sirv may see for `range`, or null to send the whole file.
function rangeForSirv(range) {
  const single = /^bytes=(\d+)-(\d*)$/.exec(range.trim());
  if (!single) return null;
  const [, first, last] = single;
  if (last === '') return `bytes=${first}-`;
  // Beyond the file in any case: up to its end.
  if (Number(last) > largestPosition) return `bytes=${first}-`;
  if (Number(first) > Number(last) || Number(last) === 0) return null;
  return `bytes=${first}-${last}`;
}

function fail(response, error) {
  console.error(`quartok site: ${error?.stack || error}`);
  if (!response.headersSent) {
    response.statusCode = 500;
    response.end();
  } else {
    response.destroy();
  }
}

function answer(request, response) {
  // A file that cannot be read any more (a new build under way) ends
  // its response only.
  response.on('pipe', (source) => source.on('error', (error) => fail(response, error)));
  try {
    if (request.headers.range !== undefined) {
      const range = rangeForSirv(request.headers.range);
      if (range === null) delete request.headers.range;
      else request.headers.range = range;
    }
    serve(request, response);
  } catch (error) {
    fail(response, error);
  }
}

const server = createServer(answer);
server.on('error', (error) => {
  console.error(`quartok site: ${error.message}`);
  process.exit(1);
});
server.listen(Number(port), host, () => {
  console.log(`Serving ${folder}\n  Local: http://${host}:${server.address().port}`);
});
