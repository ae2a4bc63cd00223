// The page's offline copy. Every file of one build is kept in a cache named after the build's content
// hash (tools/web/stage-page.py writes both in), and every request of the page is answered from it, so
// the game starts and plays without a network after one visit. A new build brings a new copy of this
// file: the browser installs it beside the running one, it fetches the new build's files, takes over and
// drops the old caches, and the next launch runs the new build.
"use strict";
const BUILD = /*BUILD*/ "dev" /*END*/;
const FILES = /*FILES*/ ["./", "index.html"] /*END*/;
const CACHE = "duovex-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("duovex-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page's address with a query (?verbose) is the same page.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === "navigate" }))
    .then((hit) => hit || fetch(request)));
});
