// Keeps the page's few files, so that after the first visit the game starts
// with no network. Each build has its own cache (the version below is the
// build's digest); a new build replaces the old cache when it is installed.
const version = '@VERSION@';
const files = @FILES@;

// The files come from the server, not the browser's HTTP cache, which may
// still hold the previous build's.
self.addEventListener('install', (event) => {
  const requests = ['./', ...files].map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(version).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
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
