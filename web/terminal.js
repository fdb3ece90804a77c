// The terminal (xterm.js), typed as a Windows console is: each key, paste
// and composition taken whole and handed to the line being typed
// (linha.js), a selection copied, the plain box that sends a line on touch
// screens, the screen reader's switch; the terminal's writes, one after
// another; the line being typed kept in view.
Pagina.terminal = (() => {
  'use strict';
  const { $ } = Pagina;

  // Who takes what is typed (linha.js) and Ctrl+C (execucao.js): parts
  // loaded later, which say so through ouve.
  const ouvintes = { texto() {}, edita() {}, ctrlD() {}, interrompe() {}, fonte() {}, aberta: () => false };

  let compondo = false;   // an input method's composition is under way
  let vistaPedida = false; // mostraCursor waits for the next frame

  // A phone's 360 pixels hold 40 columns and more with a smaller font: a
  // program's result on one row, not broken in two.
  const estreita = window.matchMedia('(max-width: 479px)');
  const tamanhoFonte = () => (estreita.matches ? 13 : 15);

  const term = new Terminal({
    convertEol: true, // a program's "\n" is a console's line end
    cursorBlink: true,
    fontSize: tamanhoFonte(),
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

  // The terminal fits its box again (the window, the zoom or the font
  // changed it).
  function cabe() {
    try {
      ajuste.fit();
    } catch (e) {
      // hidden or not laid out yet
    }
    mostraCursor();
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

  // The keys that move or delete in the line (linha.js edits with them).
  const EDICAO = new Set(['ArrowLeft', 'ArrowRight', 'Home', 'End', 'Delete', 'Backspace', 'Escape']);
  capta('keydown', (ev) => {
    if (compondo || ev.isComposing || ev.keyCode === 229) {
      return; // the input method's
    }
    const k = ev.key;
    const ctrl = ev.ctrlKey && !ev.altKey && !ev.metaKey;
    const so = !ev.ctrlKey && !ev.altKey && !ev.metaKey; // no modifier but Shift
    if (k === 'Enter') {
      ev.preventDefault();
      ouvintes.texto('\n');
    } else if (EDICAO.has(k) && (so || (ctrl && /^(ArrowLeft|ArrowRight|Home|End)$/.test(k)))) {
      ev.preventDefault();
      ouvintes.edita(k, ctrl);
    } else if (ctrl && (k === 'd' || k === 'D')) {
      ev.preventDefault();
      ouvintes.ctrlD();
    } else if ((ctrl || ev.metaKey) && (k === 'c' || k === 'C')) {
      // As the Windows terminal: a selection is copied; without one,
      // Ctrl+C stops the program.
      ev.preventDefault();
      if (term.hasSelection()) {
        copia(term.getSelection());
        term.clearSelection();
      } else if (ctrl && !ev.shiftKey) {
        ouvintes.interrompe();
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
    ouvintes.texto(ev.data || '');
  });
  capta('input', (ev) => {
    if (compondo || ev.isComposing) {
      return;
    }
    if (ev.inputType === 'deleteContentBackward') {
      ouvintes.edita('Backspace', false);
    } else if (ev.inputType === 'deleteContentForward') {
      ouvintes.edita('Delete', false);
    } else if (ev.inputType === 'insertLineBreak' || ev.inputType === 'insertParagraph') {
      ouvintes.texto('\n');
    } else if (ev.data) {
      ouvintes.texto(ev.data);
    }
    caixa.value = '';
  });
  capta('paste', (ev) => {
    ev.preventDefault();
    caixa.value = '';
    ouvintes.texto(ev.clipboardData ? ev.clipboardData.getData('text/plain') : '');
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

  // The line being typed stays in view, at 200 % zoom or above a phone's
  // keyboard as well: the window is scrolled to the cursor's row, and
  // typing in the plain box, to that row and the box together (the
  // question and the answer).
  term.onWriteParsed(() => mostraCursor());
  const linhaDoCursor = () => {
    const linhas = term.element && term.element.querySelector('.xterm-rows');
    return linhas && linhas.children[term.buffer.active.cursorY];
  };
  function mostraCursor() {
    if (vistaPedida) {
      return;
    }
    vistaPedida = true;
    requestAnimationFrame(() => {
      vistaPedida = false;
      const cursor = linhaDoCursor();
      if (document.activeElement === caixa && cursor) {
        traz(cursor, cursor);
      } else if (document.activeElement === $('linha')) {
        traz(cursor || $('linha'), $('form-linha'));
      }
    });
  }

  // Scrolls the window the least that shows from the top of de to the
  // bottom of ate in the part of the screen one sees (above a phone's
  // keyboard too); where they do not fit, the bottom is shown.
  function traz(de, ate) {
    const topo = de.getBoundingClientRect().top;
    const fundo = ate.getBoundingClientRect().bottom;
    const vv = window.visualViewport;
    const cima = vv ? vv.offsetTop : 0;
    const baixo = cima + (vv ? vv.height : window.innerHeight);
    const margem = 4; // whole pixels, clear of the edge
    let d = 0;
    if (topo < cima + margem) {
      d = Math.floor(topo - cima) - margem;
    }
    if (fundo - d > baixo - margem) {
      d = Math.ceil(fundo - baixo) + margem;
    }
    if (d !== 0) {
      window.scrollBy(0, d);
    }
  }

  // The plain box, for touch screens where the terminal's hidden input fails:
  // its line goes as if typed in the terminal, and the box keeps the focus
  // (and a phone its keyboard) for the next one.
  $('form-linha').addEventListener('submit', (ev) => {
    ev.preventDefault();
    if (!ouvintes.aberta()) {
      return;
    }
    const v = $('linha').value;
    $('linha').value = '';
    ouvintes.texto(`${v.replace(/[\r\n]/g, '')}\n`);
    $('linha').focus({ preventScroll: true });
    mostraCursor();
  });
  $('linha').addEventListener('focus', () => mostraCursor());

  $('leitor-tela').addEventListener('change', () => {
    term.options.screenReaderMode = $('leitor-tela').checked;
  });

  // The screen's width crossed the narrow font's bound: the font changes,
  // and whoever fits the terminal to its box (linha.js) is told.
  estreita.addEventListener('change', () => {
    term.options.fontSize = tamanhoFonte();
    ouvintes.fonte();
  });

  return {
    term,
    // Whether the student looks at the terminal: its box or the plain box
    // has the focus.
    olhando: () => document.activeElement === caixa || document.activeElement === $('linha'),
    // After a run: from el (the status) to the last row written in view.
    mostraFim(el) {
      requestAnimationFrame(() => {
        const cursor = linhaDoCursor();
        if (cursor) {
          traz(el, cursor);
        }
      });
    },
    // Sets who takes the terminal's keys and its font's change: { texto,
    // edita, ctrlD, interrompe, fonte, aberta }, any of them.
    ouve(h) {
      Object.assign(ouvintes, h);
    },
    agenda,
    escreveJa,
    cabe,
    mostraCursor,
    // What the program wrote; feito once the terminal has taken it in.
    escreve(dados, feito) {
      agenda((pronto) => escreveJa(dados, () => {
        if (feito) {
          feito();
        }
        pronto();
      }));
    },
    foca() {
      caixa.focus({ preventScroll: true });
      mostraCursor();
    },
  };
})();
