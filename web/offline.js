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
        pronto = sw.register('servico.js').then((r) => {
          novaVersao(sw, r);
          return sw.ready;
        }).then(() => true, () => false);
      }
    } catch (e) {
      pronto = Promise.resolve(false);
    }
    return pronto;
  }

  // A new version of the page, installed while this tab runs the one it
  // loaded (a tab never mixes two): the page says so, and Atualizar puts
  // it in place and loads it; the folder stays, it is the browser's.
  function novaVersao(sw, reg) {
    const aviso = document.getElementById('nova-versao');
    let pediu = false;
    const mostra = () => {
      aviso.hidden = false;
    };
    const espera = (w) => {
      if (!w) {
        return;
      }
      const instalada = () => {
        if (w.state === 'installed' && sw.controller) {
          mostra();
        }
      };
      w.addEventListener('statechange', instalada);
      instalada();
    };
    espera(reg.waiting || reg.installing);
    reg.addEventListener('updatefound', () => espera(reg.installing));
    document.getElementById('atualizar').addEventListener('click', () => {
      pediu = true;
      if (reg.waiting) {
        reg.waiting.postMessage({ tipo: 'assume' });
      } else {
        location.reload();
      }
    });
    // Another tab put the new version in place: this one offers to load it
    // (the first visit's worker taking the page is no new version).
    let tinha = !!sw.controller;
    sw.addEventListener('controllerchange', () => {
      if (pediu) {
        location.reload();
      } else if (tinha) {
        mostra();
      }
      tinha = true;
    });
  }
  return { registra, pronto: () => pronto };
})();
