// Offline and installable. Served over http(s), the page's service worker
// (servico.js) keeps every file of the page in the browser, so that after
// one visit the page loads and runs its programs with no network, and the
// browser can install it as an app (manifest.webmanifest). Opened as a file
// there is nothing to keep: every file is on the disk already, and a
// browser registers no service worker there.
Pagina.offline = (() => {
  'use strict';
  const servida = /^https?:$/.test(location.protocol) && 'serviceWorker' in navigator;
  // true once the page's files are kept; false where they never will be.
  const pronto = !servida ? Promise.resolve(false)
    : navigator.serviceWorker.register('servico.js')
      .then(() => navigator.serviceWorker.ready)
      .then(() => true, () => false);
  return { pronto };
})();
