// Keeps the page's few files, so that after the first visit the game starts
// with no network. Each build has its own cache (the version below is the
// build's digest); a new build replaces the old cache when it is installed.
const version = '@VERSION@';
const files = @FILES@;

// The page comes from the network with its two scripts inside it, so that
// a first visit takes one round trip. It is kept with the scripts as files
// of their own, deferred where they stood (they ran there once the page
// was parsed as they do now): the browser compiles a kept script off the
// page's thread, and keeps its compiled code.
const scriptInside = /<script data-file="([\w.-]+)">([\s\S]*?)<\/script>/g;

async function keepPage(cache, response) {
  if (!response.ok) throw new Error(`the page: ${response.status}`);
  const kept = [];
  const page = (await response.text()).replace(scriptInside, (_, file, script) => {
    kept.push(cache.put(file, new Response(script, { headers: { 'Content-Type': 'text/javascript; charset=utf-8' } })));
    return `<script src="${file}" defer></script>`;
  });
  const headers = { 'Content-Type': 'text/html; charset=utf-8' };
  kept.push(cache.put('./', new Response(page, { headers })), cache.put('index.html', new Response(page, { headers })));
  return Promise.all(kept);
}

// The files come from the server, not the browser's HTTP cache, which may
// still hold the previous build's.
self.addEventListener('install', (event) => {
  const reload = (file) => new Request(file, { cache: 'reload' });
  event.waitUntil(caches.open(version)
    .then((cache) => Promise.all([
      cache.addAll(files.filter((file) => file !== 'index.html').map(reload)),
      fetch(reload('index.html')).then((response) => keepPage(cache, response)),
    ]))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== version).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The cached copy when there is one; the network otherwise. The cache is
// opened once for all the page's requests while the worker runs.
let cacheOpened = null;
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== self.location.origin) return;
  cacheOpened = cacheOpened || caches.open(version);
  event.respondWith(
    cacheOpened
      .then((cache) => cache.match(event.request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(event.request)),
  );
});
