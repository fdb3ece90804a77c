// The page's service worker (laid out by web/servico.mjs, which fills in
// the page's files and the cache's name): every file of the page is kept
// at install (a part loaded on demand, under a folder sob-demanda/, once
// the page first fetches it), and served from there, so that the page
// loads and runs with no network after one visit. The cache is named by the page's version
// and a hash of its files: a page that changed is a new service worker,
// which keeps its own files and, once no tab runs the old one, deletes the
// old cache. An open tab never mixes files of two versions.
'use strict';

const ARQUIVOS = [/* @ARQUIVOS@ */];
// One cache per copy of the page: a school's site may hold two of them.
const PREFIXO = `programas ${self.registration.scope} `;
const CACHE = `${PREFIXO}@VERSAO@`;
// The lab's files (laboratorio/), kept as each is first fetched, in a cache
// named by them alone: a new version of the page keeps the compiler.
const LABORATORIO = `${PREFIXO}laboratorio @LABORATORIO@`;

// This version's bytes of a file: the browser's copy when the page has
// just fetched it (nothing fetched twice) and its hash is the one listed,
// else fetched anew past the browser's cache.
const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
function desta(endereco, digesto) {
  const le = (modo) => fetch(new Request(endereco, { cache: modo })).then((r) => {
    if (!r.ok) {
      throw new Error(`${endereco}: ${r.status}`);
    }
    return r.arrayBuffer().then((b) => crypto.subtle.digest('SHA-256', b)
      .then((d) => (hex(d) === digesto ? new Response(b, { headers: r.headers }) : null)));
  });
  return le('force-cache').then((r) => r || le('reload')).then((r) => {
    if (!r) {
      throw new Error(`${endereco}: não é desta versão`);
    }
    return r;
  });
}

self.addEventListener('install', (ev) => {
  ev.waitUntil(caches.open(CACHE).then((c) => Promise.all(ARQUIVOS.map(([a, digesto]) =>
    desta(a, digesto).then((r) => c.put(new URL(a, self.registration.scope).href, r))))));
});

// The page's Atualizar: this version takes the place of the one the tabs run.
self.addEventListener('message', (ev) => {
  if (ev.data && ev.data.tipo === 'assume') {
    self.skipWaiting();
  }
});

self.addEventListener('activate', (ev) => {
  ev.waitUntil(caches.keys()
    .then((nomes) => Promise.all(nomes.filter((n) => n.startsWith(PREFIXO) && n !== CACHE && n !== LABORATORIO)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Every answer cross-origin isolated: where the browser has no JSPI, a
// student's version compiled in the lab waits for its input on a
// SharedArrayBuffer, which only an isolated page has. Every file is the
// page's own, so the isolation refuses nothing it loads.
function isolada(r) {
  if (r.type === 'opaque' || r.type === 'opaqueredirect' || r.status === 0) {
    return r;
  }
  const cabecalhos = new Headers(r.headers);
  cabecalhos.set('Cross-Origin-Opener-Policy', 'same-origin');
  cabecalhos.set('Cross-Origin-Embedder-Policy', 'require-corp');
  cabecalhos.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(r.body, { status: r.status, statusText: r.statusText, headers: cabecalhos });
}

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
    ev.respondWith(guardaAoBuscar(pedido).then(isolada));
    return;
  }
  // A part loaded on demand (under sob-demanda/) is kept once fetched.
  const sobDemanda = url.href.startsWith(self.registration.scope)
    && url.pathname.slice(new URL(self.registration.scope).pathname.length).split('/').includes('sob-demanda');
  ev.respondWith(caches.open(CACHE).then((c) => c.match(chave, { ignoreSearch: true }).then((guardado) => {
    if (guardado) {
      return guardado;
    }
    return fetch(pedido).then((r) => {
      if (sobDemanda && r.ok) {
        c.put(url.href, r.clone()).catch(() => {});
      }
      return r;
    });
  }).then(isolada)));
});

// A lab's file from its cache, else fetched and kept there whole.
function guardaAoBuscar(pedido) {
  return caches.open(LABORATORIO).then((c) => c.match(pedido, { ignoreSearch: true }).then((guardado) => {
    if (guardado) {
      return guardado;
    }
    return fetch(pedido).then((r) => {
      if (r.ok && r.status === 200) {
        c.put(pedido, r.clone()).catch(() => {});
      }
      return r;
    });
  }));
}
