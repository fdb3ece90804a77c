// Offline and installable. Served over http(s), the page's service worker
// (servico.js) keeps every file of the page in the browser, so that after
// one visit the page loads and runs its programs with no network, and the
// browser can install it as an app (manifest.webmanifest). Opened as a file
// there is nothing to keep: every file is on the disk already, and a
// browser registers no service worker there.
Pagina.offline = (() => {
  'use strict';
  // true once the page's files are kept; false where they never will be
  // (a file, a browser without service workers, a sandboxed frame, where
  // even reading navigator.serviceWorker throws).
  // Registered once the page is ready (inicio.js): what the page loaded
  // first is then in the browser's cache, and the service worker takes it
  // from there, fetching only the rest; the first screen waits for none of it.
  let pronto = Promise.resolve(false);
  function registra() {
    try {
      if (/^https?:$/.test(location.protocol) && navigator.serviceWorker) {
        const sw = navigator.serviceWorker;
        pronto = sw.register('servico.js').then(() => sw.ready).then(() => true, () => false);
      }
    } catch (e) {
      pronto = Promise.resolve(false);
    }
    return pronto;
  }
  return { registra, pronto: () => pronto };
})();
