// The lab's compiler: Compilar compiles the editor's main.cpp with the
// project's headers in a module worker (laboratorio/compila.mjs: clang
// built to WebAssembly), its messages shown with each location a button to
// its line; the first time, a dialog asks before the compiler is fetched.
// Versão chooses what Executar runs: the page's program or the student's,
// compiled here, in a worker of its own (laboratorio/roda.mjs).
Pagina.compilador = (() => {
  'use strict';
  const { $ } = Pagina;

  const COMPILADOR = 'laboratorio/compilador/llvm.core.wasm';
  let trabalhador = null;  // the compiler's worker, once loaded
  let pedido = null;       // the compile waiting for the worker's answer
  const compilados = new Map(); // program -> its student's version, this tab's

  function diz(texto) {
    $('estado').textContent = texto;
    $('estado').classList.remove('rodando');
  }

  // Whether this browser keeps the compiler (an earlier Baixar).
  function baixado() {
    return self.caches ? caches.match(new URL(COMPILADOR, location.href).href).then((r) => !!r, () => false)
      : Promise.resolve(false);
  }

  function pergunta() {
    const mb = Math.round(Programas.fontes.compilador / 1e6);
    $('baixar-texto').textContent = `O compilador tem ${mb} MB. Ele fica guardado neste navegador`
      + ' e depois compila também sem rede.';
    return new Promise((r) => {
      $('baixar-compilador').addEventListener('close', () => r($('baixar-compilador').returnValue === 'sim'),
        { once: true });
      $('baixar-compilador').returnValue = '';
      $('baixar-compilador').showModal();
    });
  }

  function mostraProgresso(feito, total) {
    const p = $('progresso');
    p.hidden = false;
    if (total > 0) {
      p.max = total;
      p.value = Math.min(feito, total);
    }
  }

  function carrega() {
    return new Promise((pronto, falha) => {
      const t = new Worker('laboratorio/compila.mjs', { type: 'module' });
      t.onmessage = (ev) => {
        const m = ev.data;
        if (m.tipo === 'progresso') {
          mostraProgresso(m.feito, m.total);
        } else if (m.tipo === 'pronto') {
          t.onmessage = recebe;
          trabalhador = t;
          pronto();
        } else if (m.tipo === 'falha') {
          $('progresso').hidden = true;
          t.terminate();
          falha(new Error(m.texto));
        }
      };
      t.onerror = (ev) => {
        $('progresso').hidden = true;
        t.terminate();
        falha(new Error(ev.message || 'o compilador não carregou'));
      };
      t.postMessage({ tipo: 'carrega' });
    });
  }

  function recebe(ev) {
    const m = ev.data;
    if (m.tipo === 'compilado' && pedido) {
      const p = pedido;
      pedido = null;
      p(m);
    } else if (m.tipo === 'falha' && pedido) {
      const p = pedido;
      pedido = null;
      p({ ok: false, mensagens: m.texto });
    }
  }

  // The arguments of a compile as the build's: its version and --help;
  // the standard headers from the page's precompiled header.
  function argumentos(nome) {
    const f = Programas.fontes;
    const c = (t) => `"${t}"`;
    return [...f.opcoes, '-I/', '-include-pch', '/padrao.h.pch',
      `-DPROGRAMA_NOME=${c(nome)}`, `-DPROGRAMA_VERSAO=${c(f.versao)}`,
      `-DPROGRAMA_AJUDA=${c(f.programas[nome].ajuda)}`, `/${nome}/main.cpp`, '-o', '/programa.wasm'];
  }

  function arvore(nome, texto) {
    const a = { [nome]: { 'main.cpp': texto }, 'padrao.h': Programas.fontes.padrao };
    for (const c of Programas.fontes.programas[nome].incluidos) {
      const [pasta, arquivo] = c.split('/');
      a[pasta] = a[pasta] || {};
      a[pasta][arquivo] = Programas.fontes.textos[c];
    }
    return a;
  }

  // The compiler's messages, each main.cpp:LINHA:COLUNA: a button to it.
  function mostraMensagens(nome, texto) {
    const el = $('mensagens');
    el.textContent = '';
    const linhas = texto.replaceAll(`/${nome}/main.cpp:`, 'main.cpp:').split('\n');
    while (linhas.length > 0 && linhas[linhas.length - 1] === '') {
      linhas.pop();
    }
    for (const l of linhas) {
      const div = document.createElement('div');
      const m = /^main\.cpp:(\d+):(\d+):/.exec(l);
      if (m) {
        const b = document.createElement('button');
        b.type = 'button';
        b.className = 'local';
        b.textContent = m[0];
        b.addEventListener('click', () => Pagina.codigo.linha(Number(m[1]), Number(m[2])));
        div.appendChild(b);
        div.appendChild(document.createTextNode(l.slice(m[0].length)));
      } else {
        div.textContent = l;
      }
      el.appendChild(div);
    }
    $('mensagens-vazio').hidden = linhas.length > 0;
  }

  async function compila() {
    const nome = Pagina.codigo.nome();
    if (location.protocol === 'file:') {
      diz('Aberta como arquivo, a página não carrega o compilador: para compilar, abra-a por um servidor'
        + ' (http ou https).');
      return;
    }
    if (pedido) {
      return;
    }
    $('compilar').disabled = true;
    try {
      if (!trabalhador) {
        if (!(await baixado()) && !(await pergunta())) {
          diz('O compilador não foi baixado.');
          return;
        }
        diz('Carregando o compilador…');
        try {
          await carrega();
        } catch (e) {
          diz(`Não foi possível carregar o compilador: ${e.message}`);
          return;
        }
      }
      diz(`Compilando ${nome}/main.cpp…`);
      const texto = Pagina.codigo.texto();
      const r = await new Promise((p) => {
        pedido = p;
        trabalhador.postMessage({ tipo: 'compila', arvore: arvore(nome, texto), argumentos: argumentos(nome),
          destino: 'programa.wasm' });
      });
      // The download's bar, full, stays until its first compile ends.
      $('progresso').hidden = true;
      mostraMensagens(nome, r.mensagens || '');
      if (r.ok) {
        compilados.set(nome, r.wasm);
        diz(`${nome} compilado`);
      } else {
        diz(`${nome}: erro de compilação`);
      }
      mostra(nome);
    } finally {
      $('compilar').disabled = false;
    }
  }

  // Versão for the program shown: Sua versão once compiled in this tab.
  function mostra(nome) {
    const tem = compilados.has(nome);
    $('versao-sua').disabled = !tem;
    if (!tem) {
      $('versao-original').checked = true;
    }
  }

  // What Executar runs for nome: the student's version when chosen, else
  // null (the page's own, Executor).
  function executor(nome) {
    if ($('laboratorio').hidden && $('versao').hidden) {
      return null;
    }
    if (!$('versao-sua').checked || !compilados.has(nome)) {
      return null;
    }
    return { executa: (op) => executaSua(compilados.get(nome), op) };
  }

  // How a student's version waits for what is typed: JSPI suspends its
  // read; else it blocks on a shared buffer, which a cross-origin isolated
  // page has (the service worker serves the page so); else it cannot wait.
  function modoDeEspera() {
    if (typeof WebAssembly.Suspending === 'function') {
      return 'jspi';
    }
    return self.crossOriginIsolated && typeof SharedArrayBuffer === 'function' ? 'sab' : 'nenhum';
  }

  // What the status says of a version that could not wait for its input.
  function semEspera() {
    const recarregar = navigator.serviceWorker && navigator.serviceWorker.controller && window.top === window;
    return 'este navegador não deixa a sua versão esperar pelo que se digita (não tem JSPI nem SharedArrayBuffer)'
      + (recarregar ? '; recarregue a página e compile de novo' : '; uma Entrada de arquivo e Conferir funcionam');
  }

  // The shared buffer's state word, as laboratorio/roda.mjs reads it.
  const VAZIO = 0;
  const CHEIO = 1;
  const FIM = 2;
  const PEDACO = 65536; // the most of one chunk the buffer holds

  // As Executor.executa, for a student's version. The input sent before the
  // worker starts goes with its first message; after, as messages, or
  // ('sab') a chunk at a time into the shared buffer, once the worker has
  // taken the one before.
  function executaSua(wasm, op) {
    const modo = modoDeEspera();
    const t = new Worker('laboratorio/roda.mjs', { type: 'module' });
    let acabou = false;
    const fim = (res) => {
      if (!acabou) {
        acabou = true;
        t.terminate();
        op.aoTerminar(res);
      }
    };
    const fila = [];
    let entradaAcabou = false;
    let comecou = false;
    const canal = modo === 'sab' ? new SharedArrayBuffer(8 + PEDACO) : null;
    const estado = canal && new Int32Array(canal, 0, 2);
    const bytes = canal && new Uint8Array(canal, 8);
    const bombeia = () => {
      if (!comecou || !canal || Atomics.load(estado, 0) !== VAZIO) {
        return;
      }
      if (fila.length > 0) {
        let b = fila[0];
        if (b.length > PEDACO) {
          fila[0] = b.subarray(PEDACO);
          b = b.subarray(0, PEDACO);
        } else {
          fila.shift();
        }
        bytes.set(b);
        estado[1] = b.length;
        Atomics.store(estado, 0, CHEIO);
        Atomics.notify(estado, 0);
      } else if (entradaAcabou) {
        Atomics.store(estado, 0, FIM);
        Atomics.notify(estado, 0);
      }
    };
    t.onmessage = (ev) => {
      const m = ev.data;
      if (m.tipo === 'escreve') {
        op.aoEscrever(m.bytes, m.fluxo);
      } else if (m.tipo === 'espera') {
        (op.aoEsperar || (() => {}))();
      } else if (m.tipo === 'leu') {
        bombeia();
      } else if (m.tipo === 'terminou') {
        fim({ status: m.status, arquivos: m.arquivos, pastas: [] });
      } else if (m.tipo === 'semEspera') {
        fim({ erro: semEspera() });
      } else if (m.tipo === 'falhou') {
        fim({ erro: m.erro });
      }
    };
    t.onerror = (ev) => fim({ erro: ev.message || 'a sua versão não rodou' });
    Promise.resolve(op.arquivos).then((arquivos) => {
      t.postMessage({ tipo: 'executa', nome: op.programa, wasm, arquivos, modo, canal,
        entrada: fila.splice(0), acabou: entradaAcabou });
      comecou = true;
    });
    // Before the start, and with the shared buffer, the input waits here.
    const porMensagem = () => comecou && !canal;
    return {
      envia: (b) => {
        if (porMensagem()) {
          t.postMessage({ tipo: 'entrada', bytes: b });
        } else {
          fila.push(b);
          bombeia();
        }
      },
      fimDaEntrada: () => {
        entradaAcabou = true;
        if (porMensagem()) {
          t.postMessage({ tipo: 'fim' });
        } else {
          bombeia();
        }
      },
      para: () => fim({ parado: true }),
      // Without a way to wait, a file given as input goes in whole at once.
      adiantada: modo === 'nenhum',
    };
  }

  $('compilar').addEventListener('click', compila);

  return { diz, mostra, executor };
})();
