// Keeps the page's web site working offline: the page, its manifest and its icons are stored
// in the browser's cache when the worker is installed. Every request tries the network first, so
// that a new page is taken as soon as the site has one, and the stored copy answers when the
// network is not there.
'use strict';
const CacheName = 'brindlex-calc';
const SiteFiles = ['./', 'index.html', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(SiteFiles))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CacheName).then((cache) => cache.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, { ignoreSearch: true })
    .then((stored) => stored ?? caches.match('index.html'))));
});
