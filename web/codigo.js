// The lab's code: Código opens a region with the chosen program's main.cpp
// in an editor and the project headers it includes, each shown read-only.
// The editor and the sources (laboratorio/) are loaded when Código first
// opens, never before. The student's text of each program is kept in this
// browser (localStorage: every tab and a reload see it); Baixar main.cpp
// and Restaurar o original, with Desfazer, act on it.
Pagina.codigo = (() => {
  'use strict';
  const { $, botao, baixa } = Pagina;

  const CHAVE = 'programas:laboratorio:';
  let carregando = null;  // the lab's scripts, once asked for
  let editor = null;      // the editor of the program shown
  let mostrado = '';      // that program

  function carregaScript(src) {
    return new Promise((pronto, falha) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = pronto;
      s.onerror = () => falha(new Error(src));
      document.head.appendChild(s);
    });
  }

  function carrega() {
    if (!carregando) {
      carregando = Promise.all(['fontes', 'editor', 'exercicio'].map((n) => carregaScript(`laboratorio/${n}.js`)));
      carregando.catch(() => { carregando = null; });
    }
    return carregando;
  }

  function original(nome) {
    return Programas.fontes.textos[`${nome}/main.cpp`];
  }

  const guardados = new Map(); // this tab's, where localStorage refuses

  // The student's text of a program: the one kept, else the project's.
  function texto(nome) {
    let t = null;
    try {
      t = localStorage.getItem(CHAVE + nome);
    } catch (e) {
      // Storage refused (a private window's setting): this tab's edits only.
    }
    return t === null ? (guardados.get(nome) ?? original(nome)) : t;
  }

  function guarda(nome, t) {
    guardados.set(nome, t);
    try {
      if (t === original(nome)) {
        localStorage.removeItem(CHAVE + nome);
      } else {
        localStorage.setItem(CHAVE + nome, t);
      }
    } catch (e) {
      Pagina.compilador.diz('Este navegador não guarda o código: as mudanças valem só nesta aba.');
    }
  }

  function aviso(t, botoes) {
    const el = $('codigo-aviso');
    el.textContent = '';
    if (t) {
      const p = document.createElement('p');
      p.textContent = `${t} `;
      for (const b of botoes || []) {
        p.appendChild(b);
      }
      el.appendChild(p);
    }
  }

  function mostraArquivo(caminho) {
    $('visor-titulo').textContent = caminho;
    $('visor-nota').textContent = 'Só para ler: é um arquivo do projeto, incluído pelo main.cpp.';
    $('visor-texto').textContent = Programas.fontes.textos[caminho];
    $('visor').showModal();
  }

  // The region for the chosen program: its editor and its headers.
  function mostra() {
    const nome = $('programa').value;
    if (nome === mostrado && editor) {
      return;
    }
    if (editor) {
      editor.destroi();
    }
    mostrado = nome;
    $('laboratorio').setAttribute('aria-label', `Código de ${nome}`);
    $('codigo-titulo').textContent = `Código de ${nome}`;
    aviso('');
    editor = EditorLab.cria($('editor'), `${nome}/main.cpp`, texto(nome), (t) => guarda(nome, t));
    const lista = $('incluidos');
    lista.textContent = '';
    for (const c of Programas.fontes.programas[nome].incluidos) {
      const li = document.createElement('li');
      li.appendChild(botao(`Ver ${c}`, `Ver ${c}`, () => mostraArquivo(c)));
      lista.appendChild(li);
    }
    Pagina.compilador.mostra(nome);
  }

  function abre() {
    const aberto = $('codigo').getAttribute('aria-expanded') === 'true';
    if (aberto) {
      $('codigo').setAttribute('aria-expanded', 'false');
      $('laboratorio').hidden = true;
      return;
    }
    $('codigo').setAttribute('aria-expanded', 'true');
    $('laboratorio').hidden = false;
    $('versao').hidden = false;
    if (!$('codigo-corpo').hidden) {
      return;
    }
    carrega().then(() => {
      $('codigo-carregando').hidden = true;
      $('codigo-corpo').hidden = false;
      mostra();
    }, () => {
      $('codigo-carregando').textContent = 'Não foi possível carregar o editor de código.';
    });
  }

  function restaura() {
    const nome = mostrado;
    const antes = editor.texto();
    if (antes === original(nome)) {
      aviso(`${nome}/main.cpp já é o original.`);
      return;
    }
    editor.poe(original(nome));
    guarda(nome, original(nome));
    const desfaz = botao('Desfazer', 'Desfazer', () => {
      if (mostrado === nome) {
        editor.poe(antes);
      }
      guarda(nome, antes);
      aviso(`Voltou a sua versão de ${nome}/main.cpp.`);
      editor.foca();
    });
    aviso(`Restaurou o original de ${nome}/main.cpp.`, [desfaz]);
  }

  $('codigo').addEventListener('click', abre);
  $('programa').addEventListener('change', () => {
    if (!$('codigo-corpo').hidden) {
      mostra();
    }
  });
  $('baixar-codigo').addEventListener('click', () => {
    baixa('main.cpp', new Blob([editor.texto()], { type: 'text/x-c++src' }));
  });
  $('restaurar').addEventListener('click', restaura);
  // Another tab's edit, shown here unless this one is being typed in.
  window.addEventListener('storage', (ev) => {
    if (editor && ev.key === CHAVE + mostrado && !$('editor').contains(document.activeElement)) {
      editor.poe(texto(mostrado));
    }
  });

  return {
    texto: () => (editor ? editor.texto() : ''),
    nome: () => mostrado,
    linha: (n, c) => editor && editor.linha(n, c),
  };
})();
