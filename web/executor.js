// The page's program runner: runs one of the programs, compiled to
// WebAssembly, in a worker of its own, in a working folder of the files it is
// given, and hands back its console bytes and the files it leaves. The page
// and the tests use it alike.
//
//   const execucao = Executor.executa({
//     programa: 'raiz',
//     arquivos: [{ nome: 'pesquisa.txt', dados: Uint8Array }],  // may be 'a/b',
//                                     // or a promise of them: the run starts
//                                     // once they are read
//     pastas: ['homens.txt'],                // folders, empty or not
//     aoEscrever: (bytes, fluxo) => {}, // 1 standard output, 2 error
//     aoEsperar: () => {},      // a read finds nothing sent: the
//                                     // program waits for input
//     aoTerminar: (res) => {},  // { status, arquivos, pastas }, { erro }
//                                     // or { parado }; a file the program
//                                     // left untouched has mesmo: true
//   });
//   execucao.envia(bytes); execucao.fimDaEntrada(); execucao.para();
//   Executor.prepara('raiz');  // a worker made ahead for raiz's next run
//   Executor.carrega('raiz');  // raiz's code loaded ahead (a promise)
//
// A worker keeps the page responsive however long a program runs, and
// ending it stops the program at once, its working folder untouched.
const Executor = (() => {
  'use strict';

  // Runs in the worker, after the program's module: the module's console is
  // the page's, its working folder /trabalho. The worker is made from this
  // function's source text, so it may use no name from outside it: only its
  // own, the worker's globals and the module's Programa.
  function trabalhador() {
    const BLOCO_SAIDA = 1 << 16;
    const entrada = [];   // chunks sent by the page, not yet read
    let posEntrada = 0; // in the first chunk
    let acabou = false; // the page ended the input
    let espera = null;  // the read waiting for input
    const saidas = { 1: [], 2: [] };

    function despeja() {
      [1, 2].forEach((fluxo) => {
        if (saidas[fluxo].length > 0) {
          const bytes = new Uint8Array(saidas[fluxo]);
          saidas[fluxo] = [];
          postMessage({ tipo: 'saida', fluxo: fluxo, bytes: bytes }, [bytes.buffer]);
        }
      });
    }

    function escreve(fluxo) {
      return (byte) => {
        saidas[fluxo].push(byte);
        if (saidas[fluxo].length >= BLOCO_SAIDA) {
          despeja();
        }
      };
    }

    // One byte typed, null at the end of the input, undefined when there is
    // nothing yet: a read then returns what it has.
    function leByte() {
      while (entrada.length > 0 && posEntrada >= entrada[0].length) {
        entrada.shift();
        posEntrada = 0;
      }
      if (entrada.length > 0) {
        return entrada[0][posEntrada++];
      }
      return acabou ? null : undefined;
    }

    function temEntrada() {
      for (let i = 0; i < entrada.length; ++i) {
        if ((i === 0 ? posEntrada : 0) < entrada[i].length) {
          return true;
        }
      }
      return acabou;
    }

    function acorda() {
      if (espera && temEntrada()) {
        const f = espera;
        espera = null;
        f();
      }
    }

    function criaCaminho(FS, caminho) {
      const partes = caminho.split('/');
      let atual = '';
      for (let i = 0; i < partes.length; ++i) {
        atual += (i ? '/' : '') + partes[i];
        if (!FS.analyzePath(atual).exists) {
          FS.mkdir(atual);
        }
      }
    }

    // The files laid before the run, by path: their nodes, whose time is
    // set to 0, so that any write, truncation or replacement shows.
    const postos = {};

    // Every file and folder under the working folder, by relative path; a
    // file the program left as it was laid goes back by name only.
    function colhe(FS, pasta, prefixo, res) {
      FS.readdir(pasta).forEach((nome) => {
        if (nome === '.' || nome === '..') {
          return;
        }
        const caminho = pasta + '/' + nome;
        const rel = prefixo + nome;
        const modo = FS.lstat(caminho).mode;
        if (FS.isDir(modo)) {
          res.pastas.push(rel);
          colhe(FS, caminho, rel + '/', res);
        } else if (FS.isFile(modo)) {
          const no = FS.lookupPath(caminho).node;
          if (postos[rel] === no && no.timestamp === 0) {
            res.arquivos.push({ nome: rel, mesmo: true });
          } else {
            res.arquivos.push({ nome: rel, dados: conteudo(FS, caminho, no) });
          }
        }
      });
      return res;
    }

    // A file's bytes, handed back without a copy where the file system's
    // node holds exactly them (a file written whole at once, as obesos
    // writes homens.txt: then a copy of the module's memory, signed bytes);
    // the worker ends once they are sent.
    function conteudo(FS, caminho, no) {
      const c = no.contents;
      if ((c instanceof Uint8Array || c instanceof Int8Array) && c.byteOffset === 0
          && c.length === no.usedBytes && c.buffer.byteLength === c.length) {
        return new Uint8Array(c.buffer);
      }
      return FS.readFile(caminho);
    }

    function termina(M, status) {
      despeja();
      const res = colhe(M.FS, '/trabalho', '', { tipo: 'fim', status: status, arquivos: [], pastas: [] });
      postMessage(res, res.arquivos.filter((a) => a.dados)
        .map((a) => a.dados.buffer));
    }

    function falha(e) {
      despeja();
      postMessage({ tipo: 'erro', texto: String((e && e.message) || e) });
    }

    // The module is made as the worker starts, before a run is asked of
    // it (the page keeps one worker ready: executa below), from the
    // program's compiled code that the page sends first (compiled once a
    // page, whatever the runs); a run lays its files and calls main.
    let recebe;
    const compilado = new Promise((r) => { recebe = r; });
    const pronto = compilado.then((modulo) => self.Programa({
      instantiateWasm: (imports, instalado) => {
        WebAssembly.instantiate(modulo, imports).then((i) => instalado(i, modulo), falha);
        return {};
      },
      stdin: leByte,
      stdout: escreve(1),
      stderr: escreve(2),
      temEntrada: temEntrada,
      esperaEntrada: (f) => {
        despeja(); // the prompt, before the wait
        espera = f;
        acorda();
        if (espera) {
          postMessage({ tipo: 'espera' });
        }
      },
      onAbort: falha,
    }));

    function inicia(pedido) {
      pronto.then((M) => {
        const FS = M.FS;
        FS.mkdir('/trabalho');
        pedido.pastas.forEach((p) => { criaCaminho(FS, '/trabalho/' + p); });
        pedido.arquivos.forEach((a) => {
          const i = a.nome.lastIndexOf('/');
          if (i > 0) {
            criaCaminho(FS, '/trabalho/' + a.nome.slice(0, i));
          }
          const caminho = '/trabalho/' + a.nome;
          FS.writeFile(caminho, a.dados, { canOwn: true });
          FS.utime(caminho, 0, 0);
          postos[a.nome] = FS.lookupPath(caminho).node;
        });
        FS.chdir('/trabalho');
        let status;
        try {
          status = M.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true });
        } catch (e) {
          falha(e);
          return;
        }
        Promise.resolve(status).then((s) => {
          // exit runs what atexit holds and flushes the streams, as it does
          // when main returns on a console; it ends by throwing its status.
          try {
            M._exit(s);
          } catch (e) {
            if (e && e.name === 'ExitStatus') {
              termina(M, e.status);
              return;
            }
            falha(e);
            return;
          }
          termina(M, s);
        }, falha);
      }, falha);
    }

    let guardados = []; // files sent ahead of the run, for a run that takes them
    self.onmessage = (ev) => {
      const m = ev.data;
      if (m.tipo === 'codigo') {
        recebe(m.modulo);
      } else if (m.tipo === 'arquivos') {
        guardados = m.arquivos;
      } else if (m.tipo === 'inicia') {
        if (!m.arquivos) {
          m.arquivos = guardados;
        }
        guardados = [];
        inicia(m);
      } else if (m.tipo === 'entrada') {
        entrada.push(m.bytes);
        acorda();
      } else if (m.tipo === 'fim') {
        acabou = true;
        acorda();
      }
    };
  }

  // A program is its emscripten glue (JavaScript, the worker's code with
  // trabalhador) and its WebAssembly, compiled once a page and handed to
  // each of its workers. Served over http(s), both are fetched as they are,
  // programas/<name>.js and programas/<name>.wasm (compiled as it arrives
  // where the server says application/wasm); a page opened as a file can
  // fetch nothing, but load a script: embutidos/<name>.js holds both, the
  // glue as a string and the WebAssembly in base64. Only the programs asked
  // for are loaded: one load a program, shared by all who ask for it while
  // it loads; one that failed is tried again when next asked for.
  const carregando = {};

  function carrega(programa) {
    if (!Object.prototype.hasOwnProperty.call(carregando, programa)) {
      carregando[programa] = leCodigo(programa);
      carregando[programa].catch(() => { delete carregando[programa]; });
    }
    return carregando[programa];
  }

  const servida = /^https?:$/.test(self.location.protocol);

  function busca(endereco) {
    return fetch(endereco).then((r) => {
      if (!r.ok) {
        throw new Error(`${endereco}: ${r.status}`);
      }
      return r;
    });
  }

  function compila(r) {
    const copia = r.clone();
    return WebAssembly.compileStreaming(r)
      .catch(() => copia.arrayBuffer().then((b) => WebAssembly.compile(b)));
  }

  function embutido(programa) {
    return new Promise((resolve, reject) => {
      const tem = () => self.Programas && Programas.codigo && Programas.codigo[programa];
      const pronto = () => {
        if (!tem()) {
          reject(new Error('programa desconhecido: ' + programa));
          return;
        }
        const bin = atob(Programas.wasm[programa]);
        const bytes = new Uint8Array(bin.length);
        for (let i = 0; i < bin.length; ++i) {
          bytes[i] = bin.charCodeAt(i);
        }
        // Kept once compiled: the string is large.
        delete Programas.wasm[programa];
        WebAssembly.compile(bytes).then((modulo) => resolve({ cola: Programas.codigo[programa], modulo }), reject);
      };
      if (tem()) {
        pronto();
        return;
      }
      const s = document.createElement('script');
      s.async = true;
      s.src = 'embutidos/' + programa + '.js';
      s.onload = pronto;
      s.onerror = () => reject(new Error('não foi possível carregar ' + programa));
      document.head.appendChild(s);
    });
  }

  function leCodigo(programa) {
    if (!/^[a-z]+$/.test(programa)) {
      return Promise.reject(new Error('programa desconhecido: ' + programa));
    }
    // Where fetching fails (a sandboxed frame, whose origin is no one's; a
    // host that refuses .wasm), the script a file's page loads.
    const partes = servida
      ? Promise.all([busca('programas/' + programa + '.js').then((r) => r.text()),
        busca('programas/' + programa + '.wasm').then(compila)])
        .then(([cola, modulo]) => ({ cola, modulo }), () => embutido(programa))
      : embutido(programa);
    return partes.then(({ cola, modulo }) => {
      const blob = new Blob([cola, '\n;(', trabalhador.toString(), ')();\n'], { type: 'text/javascript' });
      return { endereco: URL.createObjectURL(blob), modulo };
    }, (e) => {
      throw new Error(`não foi possível carregar ${programa}: ${(e && e.message) || e}`);
    });
  }

  // A worker of the program, its compiled code sent first.
  function trabalhadorDe(codigo) {
    const w = new Worker(codigo.endereco);
    w.postMessage({ tipo: 'codigo', modulo: codigo.modulo });
    return w;
  }

  // A worker made ahead for the next run, its module already made (the
  // run's start then skips the worker's start and the module's
  // compilation): one at a time, for the program last run or chosen. After a
  // run, it is also sent copies of the files the run left, while the page
  // is idle: a next run given those very files (the same arrays, as the page
  // keeps them) need not copy them at its start. What the worker says
  // before a run takes it (a failure to start) waits for that run.
  let reserva = null;

  function copias(arquivos) {
    return arquivos.map((a) => ({ nome: a.nome, dados: new Uint8Array(a.dados) }));
  }

  function prepara(programa, arquivos) {
    carrega(programa).then((codigo) => {
      let r = reserva;
      if (!r || r.programa !== programa) {
        if (r) {
          r.trabalho.terminate();
        }
        r = reserva = { programa: programa, trabalho: trabalhadorDe(codigo), antes: [], origens: null };
        r.trabalho.onmessage = r.trabalho.onerror = (ev) => {
          if (ev.type === 'error') {
            ev.preventDefault();
          }
          r.antes.push(ev);
        };
      }
      if (arquivos) {
        const c = copias(arquivos);
        r.trabalho.postMessage({ tipo: 'arquivos', arquivos: c }, c.map((a) => a.dados.buffer));
        r.origens = arquivos;
      }
    }, () => {});
  }

  function toma(programa, codigo) {
    const r = reserva;
    if (r && r.programa === programa) {
      reserva = null;
      return r;
    }
    return { trabalho: trabalhadorDe(codigo), antes: [], origens: null };
  }

  // Whether the files sent ahead are these, by name and by their arrays.
  function enviados(origens, dados) {
    return !!origens && origens.length === dados.length && dados.every((a) =>
      origens.some((b) => b.nome === a.nome && b.dados === a.dados));
  }

  function executa(op) {
    let trabalho = null;
    let pendentes = []; // messages sent before the worker exists
    let acabou = false;
    const aoEscrever = op.aoEscrever || (() => {});
    const aoEsperar = op.aoEsperar || (() => {});

    function manda(m) {
      if (acabou) {
        return;
      }
      if (trabalho) {
        trabalho.postMessage(m);
      } else {
        pendentes.push(m);
      }
    }

    // A file left as it was comes back as the caller's own bytes.
    function deVolta(a) {
      if (!a.mesmo) {
        return a;
      }
      const dado = dados.filter((b) => b.nome === a.nome)[0];
      return { nome: a.nome, dados: dado.dados, mesmo: true };
    }

    function fim(res) {
      if (acabou) {
        return;
      }
      acabou = true;
      if (trabalho) {
        trabalho.terminate();
      }
      op.aoTerminar(res);
      // The files as the run left them, the caller's own where untouched.
      const deixados = res.arquivos && !(op.pastas && op.pastas.length) && res.pastas.length === 0
        ? res.arquivos : null;
      // Once the page is idle: copying the files would delay what it shows
      // of the run's end.
      const depois = () => { prepara(op.programa, deixados); };
      if (typeof requestIdleCallback === 'function') {
        requestIdleCallback(depois);
      } else {
        setTimeout(depois, 0);
      }
    }

    let dados = []; // the files as read, for deVolta
    Promise.all([carrega(op.programa), op.arquivos || []]).then((r) => {
      const codigo = r[0];
      dados = r[1];
      if (acabou) {
        return;
      }
      const pronta = toma(op.programa, codigo);
      trabalho = pronta.trabalho;
      trabalho.onmessage = (ev) => {
        const m = ev.data;
        if (m.tipo === 'saida') {
          aoEscrever(m.bytes, m.fluxo);
        } else if (m.tipo === 'espera') {
          aoEsperar();
        } else if (m.tipo === 'fim') {
          fim({ status: m.status, arquivos: m.arquivos.map(deVolta), pastas: m.pastas });
        } else if (m.tipo === 'erro') {
          fim({ erro: m.texto });
        }
      };
      trabalho.onerror = (ev) => {
        ev.preventDefault();
        fim({ erro: ev.message || 'erro no programa' });
      };
      pronta.antes.forEach((ev) => {
        (ev.type === 'error' ? trabalho.onerror : trabalho.onmessage)(ev);
      });
      // The worker is handed a copy of each file, unless it holds one
      // already; the caller keeps its own.
      if (enviados(pronta.origens, dados)) {
        trabalho.postMessage({ tipo: 'inicia', arquivos: null, pastas: op.pastas || [] });
      } else {
        const c = copias(dados);
        trabalho.postMessage({ tipo: 'inicia', arquivos: c, pastas: op.pastas || [] },
          c.map((a) => a.dados.buffer));
      }
      pendentes.forEach((m) => { trabalho.postMessage(m); });
      pendentes = [];
    }, (e) => {
      fim({ erro: (e && e.message) || String(e) });
    });

    return {
      envia: (bytes) => { manda({ tipo: 'entrada', bytes: bytes }); },
      fimDaEntrada: () => { manda({ tipo: 'fim' }); },
      para: () => { fim({ parado: true }); },
    };
  }

  return { executa: executa, carrega: carrega, prepara: prepara };
})();
