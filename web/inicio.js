// The page's start, once every part is loaded (pagina.js lists them).
(() => {
  'use strict';
  const { banco, pasta, execucao, offline } = Pagina;

  execucao.mostraSobre();
  pasta.mostra();
  const pronta = banco.carrega().then((carregou) => {
    if (carregou) {
      pasta.mostra();
    }
    // The page's ready mark: the folder this browser keeps is shown.
    document.body.dataset.pronta = 'sim';
  });
  // The page kept for offline use once it is ready and the chosen
  // program's code is loaded.
  Promise.all([pronta, Executor.carrega(document.getElementById('programa').value).catch(() => {})])
    .then(() => offline.registra());
})();
