// The page's service worker (laid out by web/servico.mjs, which fills in
// the page's files and the cache's name): every file of the page is kept
// at install, and served from there, so that the page loads and runs with
// no network after one visit. The cache is named by the page's version
// and a hash of its files: a page that changed is a new service worker,
// which keeps its own files and, once no tab runs the old one, deletes the
// old cache. An open tab never mixes files of two versions.
'use strict';

const ARQUIVOS = [/* @ARQUIVOS@ */];
// One cache per copy of the page: a school's site may hold two of them.
const PREFIXO = `programas ${self.registration.scope} `;
const CACHE = `${PREFIXO}@VERSAO@`;
// The lab's files (laboratorio/), kept as each is first fetched.
const LABORATORIO = `${PREFIXO}laboratorio @LABORATORIO@`;

self.addEventListener('install', (ev) => {
  // Fetched anew, not from the browser's HTTP cache: this version's bytes.
  ev.waitUntil(caches.open(CACHE)
    .then((c) => c.addAll(ARQUIVOS.map((a) => new Request(a, { cache: 'reload' })))));
});

self.addEventListener('activate', (ev) => {
  ev.waitUntil(caches.keys()
    .then((nomes) => Promise.all(nomes.filter((n) => n.startsWith(PREFIXO) && n !== CACHE && n !== LABORATORIO)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (ev) => {
  const pedido = ev.request;
  if (pedido.method !== 'GET' || new URL(pedido.url).origin !== location.origin) {
    return;
  }
  // The page's folder itself is its index.html.
  const url = new URL(pedido.url);
  const chave = url.href.startsWith(self.registration.scope) && url.pathname.endsWith('/')
    ? new URL('index.html', url).href : pedido;
  if (url.href.startsWith(new URL('laboratorio/', self.registration.scope).href)) {
    ev.respondWith(guardaAoBuscar(pedido));
    return;
  }
  ev.respondWith(caches.open(CACHE)
    .then((c) => c.match(chave, { ignoreSearch: true }))
    .then((guardado) => guardado || fetch(pedido)));
});

// A lab's file from its cache, else fetched and kept there whole.
function guardaAoBuscar(pedido) {
  return caches.open(LABORATORIO).then((c) => c.match(pedido, { ignoreSearch: true }).then((guardado) => {
    if (guardado) {
      return guardado;
    }
    return fetch(pedido).then((r) => {
      if (r.ok && r.status === 200) {
        c.put(pedido, r.clone());
      }
      return r;
    });
  }));
}
