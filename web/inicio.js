// The page's start, once every part is loaded (pagina.js lists them).
(() => {
  'use strict';
  const { banco, pasta, execucao } = Pagina;

  execucao.mostraSobre();
  pasta.mostra();
  banco.carrega().then((carregou) => {
    if (carregou) {
      pasta.mostra();
    }
    // The page's ready mark: the folder this browser keeps is shown.
    document.body.dataset.pronta = 'sim';
  });
})();
