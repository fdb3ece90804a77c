// The page: a terminal that types as a console does, the working folder kept
// in the browser and shared by its tabs, and the buttons around them. The
// programs themselves run through Executor (executor.js); what the page says
// of each is its folder's programa.json (descricoes.js).
(function () {
  'use strict';

  // A file larger than this would leave too little memory for the page
  // and its program (a run holds a copy of the files it may open).
  var LIMITE_ARQUIVO = 128 * 1024 * 1024;
  // Ver shows no more than this at once: a whole survey would freeze the tab.
  var LIMITE_VISOR = 64 * 1024;

  var $ = function (id) { return document.getElementById(id); };
  var codifica = new TextEncoder();
  var descricoes = (self.Programas && Programas.descricao) || {};

  var pasta = new Map(); // file name -> Uint8Array, as the shared folder holds it
  var execucao = null;   // the program running, or starting, if any
  var nomeExecucao = '';
  var execucoes = 0;     // runs started, so a late status is not the next run's
  var saida = [];        // what the last run wrote to its standard output
  var linha = '';        // the line being typed, not yet sent
  var entradaAcabou = false;
  var toque = false;     // Executar was touched: the student types in the plain box
  var entradaEscolhida = false; // the student chose Entrada for this program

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
  var caixa = term.textarea;
  caixa.setAttribute('aria-label', 'Terminal');
  ajusta();
  window.addEventListener('resize', ajusta);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', function () { mostraCursor(); });
  }

  function ajusta() {
    try {
      ajuste.fit();
    } catch (e) {
      // hidden or not laid out yet
    }
    mostraCursor();
  }

  // The terminal's hidden text box is read here, before xterm.js sees it:
  // each key, paste and composition is taken whole, at once and in the
  // order it came (xterm.js reads a composition back from the box a moment
  // later, and on a busy machine a paste or a key has changed the box by
  // then). Tab is left to the browser, so it leaves the terminal as it
  // leaves any control: a program never needs a typed Tab.
  var compondo = false;
  function capta(tipo, f) {
    window.addEventListener(tipo, function (ev) {
      if (ev.target === caixa) {
        ev.stopImmediatePropagation();
        f(ev);
      }
    }, true);
  }

  capta('keydown', function (ev) {
    if (compondo || ev.isComposing || ev.keyCode === 229) {
      return; // the input method's
    }
    var k = ev.key;
    var ctrl = ev.ctrlKey && !ev.altKey && !ev.metaKey;
    if (k === 'Enter') {
      ev.preventDefault();
      poeTexto('\n');
    } else if (k === 'Backspace') {
      ev.preventDefault();
      apagaUltimo();
    } else if (ctrl && (k === 'd' || k === 'D')) {
      ev.preventDefault();
      ctrlD();
    } else if ((ctrl || ev.metaKey) && (k === 'c' || k === 'C')) {
      // As the Windows terminal: a selection is copied; without one,
      // Ctrl+C stops the program.
      ev.preventDefault();
      if (term.hasSelection()) {
        copia(term.getSelection());
        term.clearSelection();
      } else if (ctrl && !ev.shiftKey) {
        para();
      }
    } else if (k === 'PageUp' || k === 'PageDown') {
      ev.preventDefault();
      term.scrollPages(k === 'PageUp' ? -1 : 1);
    }
    // Anything else (Tab, Ctrl+V, a letter, a dead key) goes its usual way:
    // focus, a paste, an input.
  });
  capta('keypress', function () {});
  capta('keyup', function () {});
  capta('beforeinput', function () {});
  capta('compositionstart', function () { compondo = true; });
  capta('compositionupdate', function () {});
  capta('compositionend', function (ev) {
    compondo = false;
    caixa.value = '';
    poeTexto(ev.data || '');
  });
  capta('input', function (ev) {
    if (compondo || ev.isComposing) {
      return;
    }
    if (ev.inputType === 'deleteContentBackward') {
      apagaUltimo();
    } else if (ev.inputType === 'insertLineBreak' || ev.inputType === 'insertParagraph') {
      poeTexto('\n');
    } else if (ev.data) {
      poeTexto(ev.data);
    }
    caixa.value = '';
  });
  capta('paste', function (ev) {
    ev.preventDefault();
    caixa.value = '';
    poeTexto(ev.clipboardData ? ev.clipboardData.getData('text/plain') : '');
  });

  function copia(texto) {
    var f = function (ev) {
      ev.stopImmediatePropagation();
      ev.preventDefault();
      ev.clipboardData.setData('text/plain', texto);
    };
    window.addEventListener('copy', f, true);
    var feito = false;
    try {
      feito = document.execCommand('copy');
    } catch (e) {
      feito = false;
    }
    window.removeEventListener('copy', f, true);
    if (!feito && navigator.clipboard) {
      navigator.clipboard.writeText(texto).catch(function () {});
    }
  }

  // Text typed, pasted or composed: the line is edited here and sent whole
  // at its end, as a console sends it. A pasted CR LF or lone CR is one line
  // end; other control characters are no text, and are dropped.
  function poeTexto(texto) {
    if (!execucao || entradaAcabou) {
      return;
    }
    term.scrollToBottom();
    var chars = Array.from(texto);
    var eco = '';
    for (var i = 0; i < chars.length; ++i) {
      var c = chars[i];
      if (c === '\r' || c === '\n') {
        if (c === '\r' && chars[i + 1] === '\n') {
          ++i;
        }
        if (eco) {
          term.write(eco);
          eco = '';
        }
        enviaLinha('\n');
      } else if (c === '\t' || (c >= ' ' && c !== '\x7f' && !(c >= '\x80' && c <= '\x9f'))) {
        linha += c;
        eco += c;
      }
    }
    if (eco) {
      term.write(eco);
    }
    mostraCursor();
  }

  function apagaUltimo() {
    if (!execucao || entradaAcabou || linha === '') {
      return;
    }
    var chars = Array.from(linha);
    chars.pop();
    linha = chars.join('');
    term.write('\b \b');
  }

  function ctrlD() {
    if (!execucao || entradaAcabou) {
      return;
    }
    if (linha === '') {
      terminaEntrada();
    } else {
      enviaLinha(''); // as a console does: what is typed, without a line end
    }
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

  // The line being typed stays in view, at 200 % zoom or above a phone's
  // keyboard as well: the window is scrolled to the cursor's row.
  var vistaPedida = false;
  term.onWriteParsed(function () { mostraCursor(); });
  function mostraCursor() {
    if (vistaPedida) {
      return;
    }
    vistaPedida = true;
    requestAnimationFrame(function () {
      vistaPedida = false;
      var alvo = null;
      if (document.activeElement === caixa) {
        var linhas = term.element && term.element.querySelector('.xterm-rows');
        alvo = linhas && linhas.children[term.buffer.active.cursorY];
      } else if (document.activeElement === $('linha')) {
        alvo = $('linha');
      }
      if (!alvo) {
        return;
      }
      var r = alvo.getBoundingClientRect();
      var vv = window.visualViewport;
      var topo = vv ? vv.offsetTop : 0;
      var base = topo + (vv ? vv.height : window.innerHeight);
      var margem = 4; // whole pixels, clear of the edge
      if (r.bottom > base) {
        window.scrollBy(0, Math.ceil(r.bottom - base) + margem);
      } else if (r.top < topo) {
        window.scrollBy(0, Math.floor(r.top - topo) - margem);
      }
    });
  }

  // --- running a program ----------------------------------------------------

  function estado(texto, rodando) {
    $('estado').textContent = texto;
    $('estado').classList.toggle('rodando', !!rodando);
  }

  // Where the student types: the plain box on a touch screen, else the terminal.
  function foca() {
    var alvo = toque && !$('linha').disabled ? $('linha') : caixa;
    alvo.focus({ preventScroll: true });
    if (alvo === $('linha')) {
      alvo.scrollIntoView({ block: 'center' });
    } else {
      mostraCursor();
    }
  }

  function descricao(nome) {
    return descricoes[nome] || { dialogo: true, le: [], grava: [], entrada: '', resumo: '', explicacao: [] };
  }

  function executa(ev) {
    toque = !!ev && (ev.pointerType === 'touch' || ev.pointerType === 'pen');
    if (execucao) {
      foca(); // a second click: one run, and the focus stays where one types
      return;
    }
    var nome = $('programa').value;
    var d = descricao(nome);
    var arquivoEntrada = $('entrada').disabled ? '' : $('entrada').value;
    // Only the files the program may open go into its worker, as the
    // shared folder holds them now (another tab may have changed them).
    var nomes = d.le.concat(d.grava).filter(function (n, i, t) { return t.indexOf(n) === i; });
    var lidos = banco.atuais(arquivoEntrada ? nomes.concat([arquivoEntrada]) : nomes);
    var dados = lidos.then(function (m) {
      return nomes.filter(function (n) { return m.has(n); })
        .map(function (n) { return { nome: n, dados: m.get(n) }; });
    });
    nomeExecucao = nome;
    saida = [];
    linha = '';
    entradaAcabou = !!arquivoEntrada;
    term.reset();
    ++execucoes;
    aviso('');
    estado('executando ' + nome + (arquivoEntrada ? ' < ' + arquivoEntrada : ''), true);
    var dadosLidos = [];
    execucao = Executor.executa({
      programa: nome,
      arquivos: dados.then(function (a) { dadosLidos = a; return a; }),
      aoEscrever: function (bytes, fluxo) {
        if (fluxo === 1) {
          saida.push(bytes);
        }
        term.write(bytes);
      },
      aoTerminar: function (res) { terminou(nome, res, dadosLidos); },
    });
    if (arquivoEntrada) {
      // As < does in a console: the file is the input, and its end the input's end.
      var ex = execucao;
      lidos.then(function (m) {
        ex.envia(m.get(arquivoEntrada) || new Uint8Array(0));
        ex.fimDaEntrada();
      });
    }
    atualizaBotoes();
    foca();
  }

  function terminou(nome, res, dados) {
    execucao = null;
    // The status changes once the terminal shows all the program wrote:
    // written, then drawn (xterm.js draws at the next frame).
    var vez = ++execucoes;
    var diz = function (texto) {
      term.write('', function () {
        requestAnimationFrame(function () {
          if (vez === execucoes) {
            estado(texto);
          }
        });
      });
    };
    if (res.parado) {
      term.write('\r\n[parado]\r\n');
      diz(nome + ' parado');
    } else if (res.erro) {
      diz(nome + ' falhou: ' + res.erro);
    } else {
      var mudou = guardaResultado(dados, res.arquivos);
      var texto = nome + (res.status === 0 ? ' terminou' : ' terminou com erro');
      if (mudou.gravados.length > 0) {
        texto += '; gravou ' + mudou.gravados.join(', ');
      }
      if (mudou.apagados.length > 0) {
        texto += '; apagou ' + mudou.apagados.join(', ');
      }
      diz(texto);
      quaseNomes(descricao(nome).le, dados);
    }
    atualizaBotoes();
  }

  // After a run, the folder holds what the program wrote: the files it left
  // untouched, and those it was not given, are not written back, so no copy
  // taken at the start overwrites what another tab did meanwhile.
  function guardaResultado(dados, arquivos) {
    var gravados = [];
    var apagados = [];
    var deixados = {};
    arquivos.forEach(function (a) {
      deixados[a.nome] = true;
      if (!a.mesmo && a.nome.indexOf('/') < 0) {
        poe(a.nome, a.dados);
        gravados.push(a.nome);
      }
    });
    dados.forEach(function (a) {
      if (!deixados[a.nome]) {
        remove(a.nome);
        apagados.push(a.nome);
      }
    });
    mostraPasta();
    return { gravados: gravados.sort(), apagados: apagados.sort() };
  }

  // A file the program reads is missing, and the folder holds one whose name
  // differs only in case or by an added .txt: the page names both.
  function quaseNomes(le, dadosRun) {
    var nomes = dadosRun.map(function (a) { return a.nome; });
    var partes = [];
    le.forEach(function (certo) {
      if (nomes.indexOf(certo) >= 0 || pasta.has(certo)) {
        return;
      }
      var baixo = certo.toLowerCase();
      pasta.forEach(function (_, outro) {
        var o = outro.toLowerCase();
        if (o === baixo || o === baixo + '.txt') {
          partes.push({ certo: certo, outro: outro });
        }
      });
    });
    if (partes.length === 0) {
      return;
    }
    var el = $('aviso');
    el.textContent = '';
    partes.forEach(function (p) {
      var t = document.createElement('p');
      t.textContent = 'O programa procura ' + p.certo + ', que não está na pasta; a pasta tem '
        + p.outro + ' (os nomes diferem ' + (p.outro.toLowerCase() === p.certo.toLowerCase()
          ? 'só em maiúsculas e minúsculas' : 'por um .txt a mais') + '). ';
      t.appendChild(botao('Renomear ' + p.outro, 'Renomear ' + p.outro + ' para ' + p.certo, function () {
        renomeia(p.outro, p.certo);
        aviso(p.outro + ' agora se chama ' + p.certo + '.');
      }));
      el.appendChild(t);
    });
  }

  function para() {
    if (execucao) {
      execucao.para();
    }
  }

  function atualizaBotoes() {
    var rodando = !!execucao;
    // Executar stays focusable while a program runs: a second click or
    // Enter takes the focus back to where the student types.
    $('executar').setAttribute('aria-disabled', rodando ? 'true' : 'false');
    $('programa').disabled = rodando;
    $('entrada').disabled = rodando || !descricao($('programa').value).dialogo;
    $('parar').disabled = !rodando;
    $('fim-entrada').disabled = !rodando || entradaAcabou;
    $('linha').disabled = !rodando || entradaAcabou;
    $('enviar-linha').disabled = !rodando || entradaAcabou;
    $('baixar-saida').disabled = rodando || nomeExecucao === '';
  }

  // What the chosen program does, asks, reads and writes, outside the
  // terminal; its sample input chosen as Entrada when the folder has it.
  function mostraSobre() {
    var nome = $('programa').value;
    var d = descricao(nome);
    var el = $('sobre');
    el.textContent = '';
    var titulo = document.createElement('p');
    titulo.className = 'resumo';
    titulo.textContent = nome + (d.resumo ? ': ' + d.resumo : '');
    el.appendChild(titulo);
    d.explicacao.forEach(function (l) {
      var p = document.createElement('p');
      p.textContent = l;
      el.appendChild(p);
    });
    var arquivos = [];
    if (d.le.length > 0) {
      arquivos.push('lê ' + d.le.join(', '));
    }
    if (d.grava.length > 0) {
      arquivos.push('grava ' + d.grava.join(', '));
    }
    if (arquivos.length > 0) {
      var a = document.createElement('p');
      a.textContent = 'Arquivos da pasta: ' + arquivos.join('; ') + '.';
      el.appendChild(a);
    }
  }

  function mostraEntradas() {
    var sel = $('entrada');
    var atual = sel.value;
    var d = descricao($('programa').value);
    while (sel.options.length > 1) {
      sel.remove(1);
    }
    Array.from(pasta.keys()).sort().forEach(function (n) {
      sel.add(new Option(n, n));
    });
    if (!entradaEscolhida) {
      atual = d.dialogo && pasta.has(d.entrada) ? d.entrada : '';
    }
    sel.value = pasta.has(atual) ? atual : '';
    atualizaBotoes();
  }

  $('programa').addEventListener('change', function () {
    entradaEscolhida = false;
    mostraSobre();
    mostraEntradas();
  });
  $('entrada').addEventListener('change', function () { entradaEscolhida = true; });

  $('executar').addEventListener('click', executa);
  $('parar').addEventListener('click', para);
  $('fim-entrada').addEventListener('click', function () {
    terminaEntrada();
    foca();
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
    var v = $('linha').value;
    $('linha').value = '';
    poeTexto(v.replace(/[\r\n]/g, '') + '\n');
    mostraCursor();
  });
  $('linha').addEventListener('focus', function () { mostraCursor(); });

  $('leitor-tela').addEventListener('change', function () {
    term.options.screenReaderMode = $('leitor-tela').checked;
  });

  // --- the working folder ---------------------------------------------------

  function tamanho(n) {
    if (n < 1024) {
      return n + (n === 1 ? ' byte' : ' bytes');
    }
    if (n < 1024 * 1024) {
      return (n / 1024).toFixed(1).replace('.', ',') + ' KB';
    }
    return (n / (1024 * 1024)).toFixed(1).replace('.', ',') + ' MB';
  }

  function mostraPasta() {
    var lista = $('arquivos');
    var focado = document.activeElement && lista.contains(document.activeElement)
      ? document.activeElement.getAttribute('aria-label') : null;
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
        botao('Renomear', 'Renomear ' + nome, function () { pedeNome(nome); }),
        botao('Apagar', 'Apagar ' + nome, function () { apaga(nome); }));
      lista.appendChild(li);
    });
    $('pasta-vazia').hidden = pasta.size > 0;
    // A list redrawn under the keyboard's focus keeps it on the same button.
    if (focado) {
      var b = Array.from(lista.querySelectorAll('button')).filter(function (x) {
        return x.getAttribute('aria-label') === focado;
      })[0];
      (b || $('titulo-pasta')).focus();
    }
    mostraEntradas();
  }

  function botao(texto, rotulo, acao) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = texto;
    if (rotulo !== texto) {
      b.setAttribute('aria-label', rotulo);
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

  // Where to cut a file's first bytes without halving a character.
  function corte(bytes, max, tipo) {
    if (bytes.length <= max) {
      return bytes.length;
    }
    if (tipo) {
      var c = max - (max % 2);
      var u = tipo === 'utf-16be' ? (bytes[c - 2] << 8) | bytes[c - 1] : (bytes[c - 1] << 8) | bytes[c - 2];
      return u >= 0xd800 && u < 0xdc00 ? c - 2 : c; // not half a surrogate pair
    }
    var i = max;
    while (i > max - 4 && i > 0 && (bytes[i] & 0xc0) === 0x80) {
      --i;
    }
    return i;
  }

  // UTF-16 by its byte order mark, or by the zero bytes of mostly ASCII text.
  function utf16(bytes) {
    if (bytes.length >= 2 && bytes[0] === 0xff && bytes[1] === 0xfe) {
      return 'utf-16le';
    }
    if (bytes.length >= 2 && bytes[0] === 0xfe && bytes[1] === 0xff) {
      return 'utf-16be';
    }
    var n = Math.min(bytes.length, 4096) & ~1;
    var zerosPares = 0;
    var zerosImpares = 0;
    for (var i = 0; i < n; i += 2) {
      zerosPares += bytes[i] === 0 ? 1 : 0;
      zerosImpares += bytes[i + 1] === 0 ? 1 : 0;
    }
    if (n >= 4 && zerosImpares > n / 4 && zerosPares === 0) {
      return 'utf-16le';
    }
    if (n >= 4 && zerosPares > n / 4 && zerosImpares === 0) {
      return 'utf-16be';
    }
    return '';
  }

  function mostraArquivo(nome) {
    var bytes = pasta.get(nome);
    if (!bytes) {
      return;
    }
    var tipo = utf16(bytes);
    var fim = corte(bytes, LIMITE_VISOR, tipo);
    var texto = new TextDecoder(tipo || 'utf-8').decode(bytes.subarray(0, fim));
    var notas = [];
    if (tipo) {
      notas.push('Este arquivo está em ' + (tipo === 'utf-16le' ? 'UTF-16 LE' : 'UTF-16 BE')
        + ', não em UTF-8 nem em ASCII: os programas não o leem como texto. Salve-o como UTF-8.');
    }
    if (fim < bytes.length) {
      notas.push('Mostrando os primeiros ' + tamanho(fim) + ' de ' + tamanho(bytes.length)
        + '; baixe o arquivo para ver tudo.');
    }
    $('visor-titulo').textContent = nome;
    $('visor-nota').textContent = notas.join(' ');
    $('visor-texto').textContent = texto === '' ? '(arquivo vazio)' : texto;
    $('visor').showModal();
  }

  // A message of the folder, with buttons when it offers a way back.
  function aviso(texto, botoes) {
    var el = $('aviso');
    el.textContent = '';
    if (!texto) {
      return;
    }
    var p = document.createElement('p');
    p.textContent = texto + ' ';
    (botoes || []).forEach(function (b) { p.appendChild(b); });
    el.appendChild(p);
  }

  function pergunta(texto, sim, acao) {
    $('pergunta-texto').textContent = texto;
    $('pergunta-sim').textContent = sim;
    $('pergunta').returnValue = '';
    $('pergunta').onclose = function () {
      if ($('pergunta').returnValue === 'sim') {
        acao();
      }
    };
    $('pergunta').showModal();
  }

  function apaga(nome) {
    remove(nome);
    mostraPasta();
  }

  function poe(nome, dados) {
    pasta.set(nome, dados);
    banco.grava(nome, dados);
  }

  function remove(nome) {
    pasta.delete(nome);
    banco.apaga(nome);
  }

  function renomeia(velho, novo) {
    var dados = pasta.get(velho);
    if (!dados || velho === novo) {
      return;
    }
    poe(novo, dados);
    remove(velho);
    mostraPasta();
  }

  // The file the rename dialogue is for.
  var renomeando = '';

  function pedeNome(nome) {
    var d = $('renomear');
    renomeando = nome;
    $('renomear-titulo').textContent = 'Renomear ' + nome;
    $('novo-nome').value = nome;
    $('renomear-erro').textContent = '';
    d.returnValue = '';
    d.onclose = function () {
      if (d.returnValue === 'sim') {
        renomeia(nome, $('novo-nome').value);
      }
    };
    d.showModal();
    $('novo-nome').select();
  }

  $('form-renomear').addEventListener('submit', function (ev) {
    var novo = $('novo-nome').value;
    var velho = renomeando;
    if (ev.submitter && ev.submitter.value !== 'sim') {
      return;
    }
    var erro = '';
    if (novo === '' || novo === '.' || novo === '..' || /[\/\\\x00-\x1f]/.test(novo)) {
      erro = 'Um nome de arquivo, sem / nem \\.';
    } else if (novo !== velho && pasta.has(novo)) {
      erro = 'A pasta já tem um arquivo ' + novo + '.';
    }
    if (erro) {
      ev.preventDefault();
      $('renomear-erro').textContent = erro;
    }
  });

  // Files put in the folder; those that replace one of the same name are
  // named, with a way back.
  function guarda(novos, extra) {
    var antigos = [];
    novos.forEach(function (a) {
      if (pasta.has(a.nome)) {
        antigos.push({ nome: a.nome, dados: pasta.get(a.nome) });
      }
      poe(a.nome, a.dados);
    });
    mostraPasta();
    var textos = extra ? [extra] : [];
    if (antigos.length > 0) {
      textos.push('Substituiu ' + antigos.map(function (a) { return a.nome; }).join(', ')
        + ', que já estava' + (antigos.length > 1 ? 'm' : '') + ' na pasta.');
      aviso(textos.join(' '), [botao('Desfazer', 'Desfazer', function () {
        antigos.forEach(function (a) { poe(a.nome, a.dados); });
        mostraPasta();
        aviso('Voltou ' + antigos.map(function (a) { return a.nome; }).join(', ') + ' como era.');
      })]);
    } else {
      aviso(textos.join(' '));
    }
  }

  // The folder may change while a program runs (as another tab may change
  // it): the run has its own copy of what it may open, and writes back only
  // what it wrote.
  function recebe(arquivos) {
    var recusados = [];
    var novos = [];
    var lidos = Array.from(arquivos).map(function (f) {
      if (f.size > LIMITE_ARQUIVO) {
        recusados.push(f.name);
        return Promise.resolve();
      }
      return f.arrayBuffer().then(function (b) { novos.push({ nome: f.name, dados: new Uint8Array(b) }); },
        function () { recusados.push(f.name); });
    });
    Promise.all(lidos).then(function () {
      guarda(novos, recusados.length === 0 ? '' : recusados.join(', ')
        + ': grande demais para a página (o limite é de 128 MB por arquivo) ou ilegível;'
        + ' não foi enviado. Use os programas no computador para arquivos assim.');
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
    guarda(Object.keys(Programas.exemplos).map(function (nome) {
      var bin = atob(Programas.exemplos[nome]);
      var dados = new Uint8Array(bin.length);
      for (var i = 0; i < bin.length; ++i) {
        dados[i] = bin.charCodeAt(i);
      }
      return { nome: nome, dados: dados };
    }));
  });

  $('limpar').addEventListener('click', function () {
    if (pasta.size === 0) {
      return;
    }
    pergunta('Apagar ' + (pasta.size === 1 ? 'o arquivo' : 'os ' + pasta.size + ' arquivos')
      + ' da pasta de trabalho, em todas as abas? Isto não se desfaz.', 'Apagar tudo', function () {
      pasta = new Map();
      banco.limpa();
      aviso('');
      mostraPasta();
    });
  });

  // --- the folder kept in the browser (IndexedDB), one for every tab --------

  var banco = (function () {
    var canal = typeof BroadcastChannel === 'function' ? new BroadcastChannel('programas-pasta') : null;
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
    // What IndexedDB gives back is already a copy of its own.
    function bytes(v) {
      return v instanceof Uint8Array ? v : new Uint8Array(v);
    }
    // Writes are made in order, each telling the other tabs once done.
    // A write not yet done is lost if the tab is closed: the page says so
    // while any is pending.
    var pendentes = 0;
    // The count of the folder's changes, kept beside the files under a key
    // no file name is, and the count this tab's copy holds all of (-1:
    // unknown): a run started with the two equal may take this tab's copy
    // as the folder, without reading it again.
    var CONTA = 0;
    var visto = -1;
    var aplicados = new Set();
    function aplicado(c) {
      aplicados.add(c);
      while (visto >= 0 && aplicados.has(visto + 1)) {
        aplicados.delete(++visto);
      }
    }
    // Files the browser would not store (full, say): this tab holds them alone.
    var soAqui = new Set();
    function pendente(n) {
      pendentes += n;
      $('guardando').hidden = pendentes === 0;
    }
    function faz(modo, acao, mudou) {
      if (mudou) {
        pendente(1);
      }
      return aberto.then(function (db) {
        if (!db) {
          return null;
        }
        return new Promise(function (resolve) {
          var tr = db.transaction('pasta', modo);
          var loja = tr.objectStore('pasta');
          var res;
          if (mudou) {
            // Each change counts one, in its own transaction (a clear
            // keeps the count).
            loja.get(CONTA).onsuccess = function (ev) {
              mudou.conta = (ev.target.result || 0) + 1;
              res = acao(loja);
              loja.put(mudou.conta, CONTA);
            };
          } else {
            res = acao(loja);
          }
          tr.oncomplete = function () {
            if (mudou && mudou.limpa) {
              soAqui.clear();
            } else if (mudou) {
              soAqui.delete(mudou.nome);
            }
            if (mudou) {
              aplicado(mudou.conta);
            }
            if (mudou && canal) {
              canal.postMessage(mudou);
            }
            resolve(res && res.result);
          };
          tr.onerror = tr.onabort = function () {
            if (mudou && mudou.nome) {
              soAqui.add(mudou.nome);
            }
            aviso('O navegador não guardou a pasta; ela se perde ao recarregar a página.');
            resolve(null);
          };
        });
      }).then(function (r) {
        if (mudou) {
          pendente(-1);
        }
        return r;
      });
    }
    function leVarios(nomes) {
      return faz('readonly', function (s) {
        var todos = new Map();
        nomes.forEach(function (n) {
          s.get(n).onsuccess = function (ev) {
            if (ev.target.result !== undefined) {
              todos.set(n, bytes(ev.target.result));
            }
          };
        });
        return { get result() { return todos; } };
      }).then(function (m) {
        if (m) {
          soAqui.forEach(function (n) {
            if (nomes.indexOf(n) >= 0 && pasta.has(n)) {
              m.set(n, pasta.get(n));
            }
          });
          return m;
        }
        // No shared folder: this tab's own is the folder.
        var meus = new Map();
        nomes.forEach(function (n) {
          if (pasta.has(n)) {
            meus.set(n, pasta.get(n));
          }
        });
        return meus;
      });
    }
    if (canal) {
      canal.onmessage = function (ev) {
        var m = ev.data;
        if (m.limpa) {
          pasta = new Map();
          aplicado(m.conta);
          mostraPasta();
          return;
        }
        leVarios([m.nome]).then(function (lidos) {
          if (lidos.has(m.nome)) {
            pasta.set(m.nome, lidos.get(m.nome));
          } else {
            pasta.delete(m.nome);
          }
          aplicado(m.conta);
          mostraPasta();
        });
      };
    }
    return {
      grava: function (nome, dados) {
        return faz('readwrite', function (s) { s.put(dados, nome); }, { nome: nome });
      },
      apaga: function (nome) {
        return faz('readwrite', function (s) { s.delete(nome); }, { nome: nome });
      },
      limpa: function () { return faz('readwrite', function (s) { s.clear(); }, { limpa: true }); },
      leVarios: leVarios,
      // The files a run may open, as the folder holds them now: this tab's
      // copy when it holds every change made, else read again.
      atuais: function (nomes) {
        return faz('readonly', function (s) {
          var r = { result: -2 };
          s.get(CONTA).onsuccess = function (ev) { r.result = ev.target.result || 0; };
          return r;
        }).then(function (conta) {
          if (conta === null || (conta === visto && visto >= 0)) {
            var meus = new Map();
            nomes.forEach(function (n) {
              if (pasta.has(n)) {
                meus.set(n, pasta.get(n));
              }
            });
            return meus;
          }
          return leVarios(nomes);
        });
      },
      // The whole folder, and the count of changes it holds.
      le: function () {
        return faz('readonly', function (s) {
          var todos = new Map();
          s.openCursor().onsuccess = function (ev) {
            var c = ev.target.result;
            if (c) {
              if (typeof c.key === 'string') {
                todos.set(c.key, bytes(c.value));
              } else if (c.key === CONTA) {
                todos.conta = c.value;
              }
              c.continue();
            }
          };
          return { get result() { return todos; } };
        });
      },
      conhece: function (conta) {
        visto = conta || 0;
        aplicados.forEach(function (c) {
          if (c <= visto) {
            aplicados.delete(c);
          }
        });
        while (aplicados.has(visto + 1)) {
          aplicados.delete(++visto);
        }
      },
    };
  })();

  mostraSobre();
  mostraPasta();
  banco.le().then(function (guardados) {
    if (guardados && pasta.size === 0) {
      banco.conhece(guardados.conta);
      pasta = guardados;
      mostraPasta();
    }
    document.body.dataset.pronta = 'sim';
  });
})();
