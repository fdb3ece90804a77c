// The page: a terminal that types as a console does, the working folder kept
// in the browser, and the buttons around them. The programs themselves run
// through Executor (executor.js).
(function () {
  'use strict';

  // A file larger than this would leave too little memory for the page
  // and its program (each run holds a copy of the folder).
  var LIMITE_ARQUIVO = 128 * 1024 * 1024;

  var $ = function (id) { return document.getElementById(id); };
  var codifica = new TextEncoder();

  var pasta = new Map(); // file name -> Uint8Array
  var execucao = null;   // the program running, if any
  var nomeExecucao = '';
  var saida = [];        // what the last run wrote to its standard output
  var linha = '';        // the line being typed, not yet sent
  var entradaAcabou = false;

  // --- the terminal ---------------------------------------------------------

  var term = new Terminal({
    convertEol: true, // a program's "\n" is a console's line end
    cursorBlink: true,
    fontSize: 15,
    scrollback: 5000,
  });
  var ajuste = new FitAddon.FitAddon();
  term.loadAddon(ajuste);
  term.open($('terminal'));
  term.textarea.setAttribute('aria-label', 'Terminal');
  ajusta();
  window.addEventListener('resize', ajusta);

  function ajusta() {
    try {
      ajuste.fit();
    } catch (e) {
      // hidden or not laid out yet
    }
  }

  // Typed keys: the line is edited here and sent whole at Enter, as a
  // console sends it, so a program reads what a console would give it.
  term.onData(function (dados) {
    if (!execucao || entradaAcabou) {
      return;
    }
    if (dados.charAt(0) === '\x1b') {
      return; // arrows, function keys: no line editing beyond backspace
    }
    var chars = Array.from(dados);
    for (var i = 0; i < chars.length; ++i) {
      var c = chars[i];
      if (c === '\r' || c === '\n') {
        if (c === '\r' && chars[i + 1] === '\n') {
          ++i; // a pasted CR LF is one line end
        }
        enviaLinha('\n');
      } else if (c === '\x7f' || c === '\b') {
        apagaUltimo();
      } else if (c === '\x04') {
        if (linha === '') {
          terminaEntrada();
          return;
        }
        enviaLinha(''); // as a console does: what is typed, without a line end
      } else if (c === '\x03') {
        para();
        return;
      } else if (c >= ' ' || c === '\t') {
        linha += c;
        term.write(c);
      }
    }
  });

  function apagaUltimo() {
    if (linha === '') {
      return;
    }
    var chars = Array.from(linha);
    chars.pop();
    linha = chars.join('');
    term.write('\b \b');
  }

  function enviaLinha(fim) {
    var texto = linha + fim;
    linha = '';
    if (fim) {
      term.write('\r\n');
    }
    if (texto !== '') {
      execucao.envia(codifica.encode(texto));
    }
  }

  function terminaEntrada() {
    if (!execucao || entradaAcabou) {
      return;
    }
    if (linha !== '') {
      enviaLinha('');
    }
    entradaAcabou = true;
    execucao.fimDaEntrada();
    atualizaBotoes();
  }

  // --- running a program ----------------------------------------------------

  function estado(texto, rodando) {
    $('estado').textContent = texto;
    $('estado').classList.toggle('rodando', !!rodando);
  }

  function executa() {
    if (execucao) {
      return;
    }
    var nome = $('programa').value;
    nomeExecucao = nome;
    saida = [];
    linha = '';
    entradaAcabou = false;
    term.reset();
    estado('executando ' + nome, true);
    var arquivos = [];
    pasta.forEach(function (dados, n) { arquivos.push({ nome: n, dados: dados }); });
    execucao = Executor.executa({
      programa: nome,
      arquivos: arquivos,
      aoEscrever: function (bytes, fluxo) {
        if (fluxo === 1) {
          saida.push(bytes);
        }
        term.write(bytes);
      },
      aoTerminar: function (res) { terminou(nome, res); },
    });
    atualizaBotoes();
    term.focus();
  }

  function terminou(nome, res) {
    execucao = null;
    if (res.parado) {
      estado(nome + ' parado');
      term.write('\r\n[parado]\r\n');
    } else if (res.erro) {
      estado(nome + ' falhou: ' + res.erro);
    } else {
      estado(nome + ' terminou');
      trocaPasta(res.arquivos);
    }
    atualizaBotoes();
  }

  function para() {
    if (execucao) {
      execucao.para();
    }
  }

  function atualizaBotoes() {
    var rodando = !!execucao;
    $('executar').disabled = rodando;
    $('programa').disabled = rodando;
    $('parar').disabled = !rodando;
    $('fim-entrada').disabled = !rodando || entradaAcabou;
    $('linha').disabled = !rodando || entradaAcabou;
    $('enviar-linha').disabled = !rodando || entradaAcabou;
    $('baixar-saida').disabled = rodando || nomeExecucao === '';
    $('exemplos').disabled = rodando;
    $('limpar').disabled = rodando;
    $('enviar').disabled = rodando;
    document.querySelectorAll('#arquivos .apagar').forEach(function (b) { b.disabled = rodando; });
  }

  $('executar').addEventListener('click', executa);
  $('parar').addEventListener('click', para);
  $('fim-entrada').addEventListener('click', function () {
    terminaEntrada();
    term.focus();
  });
  $('baixar-saida').addEventListener('click', function () {
    baixa('saida.txt', new Blob(saida));
  });

  // The plain box, for touch screens where the terminal's hidden input fails:
  // its line goes as if typed in the terminal.
  $('form-linha').addEventListener('submit', function (ev) {
    ev.preventDefault();
    if (!execucao || entradaAcabou) {
      return;
    }
    linha += $('linha').value;
    term.write($('linha').value);
    $('linha').value = '';
    enviaLinha('\n');
  });

  $('leitor-tela').addEventListener('change', function () {
    term.options.screenReaderMode = $('leitor-tela').checked;
  });

  // --- the working folder ---------------------------------------------------

  function tamanho(n) {
    if (n < 1024) {
      return n + ' bytes';
    }
    if (n < 1024 * 1024) {
      return (n / 1024).toFixed(1).replace('.', ',') + ' KB';
    }
    return (n / (1024 * 1024)).toFixed(1).replace('.', ',') + ' MB';
  }

  function mostraPasta() {
    var lista = $('arquivos');
    lista.textContent = '';
    Array.from(pasta.keys()).sort().forEach(function (nome) {
      var li = document.createElement('li');
      var n = document.createElement('span');
      n.className = 'nome';
      n.textContent = nome;
      var t = document.createElement('span');
      t.className = 'tamanho';
      t.textContent = tamanho(pasta.get(nome).length);
      li.append(n, t,
        botao('Baixar', 'Baixar ' + nome, function () { baixa(nome, new Blob([pasta.get(nome)])); }),
        botao('Ver', 'Ver ' + nome, function () { mostraArquivo(nome); }),
        botao('Apagar', 'Apagar ' + nome, function () { apaga(nome); }, 'apagar'));
      lista.appendChild(li);
    });
    $('pasta-vazia').hidden = pasta.size > 0;
    atualizaBotoes();
  }

  function botao(texto, rotulo, acao, classe) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = texto;
    b.setAttribute('aria-label', rotulo);
    if (classe) {
      b.className = classe;
    }
    b.addEventListener('click', acao);
    return b;
  }

  function baixa(nome, blob) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = nome;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  }

  function mostraArquivo(nome) {
    var texto = new TextDecoder('utf-8').decode(pasta.get(nome));
    $('visor-titulo').textContent = nome;
    $('visor-texto').textContent = texto === '' ? '(arquivo vazio)' : texto;
    $('visor').showModal();
  }

  function aviso(texto) {
    $('aviso').textContent = texto;
  }

  function apaga(nome) {
    pasta.delete(nome);
    banco.apaga(nome);
    mostraPasta();
  }

  function poe(nome, dados) {
    pasta.set(nome, dados);
    banco.grava(nome, dados);
  }

  // After a run the folder is what the program left in it.
  function trocaPasta(arquivos) {
    var novos = new Map();
    arquivos.forEach(function (a) {
      if (a.nome.indexOf('/') < 0) {
        novos.set(a.nome, a.dados);
        if (!a.mesmo) {
          banco.grava(a.nome, a.dados);
        }
      }
    });
    pasta.forEach(function (dados, nome) {
      if (!novos.has(nome)) {
        banco.apaga(nome);
      }
    });
    pasta = novos;
    mostraPasta();
  }

  function recebe(arquivos) {
    if (execucao) {
      return;
    }
    var recusados = [];
    var lidos = Array.from(arquivos).map(function (f) {
      if (f.size > LIMITE_ARQUIVO) {
        recusados.push(f.name);
        return Promise.resolve();
      }
      return f.arrayBuffer().then(function (b) { poe(f.name, new Uint8Array(b)); }, function () {
        recusados.push(f.name);
      });
    });
    Promise.all(lidos).then(function () {
      aviso(recusados.length === 0 ? '' : recusados.join(', ')
        + ': grande demais para a pagina (o limite e de 128 MB por arquivo) ou ilegivel;'
        + ' nao foi enviado. Use os programas no computador para arquivos assim.');
      mostraPasta();
    });
  }

  $('enviar').addEventListener('change', function () {
    recebe($('enviar').files);
    $('enviar').value = '';
  });

  var zona = $('pasta');
  zona.addEventListener('dragover', function (ev) {
    ev.preventDefault();
    zona.classList.add('arrastando');
  });
  zona.addEventListener('dragleave', function () { zona.classList.remove('arrastando'); });
  zona.addEventListener('drop', function (ev) {
    ev.preventDefault();
    zona.classList.remove('arrastando');
    recebe(ev.dataTransfer.files);
  });

  $('exemplos').addEventListener('click', function () {
    Object.keys(Programas.exemplos).forEach(function (nome) {
      var bin = atob(Programas.exemplos[nome]);
      var dados = new Uint8Array(bin.length);
      for (var i = 0; i < bin.length; ++i) {
        dados[i] = bin.charCodeAt(i);
      }
      poe(nome, dados);
    });
    aviso('');
    mostraPasta();
  });

  $('limpar').addEventListener('click', function () {
    pasta = new Map();
    banco.limpa();
    aviso('');
    mostraPasta();
  });

  // --- the folder kept in the browser (IndexedDB) ---------------------------

  var banco = (function () {
    var aberto = new Promise(function (resolve) {
      var pedido;
      try {
        pedido = indexedDB.open('programas', 1);
      } catch (e) {
        resolve(null);
        return;
      }
      pedido.onupgradeneeded = function () { pedido.result.createObjectStore('pasta'); };
      pedido.onsuccess = function () { resolve(pedido.result); };
      pedido.onerror = function () { resolve(null); };
    });
    function faz(acao) {
      return aberto.then(function (db) {
        if (!db) {
          return null;
        }
        return new Promise(function (resolve) {
          var tr = db.transaction('pasta', 'readwrite');
          var res = acao(tr.objectStore('pasta'));
          tr.oncomplete = function () { resolve(res && res.result); };
          tr.onerror = tr.onabort = function () {
            aviso('O navegador nao guardou a pasta; ela se perde ao recarregar a pagina.');
            resolve(null);
          };
        });
      });
    }
    return {
      grava: function (nome, dados) { return faz(function (s) { s.put(dados, nome); }); },
      apaga: function (nome) { return faz(function (s) { s.delete(nome); }); },
      limpa: function () { return faz(function (s) { s.clear(); }); },
      le: function () {
        return faz(function (s) {
          var todos = new Map();
          s.openCursor().onsuccess = function (ev) {
            var c = ev.target.result;
            if (c) {
              todos.set(c.key, new Uint8Array(c.value));
              c.continue();
            }
          };
          return { get result() { return todos; } };
        });
      },
    };
  })();

  atualizaBotoes();
  mostraPasta();
  banco.le().then(function (guardados) {
    if (guardados && pasta.size === 0) {
      pasta = guardados;
      mostraPasta();
    }
    document.body.dataset.pronta = 'sim';
  });
})();
