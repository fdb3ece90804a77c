// The line typed in the terminal, edited as in a Windows console (Left,
// Right, Home, End, Delete, Backspace, Esc; what is typed goes in at the
// cursor), drawn over the rows it wraps to, and given to the program whole
// at its end, when the program asks for it. The keys, pastes and
// compositions come from terminal.js, which also writes it.
//
// As in a Windows console, a line is shown where the program asks for it:
// what is typed before the program reads (before its first prompt, or
// lines typed ahead) waits, unseen, and is shown after the prompt when the
// program reads it (the runner says when: aoEsperar). So the screen shows
// what the program got, in the order it got it.
Pagina.linha = (() => {
  'use strict';
  const { $, terminal } = Pagina;
  const { term, agenda, escreveJa, cabe, mostraCursor } = terminal;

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
  // The run typed to, given by recomeca: the program running (or starting),
  // whether its input has ended (Ctrl+D, Fim da entrada, or a file given as
  // its input), and whom to tell when it ends here.
  let execucao = null;
  let acabou = false;
  let aoFimDaEntrada = () => {};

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
  // A run that is no longer the one typed to asks nothing.
  function espera(ex) {
    if (!execucao || ex !== execucao) {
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

  // A file given as the input (Entrada): its lines wait as lines typed
  // ahead do, each shown after the prompt that reads it, as a console
  // echoes what is typed; the program gets the file's bytes as they are.
  function responde(ex, bytes) {
    if (ex !== execucao) {
      return;
    }
    const le = new TextDecoder();
    let i = 0;
    while (i < bytes.length) {
      const n = bytes.indexOf(0x0a, i);
      const fim = n < 0 ? bytes.length : n + 1;
      const parte = bytes.subarray(i, fim);
      const texto = le.decode(parte.subarray(0, n < 0 ? parte.length : parte.length - 1)).replace(/\r$/, '');
      pendentes.push({ texto: visivel(texto), fim: n < 0 ? '' : '\n', bytes: parte.slice() }); // a message copies a view's whole buffer
      i = fim;
    }
    pendentes.push({ texto: '', fim: '', acabou: true });
    if (ex.adiantada) {
      // A run that cannot wait to be asked gets it all now, as < gives it.
      while (pendentes.length > 0) {
        entrega(pendentes.shift());
      }
    } else if (pedindo) {
      entrega(pendentes.shift());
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
      execucao.fimDaEntrada();
    } else if (item.bytes) {
      execucao.envia(item.bytes);
    } else if (item.texto + item.fim !== '') {
      execucao.envia(codifica.encode(item.texto + item.fim));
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
        cabe();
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

  // The keys that move or delete in the line, as a Windows console has
  // them; with Ctrl, Left and Right go by words, Home and End delete to
  // the line's start or end.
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

  // Whether what is typed now goes anywhere: a run whose input is open.
  const aberta = () => !!execucao && !acabou;

  function edita(k, ctrl) {
    if (aberta()) {
      teclaDeEdicao(k, ctrl);
      term.scrollToBottom();
      redesenha();
    }
  }

  // Text with no control character but the tab: what a line shows.
  const visivel = (t) => Array.from(t)
    .filter((c) => c === '\t' || (c >= ' ' && c !== '\x7f' && !(c >= '\x80' && c <= '\x9f'))).join('');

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
      const parte = visivel(partes[i]);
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
    acabou = true;
    poeNaFila({ texto: '', fim: '', acabou: true });
    aoFimDaEntrada();
  }

  // A run begins or ends: nothing typed, nothing asked for, nothing typed
  // ahead, and a request counted so that no line drawing still queued
  // draws the old line.
  function esquece() {
    linha = [];
    pos = 0;
    pedindo = false;
    pendentes = [];
    ++pedidos;
  }

  // What the terminal's keys, pastes and box give goes to the line.
  terminal.ouve({ texto: poeTexto, edita, ctrlD, aberta, fonte: ajusta });

  return {
    // A new run's terminal: cleared, nothing typed; ex the run typed to,
    // its input already ended when entradaAcabou (a file is its input).
    recomeca(ex, { entradaAcabou = false, fimDaEntrada = () => {} } = {}) {
      esquece();
      execucao = ex;
      acabou = entradaAcabou;
      aoFimDaEntrada = fimDaEntrada;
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
      esquece();
      execucao = null;
      aoFimDaEntrada = () => {};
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
    espera,
    responde,
    terminaEntrada,
    aberta,
  };
})();
