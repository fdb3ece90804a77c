// The page's program runner: runs one of the programs, compiled to
// WebAssembly, in a worker of its own, in a working folder of the files it is
// given, and hands back its console bytes and the files it leaves. The page
// and the tests use it alike.
//
//   var execucao = Executor.executa({
//     programa: 'raiz',
//     arquivos: [{ nome: 'pesquisa.txt', dados: Uint8Array }],  // may be 'a/b',
//                                     // or a promise of them: the run starts
//                                     // once they are read
//     pastas: ['homens.txt'],                // folders, empty or not
//     aoEscrever: function (bytes, fluxo) {}, // 1 standard output, 2 error
//     aoEsperar: function () {},      // a read finds nothing sent: the
//                                     // program waits for input
//     aoTerminar: function (res) {},  // { status, arquivos, pastas }, { erro }
//                                     // or { parado }; a file the program
//                                     // left untouched has mesmo: true
//   });
//   execucao.envia(bytes); execucao.fimDaEntrada(); execucao.para();
//   Executor.prepara('raiz');  // a worker made ahead for raiz's next run
//   Executor.carrega('raiz');  // raiz's code loaded ahead (a promise)
//
// A worker keeps the page responsive however long a program runs, and
// ending it stops the program at once, its working folder untouched.
var Executor = (function () {
  'use strict';

  // Runs in the worker, after the program's module: the module's console is
  // the page's, its working folder /trabalho. The worker is made from this
  // function's source text, so it may use no name from outside it: only its
  // own, the worker's globals and the module's Programa.
  function trabalhador() {
    var BLOCO_SAIDA = 1 << 16;
    var entrada = [];   // chunks sent by the page, not yet read
    var posEntrada = 0; // in the first chunk
    var acabou = false; // the page ended the input
    var espera = null;  // the read waiting for input
    var saidas = { 1: [], 2: [] };

    function despeja() {
      [1, 2].forEach(function (fluxo) {
        if (saidas[fluxo].length > 0) {
          var bytes = new Uint8Array(saidas[fluxo]);
          saidas[fluxo] = [];
          postMessage({ tipo: 'saida', fluxo: fluxo, bytes: bytes }, [bytes.buffer]);
        }
      });
    }

    function escreve(fluxo) {
      return function (byte) {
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
      for (var i = 0; i < entrada.length; ++i) {
        if ((i === 0 ? posEntrada : 0) < entrada[i].length) {
          return true;
        }
      }
      return acabou;
    }

    function acorda() {
      if (espera && temEntrada()) {
        var f = espera;
        espera = null;
        f();
      }
    }

    function criaCaminho(FS, caminho) {
      var partes = caminho.split('/');
      var atual = '';
      for (var i = 0; i < partes.length; ++i) {
        atual += (i ? '/' : '') + partes[i];
        if (!FS.analyzePath(atual).exists) {
          FS.mkdir(atual);
        }
      }
    }

    // The files laid before the run, by path: their nodes, whose time is
    // set to 0, so that any write, truncation or replacement shows.
    var postos = {};

    // Every file and folder under the working folder, by relative path; a
    // file the program left as it was laid goes back by name only.
    function colhe(FS, pasta, prefixo, res) {
      FS.readdir(pasta).forEach(function (nome) {
        if (nome === '.' || nome === '..') {
          return;
        }
        var caminho = pasta + '/' + nome;
        var rel = prefixo + nome;
        var modo = FS.lstat(caminho).mode;
        if (FS.isDir(modo)) {
          res.pastas.push(rel);
          colhe(FS, caminho, rel + '/', res);
        } else if (FS.isFile(modo)) {
          var no = FS.lookupPath(caminho).node;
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
      var c = no.contents;
      if ((c instanceof Uint8Array || c instanceof Int8Array) && c.byteOffset === 0
          && c.length === no.usedBytes && c.buffer.byteLength === c.length) {
        return new Uint8Array(c.buffer);
      }
      return FS.readFile(caminho);
    }

    function termina(M, status) {
      despeja();
      var res = colhe(M.FS, '/trabalho', '', { tipo: 'fim', status: status, arquivos: [], pastas: [] });
      postMessage(res, res.arquivos.filter(function (a) { return a.dados; })
        .map(function (a) { return a.dados.buffer; }));
    }

    function falha(e) {
      despeja();
      postMessage({ tipo: 'erro', texto: String((e && e.message) || e) });
    }

    // The module is made as the worker starts, before a run is asked of
    // it (the page keeps one worker ready: executa below); a run lays its
    // files and calls main.
    var pronto = self.Programa({
      stdin: leByte,
      stdout: escreve(1),
      stderr: escreve(2),
      temEntrada: temEntrada,
      esperaEntrada: function (f) {
        despeja(); // the prompt, before the wait
        espera = f;
        acorda();
        if (espera) {
          postMessage({ tipo: 'espera' });
        }
      },
      onAbort: falha,
    });

    function inicia(pedido) {
      pronto.then(function (M) {
        var FS = M.FS;
        FS.mkdir('/trabalho');
        pedido.pastas.forEach(function (p) { criaCaminho(FS, '/trabalho/' + p); });
        pedido.arquivos.forEach(function (a) {
          var i = a.nome.lastIndexOf('/');
          if (i > 0) {
            criaCaminho(FS, '/trabalho/' + a.nome.slice(0, i));
          }
          var caminho = '/trabalho/' + a.nome;
          FS.writeFile(caminho, a.dados, { canOwn: true });
          FS.utime(caminho, 0, 0);
          postos[a.nome] = FS.lookupPath(caminho).node;
        });
        FS.chdir('/trabalho');
        var status;
        try {
          status = M.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true });
        } catch (e) {
          falha(e);
          return;
        }
        Promise.resolve(status).then(function (s) {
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

    var guardados = []; // files sent ahead of the run, for a run that takes them
    self.onmessage = function (ev) {
      var m = ev.data;
      if (m.tipo === 'arquivos') {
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

  // Each program's module is a script of its own, programas/<name>.js,
  // that keeps its code as a string: a page opened as a file can load a
  // script, but fetch nothing, and a worker needs the code as text.
  // One load a program, shared by all who ask for it while it loads; one
  // that failed is tried again when next asked for.
  var carregando = {};

  function carrega(programa) {
    if (!Object.prototype.hasOwnProperty.call(carregando, programa)) {
      carregando[programa] = leCodigo(programa);
      carregando[programa].catch(function () { delete carregando[programa]; });
    }
    return carregando[programa];
  }

  function leCodigo(programa) {
    return new Promise(function (resolve, reject) {
      var pronto = function () {
        var codigo = self.Programas && Programas.codigo && Programas.codigo[programa];
        if (!codigo) {
          reject(new Error('programa desconhecido: ' + programa));
          return;
        }
        var blob = new Blob([codigo, '\n;(', trabalhador.toString(), ')();\n'],
          { type: 'text/javascript' });
        resolve(URL.createObjectURL(blob));
      };
      if (!/^[a-z]+$/.test(programa)) {
        reject(new Error('programa desconhecido: ' + programa));
      } else if (self.Programas && Programas.codigo && Programas.codigo[programa]) {
        pronto();
      } else {
        var s = document.createElement('script');
        s.async = true;
        s.src = 'programas/' + programa + '.js';
        s.onload = pronto;
        s.onerror = function () { reject(new Error('não foi possível carregar ' + programa)); };
        document.head.appendChild(s);
      }
    });
  }

  // A worker made ahead for the next run, its module already made (the
  // run's start then skips the worker's start and the module's
  // compilation): one at a time, for the program last run or chosen. After a
  // run, it is also sent copies of the files the run left, while the page
  // is idle: a next run given those very files (the same arrays, as the page
  // keeps them) need not copy them at its start. What the worker says
  // before a run takes it (a failure to start) waits for that run.
  var reserva = null;

  function copias(arquivos) {
    return arquivos.map(function (a) { return { nome: a.nome, dados: new Uint8Array(a.dados) }; });
  }

  function prepara(programa, arquivos) {
    carrega(programa).then(function (endereco) {
      var r = reserva;
      if (!r || r.programa !== programa) {
        if (r) {
          r.trabalho.terminate();
        }
        r = reserva = { programa: programa, trabalho: new Worker(endereco), antes: [], origens: null };
        r.trabalho.onmessage = r.trabalho.onerror = function (ev) {
          if (ev.type === 'error') {
            ev.preventDefault();
          }
          r.antes.push(ev);
        };
      }
      if (arquivos) {
        var c = copias(arquivos);
        r.trabalho.postMessage({ tipo: 'arquivos', arquivos: c }, c.map(function (a) { return a.dados.buffer; }));
        r.origens = arquivos;
      }
    }, function () {});
  }

  function toma(programa, endereco) {
    var r = reserva;
    if (r && r.programa === programa) {
      reserva = null;
      return r;
    }
    return { trabalho: new Worker(endereco), antes: [], origens: null };
  }

  // Whether the files sent ahead are these, by name and by their arrays.
  function enviados(origens, dados) {
    return !!origens && origens.length === dados.length && dados.every(function (a) {
      return origens.some(function (b) { return b.nome === a.nome && b.dados === a.dados; });
    });
  }

  function executa(op) {
    var trabalho = null;
    var pendentes = []; // messages sent before the worker exists
    var acabou = false;
    var aoEscrever = op.aoEscrever || function () {};
    var aoEsperar = op.aoEsperar || function () {};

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
      var dado = dados.filter(function (b) { return b.nome === a.nome; })[0];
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
      var deixados = res.arquivos && !(op.pastas && op.pastas.length) && res.pastas.length === 0
        ? res.arquivos : null;
      // Once the page is idle: copying the files would delay what it shows
      // of the run's end.
      var depois = function () { prepara(op.programa, deixados); };
      if (typeof requestIdleCallback === 'function') {
        requestIdleCallback(depois);
      } else {
        setTimeout(depois, 0);
      }
    }

    var dados = []; // the files as read, for deVolta
    Promise.all([carrega(op.programa), op.arquivos || []]).then(function (r) {
      var endereco = r[0];
      dados = r[1];
      if (acabou) {
        return;
      }
      var pronta = toma(op.programa, endereco);
      trabalho = pronta.trabalho;
      trabalho.onmessage = function (ev) {
        var m = ev.data;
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
      trabalho.onerror = function (ev) {
        ev.preventDefault();
        fim({ erro: ev.message || 'erro no programa' });
      };
      pronta.antes.forEach(function (ev) {
        (ev.type === 'error' ? trabalho.onerror : trabalho.onmessage)(ev);
      });
      // The worker is handed a copy of each file, unless it holds one
      // already; the caller keeps its own.
      if (enviados(pronta.origens, dados)) {
        trabalho.postMessage({ tipo: 'inicia', arquivos: null, pastas: op.pastas || [] });
      } else {
        var c = copias(dados);
        trabalho.postMessage({ tipo: 'inicia', arquivos: c, pastas: op.pastas || [] },
          c.map(function (a) { return a.dados.buffer; }));
      }
      pendentes.forEach(function (m) { trabalho.postMessage(m); });
      pendentes = [];
    }, function (e) {
      fim({ erro: (e && e.message) || String(e) });
    });

    return {
      envia: function (bytes) { manda({ tipo: 'entrada', bytes: bytes }); },
      fimDaEntrada: function () { manda({ tipo: 'fim' }); },
      para: function () { fim({ parado: true }); },
      terminou: function () { return acabou; },
    };
  }

  return { executa: executa, carrega: carrega, prepara: prepara };
})();
