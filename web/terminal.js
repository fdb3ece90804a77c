// The terminal (xterm.js), typed as a console is: each key, paste and
// composition taken whole, the line edited here and sent to the program at
// its end; the plain box that sends a line on touch screens; the line being
// typed kept in view.
Pagina.terminal = (() => {
  'use strict';
  const { $, atual } = Pagina;

  const codifica = new TextEncoder();
  let linha = '';         // the line being typed, not yet sent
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
  ajusta();
  window.addEventListener('resize', ajusta);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', () => mostraCursor());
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
  function capta(tipo, f) {
    window.addEventListener(tipo, (ev) => {
      if (ev.target === caixa) {
        ev.stopImmediatePropagation();
        f(ev);
      }
    }, true);
  }

  capta('keydown', (ev) => {
    if (compondo || ev.isComposing || ev.keyCode === 229) {
      return; // the input method's
    }
    const k = ev.key;
    const ctrl = ev.ctrlKey && !ev.altKey && !ev.metaKey;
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
      apagaUltimo();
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

  // Text typed, pasted or composed: the line is edited here and sent whole
  // at its end, as a console sends it. A pasted CR LF or lone CR is one line
  // end; other control characters are no text, and are dropped.
  function poeTexto(texto) {
    if (!aberta()) {
      return;
    }
    term.scrollToBottom();
    const chars = Array.from(texto);
    let eco = '';
    for (let i = 0; i < chars.length; ++i) {
      const c = chars[i];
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
    if (!aberta() || linha === '') {
      return;
    }
    const chars = Array.from(linha);
    chars.pop();
    linha = chars.join('');
    term.write('\b \b');
  }

  function ctrlD() {
    if (!aberta()) {
      return;
    }
    if (linha === '') {
      terminaEntrada();
    } else {
      enviaLinha(''); // as a console does: what is typed, without a line end
    }
  }

  function enviaLinha(fim) {
    const texto = linha + fim;
    linha = '';
    if (fim) {
      term.write('\r\n');
    }
    if (texto !== '') {
      atual.execucao.envia(codifica.encode(texto));
    }
  }

  function terminaEntrada() {
    if (!aberta()) {
      return;
    }
    if (linha !== '') {
      enviaLinha('');
    }
    atual.entradaAcabou = true;
    atual.execucao.fimDaEntrada();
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
  // its line goes as if typed in the terminal.
  $('form-linha').addEventListener('submit', (ev) => {
    ev.preventDefault();
    if (!aberta()) {
      return;
    }
    const v = $('linha').value;
    $('linha').value = '';
    poeTexto(`${v.replace(/[\r\n]/g, '')}\n`);
    mostraCursor();
  });
  $('linha').addEventListener('focus', () => mostraCursor());

  $('leitor-tela').addEventListener('change', () => {
    term.options.screenReaderMode = $('leitor-tela').checked;
  });

  return {
    // A new run's terminal: cleared, nothing typed.
    recomeca() {
      linha = '';
      term.reset();
    },
    // What the program wrote; feito once the terminal has taken it in.
    escreve: (dados, feito) => term.write(dados, feito),
    terminaEntrada,
    foca() {
      caixa.focus({ preventScroll: true });
      mostraCursor();
    },
  };
})();
