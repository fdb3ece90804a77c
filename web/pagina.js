// The page: a terminal that types as a console does, the working folder kept
// in the browser and shared by its tabs, and the buttons around them. Each
// part is a classic script (the page works opened as a file), a member of
// Pagina, loaded by index.html in this order:
//
//   nomes.js     Nomes: the rules of the folder's names and texts, pure
//   pagina.js    Pagina itself: what the parts share
//   banco.js     Pagina.banco: the folder kept in the browser, one for every tab
//   terminal.js  Pagina.terminal: the terminal, its keys, pastes and writes
//   linha.js     Pagina.linha: the line typed, edited, drawn and sent
//   pasta.js     Pagina.pasta: the working folder as the page shows it
//   execucao.js  Pagina.execucao: running a program, and the controls around it
//   offline.js   Pagina.offline: served over http(s), the page kept for offline use
//   inicio.js    the page's start, once every part is loaded
//
// A part takes the parts loaded before it when it loads, and never calls one
// loaded after it: a higher part hands a lower one what it is to call back
// (the terminal's keys go to ouve's listeners; the line is given its run by
// recomeca; the folder tells aoMostrar's listener). The programs themselves run
// through Executor (executor.js); what the page says of each is its folder's
// programa.json (descricoes.js).
const Pagina = (() => {
  'use strict';

  const $ = (id) => document.getElementById(id);

  // A button of the page's own making; its label names what it acts on.
  function botao(texto, rotulo, acao) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = texto;
    if (rotulo !== texto) {
      b.setAttribute('aria-label', rotulo);
    }
    b.addEventListener('click', acao);
    return b;
  }

  function baixa(nome, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = nome;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  // The pieces of a stream, as one run of bytes.
  function concatena(partes) {
    const todo = new Uint8Array(partes.reduce((n, p) => n + p.length, 0));
    let i = 0;
    for (const p of partes) {
      todo.set(p, i);
      i += p.length;
    }
    return todo;
  }

  return {
    $,
    botao,
    baixa,
    concatena,
  };
})();
