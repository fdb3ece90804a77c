// The terminal (xterm.js), typed as a Windows console is: each key, paste
// and composition taken whole, the line edited here (Left, Right, Home,
// End, Delete, Backspace, Esc; what is typed goes in at the cursor) and
// given to the program whole at its end, when the program asks for it;
// the plain box that sends a line on touch screens; the line being typed
// kept in view.
//
// As in a Windows console, a line is shown where the program asks for it:
// what is typed before the program reads (before its first prompt, or
// lines typed ahead) waits, unseen, and is shown after the prompt when the
// program reads it (the runner says when: aoEsperar). So the screen shows
// what the program got, in the order it got it.
Pagina.terminal = (() => {
  'use strict';
  const { $, atual } = Pagina;

  const codifica = new TextEncoder();
  // The characters as one sees them: a letter and its accents are one.
  const segmenta = self.Intl && Intl.Segmenter ? new Intl.Segmenter('pt-BR', { granularity: 'grapheme' }) : null;
  const letras = (t) => (segmenta ? Array.from(segmenta.segment(t), (s) => s.segment) : Array.from(t));

  let linha = [];         // the line being typed, not yet given, by characters
  let pos = 0;            // the cursor, in characters of the line
  let pedindo = false;    // the program waits for a line: the line is shown
  let pedidos = 0;        // the program's requests for a line, counted
  let pendentes = [];     // what was typed ahead: { texto, fim }, given as asked
  let inicio = null;      // where the shown line starts: { marca, coluna, pedido }
  let compondo = false;   // an input method's composition is under way
  let vistaPedida = false; // mostraCursor waits for the next frame

  const term = new Terminal({
    convertEol: true, // a program's "\n" is a console's line end
    cursorBlink: true,
    fontSize: 15,
    scrollback: 5000,
  });
  const ajuste = new FitAddon.FitAddon();
  term.loadAddon(ajuste);
  term.open($('terminal'));
  const caixa = term.textarea;
  caixa.setAttribute('aria-label', 'Terminal');

  // The terminal's writes, one after another, each once the one before it
  // is drawn into the buffer: a program's output, and the line typed drawn
  // again where it starts, which only the buffer as it then is can say.
  const fila = [];
  let escrevendo = false;

  function agenda(passo) {
    fila.push(passo);
    if (!escrevendo) {
      escrevendo = true;
      Promise.resolve().then(proximo);
    }
  }

  function proximo() {
    const passo = fila.shift();
    if (!passo) {
      escrevendo = false;
      return;
    }
    passo(() => Promise.resolve().then(proximo));
  }

  // Writes and calls depois once the buffer holds what was written.
  const escreveJa = (texto, depois) => term.write(texto, depois);

  const buffer = () => term.buffer.active;
  // Where the cursor is: a marker on its row (which follows the row as the
  // screen scrolls), and the column.
  const aqui = () => ({ marca: term.registerMarker(0), coluna: buffer().cursorX });
  const fora = (marca) => !marca || marca.isDisposed || marca.line < buffer().baseY;
  // The start of a line shown, with what is drawn there (mostrado) and
  // whether the cursor is after it.
  const comeca = (pedido) => ({ ...aqui(), pedido, mostrado: [], noFim: true });
  const vaiPara = (linhaBuffer, coluna) =>
    `\x1b[${linhaBuffer - buffer().baseY + 1};${Math.min(coluna, term.cols - 1) + 1}H`;

  function larga(marca) {
    if (marca) {
      marca.dispose();
    }
  }

  // The line starts at the cursor; at a row's end (a prompt that fills it)
  // the row wraps first, as the line's first letter would wrap it.
  function marcaInicio(pedido, depois) {
    const pronto = () => {
      larga(inicio && inicio.marca);
      inicio = comeca(pedido);
      depois();
    };
    if (buffer().cursorX >= term.cols) {
      escreveJa(' \b', pronto);
    } else {
      pronto();
    }
  }

  // Draws the line from its start, cursor at pos: erased and written
  // whole, so that no wrapped row, tab or wide letter keeps what it showed
  // before; the cursor then goes where the letter at pos was drawn. Letters
  // added at the end are only written (and a screen reader hears them alone).
  function desenha(chars, cursor, feito) {
    cursor = Math.min(cursor, chars.length);
    const { mostrado } = inicio;
    if (inicio.noFim && cursor === chars.length && chars.length >= mostrado.length
      && mostrado.every((c, i) => c === chars[i])) {
      inicio.mostrado = chars.slice();
      escreveJa(chars.slice(mostrado.length).join(''), feito);
      return;
    }
    if (fora(inicio.marca)) {
      // Its start has scrolled off the screen (a line longer than the
      // screen): it starts again at the screen's top.
      escreveJa('\x1b[H\x1b[J', () => {
        larga(inicio.marca);
        inicio = comeca(inicio.pedido);
        desenha(chars, cursor, feito);
      });
      return;
    }
    inicio.mostrado = chars.slice();
    inicio.noFim = cursor === chars.length;
    const antes = chars.slice(0, cursor).join('');
    escreveJa(vaiPara(inicio.marca.line, inicio.coluna) + '\x1b[J' + antes, () => {
      if (cursor >= chars.length) {
        feito();
        return;
      }
      const ali = aqui();
      escreveJa(chars[cursor], () => {
        // The letter at the cursor wrapped to the next row, or not.
        const onde = aqui();
        const coluna = onde.marca.line === ali.marca.line ? ali.coluna : 0;
        larga(ali.marca);
        escreveJa(chars.slice(cursor + 1).join(''), () => {
          const volta = vaiPara(onde.marca.line, coluna);
          larga(onde.marca);
          escreveJa(volta, feito);
        });
      });
    });
  }

  // The line typed, drawn as it is now, while the program asks for it.
  function desenhaAtual(feito) {
    if (pedindo && inicio && inicio.pedido === pedidos) {
      desenha(linha, pos, feito);
    } else {
      feito();
    }
  }

  // Many keys at once are drawn once.
  let redesenhoPedido = false;
  function redesenha() {
    if (redesenhoPedido) {
      return;
    }
    redesenhoPedido = true;
    agenda((feito) => {
      redesenhoPedido = false;
      desenhaAtual(feito);
    });
  }

  // The program asks for a line: the line starts where its prompt ended.
  function espera() {
    if (!atual.execucao || (atual.entradaAcabou && pendentes.length === 0)) {
      return;
    }
    const pedido = ++pedidos;
    agenda((feito) => marcaInicio(pedido, () => desenhaAtual(feito)));
    if (pendentes.length > 0) {
      entrega(pendentes.shift());
    } else {
      pedindo = true;
    }
  }

  // What the program asked for, shown as it gets it: the line drawn whole,
  // then its line end; or the end of the input.
  function entrega(item) {
    pedindo = false;
    agenda((feito) => {
      const acaba = () => {
        larga(inicio && inicio.marca);
        inicio = null;
        feito();
      };
      if (item.fim === '' && inicio && !item.acabou) {
        desenha(letras(item.texto), Infinity, acaba);
      } else if (item.fim === '\n' && inicio) {
        desenha(letras(item.texto), Infinity, () => escreveJa('\r\n', acaba));
      } else {
        acaba();
      }
    });
    if (item.acabou) {
      atual.execucao.fimDaEntrada();
    } else if (item.texto + item.fim !== '') {
      atual.execucao.envia(codifica.encode(item.texto + item.fim));
    }
  }

  // A line ended (Enter, Ctrl+D, Fim da entrada): given now if the program
  // asks for it, else once it does.
  function poeNaFila(item) {
    if (pedindo && pendentes.length === 0) {
      entrega(item);
    } else {
      pendentes.push(item);
    }
  }

  function acabaLinha(fim) {
    const texto = linha.join('');
    linha = [];
    pos = 0;
    poeNaFila({ texto, fim });
  }

  // The window, the zoom or the font changed the terminal's box: the
  // terminal fits it again; the line shown is drawn again where xterm.js
  // moved its start (it rewraps the rows).
  function ajusta() {
    agenda((feito) => {
      const refaz = () => {
        try {
          ajuste.fit();
        } catch (e) {
          // hidden or not laid out yet
        }
        mostraCursor();
        if (inicio) {
          marcaInicio(inicio.pedido, () => desenhaAtual(feito));
        } else {
          feito();
        }
      };
      if (inicio && !fora(inicio.marca)) {
        escreveJa(vaiPara(inicio.marca.line, inicio.coluna) + '\x1b[J', refaz);
      } else if (inicio) {
        escreveJa('\x1b[H\x1b[J', refaz); // the screen holds the line alone
      } else {
        refaz();
      }
    });
  }
  if (window.ResizeObserver) {
    new ResizeObserver(() => ajusta()).observe($('terminal'));
  } else {
    window.addEventListener('resize', ajusta);
    ajusta();
  }
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', () => mostraCursor());
  }

  // The terminal's hidden text box is read here, before xterm.js sees it:
  // each key, paste and composition is taken whole, at once and in the
  // order it came (xterm.js reads a composition back from the box a moment
  // later, and on a busy machine a paste or a key has changed the box by
  // then). Tab is left to the browser, so it leaves the terminal as it
  // leaves any control: a program never needs a typed Tab.
  function capta(tipo, f) {
    window.addEventListener(tipo, (ev) => {
      if (ev.target === caixa) {
        ev.stopImmediatePropagation();
        f(ev);
      }
    }, true);
  }

  // The keys that move or delete in the line, as a Windows console has
  // them; with Ctrl, Left and Right go by words, Home and End delete to
  // the line's start or end.
  const EDICAO = new Set(['ArrowLeft', 'ArrowRight', 'Home', 'End', 'Delete', 'Backspace', 'Escape']);
  function teclaDeEdicao(k, ctrl) {
    const n = linha.length;
    const branco = (i) => /^\s$/.test(linha[i]);
    if (k === 'ArrowLeft' && ctrl) {
      let i = pos;
      while (i > 0 && branco(i - 1)) --i;
      while (i > 0 && !branco(i - 1)) --i;
      pos = i;
    } else if (k === 'ArrowRight' && ctrl) {
      let i = pos;
      while (i < n && !branco(i)) ++i;
      while (i < n && branco(i)) ++i;
      pos = i;
    } else if (k === 'ArrowLeft') {
      pos = Math.max(0, pos - 1);
    } else if (k === 'ArrowRight') {
      pos = Math.min(n, pos + 1);
    } else if (k === 'Home' && ctrl) {
      linha = linha.slice(pos);
      pos = 0;
    } else if (k === 'End' && ctrl) {
      linha = linha.slice(0, pos);
    } else if (k === 'Home') {
      pos = 0;
    } else if (k === 'End') {
      pos = n;
    } else if (k === 'Delete') {
      linha.splice(pos, 1);
    } else if (k === 'Backspace') {
      if (pos > 0) {
        linha.splice(pos - 1, 1);
        --pos;
      }
    } else if (k === 'Escape') {
      linha = [];
      pos = 0;
    }
  }

  capta('keydown', (ev) => {
    if (compondo || ev.isComposing || ev.keyCode === 229) {
      return; // the input method's
    }
    const k = ev.key;
    const ctrl = ev.ctrlKey && !ev.altKey && !ev.metaKey;
    const so = !ev.ctrlKey && !ev.altKey && !ev.metaKey; // no modifier but Shift
    if (k === 'Enter') {
      ev.preventDefault();
      poeTexto('\n');
    } else if (EDICAO.has(k) && (so || (ctrl && /^(ArrowLeft|ArrowRight|Home|End)$/.test(k)))) {
      ev.preventDefault();
      edita(k, ctrl);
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
        Pagina.execucao.para();
      }
    } else if (k === 'PageUp' || k === 'PageDown') {
      ev.preventDefault();
      term.scrollPages(k === 'PageUp' ? -1 : 1);
    }
    // Anything else (Tab, Ctrl+V, a letter, a dead key) goes its usual way:
    // focus, a paste, an input.
  });
  capta('keypress', () => {});
  capta('keyup', () => {});
  capta('beforeinput', () => {});
  capta('compositionstart', () => { compondo = true; });
  capta('compositionupdate', () => {});
  capta('compositionend', (ev) => {
    compondo = false;
    caixa.value = '';
    poeTexto(ev.data || '');
  });
  capta('input', (ev) => {
    if (compondo || ev.isComposing) {
      return;
    }
    if (ev.inputType === 'deleteContentBackward') {
      edita('Backspace', false);
    } else if (ev.inputType === 'deleteContentForward') {
      edita('Delete', false);
    } else if (ev.inputType === 'insertLineBreak' || ev.inputType === 'insertParagraph') {
      poeTexto('\n');
    } else if (ev.data) {
      poeTexto(ev.data);
    }
    caixa.value = '';
  });
  capta('paste', (ev) => {
    ev.preventDefault();
    caixa.value = '';
    poeTexto(ev.clipboardData ? ev.clipboardData.getData('text/plain') : '');
  });

  function copia(texto) {
    const f = (ev) => {
      ev.stopImmediatePropagation();
      ev.preventDefault();
      ev.clipboardData.setData('text/plain', texto);
    };
    window.addEventListener('copy', f, true);
    let feito = false;
    try {
      feito = document.execCommand('copy');
    } catch (e) {
      feito = false;
    }
    window.removeEventListener('copy', f, true);
    if (!feito && navigator.clipboard) {
      navigator.clipboard.writeText(texto).catch(() => {});
    }
  }

  // Whether what is typed now goes anywhere: a run whose input is open.
  const aberta = () => atual.execucao && !atual.entradaAcabou;

  function edita(k, ctrl) {
    if (aberta()) {
      teclaDeEdicao(k, ctrl);
      term.scrollToBottom();
      redesenha();
    }
  }

  // Text typed, pasted or composed, put in at the cursor; a line end ends
  // the line, given whole as a console gives it. A pasted CR LF or lone CR
  // is one line end; other control characters are no text, and are dropped.
  function poeTexto(texto) {
    if (!aberta()) {
      return;
    }
    term.scrollToBottom();
    const partes = texto.split(/\r\n|\r|\n/);
    for (let i = 0; i < partes.length; ++i) {
      const parte = Array.from(partes[i])
        .filter((c) => c === '\t' || (c >= ' ' && c !== '\x7f' && !(c >= '\x80' && c <= '\x9f'))).join('');
      if (parte !== '') {
        const antes = linha.slice(0, pos).join('') + parte;
        const depois = linha.slice(pos).join('');
        // Read again whole: an accent typed alone joins the letter before it.
        linha = letras(antes + depois);
        pos = letras(antes).length;
      }
      if (i < partes.length - 1) {
        acabaLinha('\n');
      }
    }
    redesenha();
    mostraCursor();
  }

  function ctrlD() {
    if (!aberta()) {
      return;
    }
    if (linha.length === 0) {
      terminaEntrada();
    } else {
      acabaLinha(''); // as a console does: what is typed, without a line end
    }
  }

  function terminaEntrada() {
    if (!aberta()) {
      return;
    }
    if (linha.length > 0) {
      acabaLinha('');
    }
    atual.entradaAcabou = true;
    poeNaFila({ texto: '', fim: '', acabou: true });
    Pagina.execucao.atualizaBotoes();
  }

  // The line being typed stays in view, at 200 % zoom or above a phone's
  // keyboard as well: the window is scrolled to the cursor's row.
  term.onWriteParsed(() => mostraCursor());
  function mostraCursor() {
    if (vistaPedida) {
      return;
    }
    vistaPedida = true;
    requestAnimationFrame(() => {
      vistaPedida = false;
      let alvo = null;
      if (document.activeElement === caixa) {
        const linhas = term.element && term.element.querySelector('.xterm-rows');
        alvo = linhas && linhas.children[term.buffer.active.cursorY];
      } else if (document.activeElement === $('linha')) {
        alvo = $('linha');
      }
      if (!alvo) {
        return;
      }
      const r = alvo.getBoundingClientRect();
      const vv = window.visualViewport;
      const topo = vv ? vv.offsetTop : 0;
      const base = topo + (vv ? vv.height : window.innerHeight);
      const margem = 4; // whole pixels, clear of the edge
      if (r.bottom > base) {
        window.scrollBy(0, Math.ceil(r.bottom - base) + margem);
      } else if (r.top < topo) {
        window.scrollBy(0, Math.floor(r.top - topo) - margem);
      }
    });
  }

  // The plain box, for touch screens where the terminal's hidden input fails:
  // its line goes as if typed in the terminal, and the box keeps the focus
  // (and a phone its keyboard) for the next one.
  $('form-linha').addEventListener('submit', (ev) => {
    ev.preventDefault();
    if (!aberta()) {
      return;
    }
    const v = $('linha').value;
    $('linha').value = '';
    poeTexto(`${v.replace(/[\r\n]/g, '')}\n`);
    $('linha').focus({ preventScroll: true });
    mostraCursor();
  });
  $('linha').addEventListener('focus', () => mostraCursor());

  $('leitor-tela').addEventListener('change', () => {
    term.options.screenReaderMode = $('leitor-tela').checked;
  });

  return {
    // A new run's terminal: cleared, nothing typed.
    recomeca() {
      linha = [];
      pos = 0;
      pedindo = false;
      pendentes = [];
      ++pedidos;
      agenda((feito) => {
        larga(inicio && inicio.marca);
        inicio = null;
        term.reset();
        feito();
      });
    },
    // The run ended: a line shown stays as typed, the cursor after it, and
    // what was typed ahead goes nowhere.
    acaba() {
      const chars = linha;
      const mostrada = pedindo;
      linha = [];
      pos = 0;
      pedindo = false;
      pendentes = [];
      ++pedidos;
      agenda((feito) => {
        const fim = () => {
          larga(inicio && inicio.marca);
          inicio = null;
          feito();
        };
        if (mostrada && inicio) {
          desenha(chars, Infinity, fim);
        } else {
          fim();
        }
      });
    },
    // What the program wrote; feito once the terminal has taken it in.
    escreve(dados, feito) {
      agenda((pronto) => escreveJa(dados, () => {
        if (feito) {
          feito();
        }
        pronto();
      }));
    },
    espera,
    terminaEntrada,
    foca() {
      caixa.focus({ preventScroll: true });
      mostraCursor();
    },
  };
})();
