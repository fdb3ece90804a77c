// The page's rules for the folder's names and for reading a file as text:
// pure functions of their arguments, no page needed, so that node runs
// them against the programs' own cases (web/testes/nomes.mjs). A classic
// script, loaded first by index.html.
const Nomes = (() => {
  'use strict';

  // Names of the folder: those a console's folder could hold, that read as
  // what they are. Blanks at the ends go; a separator, a control character
  // or one that shows nothing (zero width, bidirectional, blanks other than
  // the space) is refused, named by its code; at most 255 bytes of UTF-8,
  // as most file systems allow.
  const LIMITE_NOME = 255;
  const CONTROLE = /\p{Cc}/u;
  const INVISIVEL = /[\p{Cf}\p{Cs}\p{Zl}\p{Zp}\u00a0\u1680\u2000-\u200a\u202f\u205f\u3000\u115f\u1160\u3164\uffa0\u2800]/u;
  const ESTRANHO = new RegExp(`${CONTROLE.source}|${INVISIVEL.source}`, 'gu');

  const codigo = (c) => `U+${c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}`;

  // A name as the page writes it in a message: what shows nothing by its code.
  function mostraNome(nome) {
    const n = nome.replace(ESTRANHO, (c) => `[${codigo(c)}]`);
    return Array.from(n).length > 60 ? `${Array.from(n).slice(0, 60).join('')}…` : n;
  }

  // { nome } with the blanks at its ends gone, or { erro } saying why not.
  function confereNome(bruto) {
    const nome = bruto.trim();
    const c = nome.match(ESTRANHO);
    let erro = '';
    if (nome === '') {
      erro = 'O nome está vazio.';
    } else if (nome === '.' || nome === '..') {
      erro = 'O nome não pode ser . nem ..';
    } else if (/[\/\\]/.test(nome)) {
      erro = 'Um nome de arquivo, sem / nem \\.';
    } else if (c) {
      erro = `O nome tem ${CONTROLE.test(c[0]) ? 'um caractere de controle' : 'um caractere que não aparece'}`
        + ` (${codigo(c[0])}).`;
    } else if (new TextEncoder().encode(nome).length > LIMITE_NOME) {
      erro = `O nome é longo demais (o limite é de ${LIMITE_NOME} bytes).`;
    }
    return erro ? { erro } : { nome };
  }

  function antesEmBytes(a, b) {
    const x = new TextEncoder().encode(a);
    const y = new TextEncoder().encode(b);
    for (let i = 0; i < Math.min(x.length, y.length); ++i) {
      if (x[i] !== y[i]) {
        return x[i] - y[i];
      }
    }
    return x.length - y.length;
  }

  // As the console's rule (comum/parecido.h), byte for byte: of the names
  // other than certo, the first in byte order that is certo ignoring ASCII
  // case, or with .txt added or taken away, or its stem with " (N).txt".
  const minusculas = (s) => s.replace(/[A-Z]/g, (c) => c.toLowerCase());
  function quaseNome(certo, nomes) {
    const baixo = minusculas(certo);
    const tronco = baixo.endsWith('.txt') ? baixo.slice(0, -4) : baixo;
    const proximos = nomes.filter((outro) => {
      const o = minusculas(outro);
      if (outro === certo) {
        return false;
      }
      if (o === baixo || o === `${baixo}.txt` || (baixo.endsWith('.txt') && o === tronco)) {
        return true;
      }
      const m = o.startsWith(`${tronco} (`) && o.endsWith(').txt') ? o.slice(tronco.length + 2, -5) : '';
      return /^[0-9]+$/.test(m);
    });
    return proximos.sort(antesEmBytes)[0] || '';
  }

  // UTF-16 by its byte order mark, or by the zero bytes of mostly ASCII text.
  function utf16(bytes) {
    if (bytes.length >= 2 && bytes[0] === 0xff && bytes[1] === 0xfe) {
      return 'utf-16le';
    }
    if (bytes.length >= 2 && bytes[0] === 0xfe && bytes[1] === 0xff) {
      return 'utf-16be';
    }
    const n = Math.min(bytes.length, 4096) & ~1;
    let zerosPares = 0;
    let zerosImpares = 0;
    for (let i = 0; i < n; i += 2) {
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

  // Where to cut a file's first bytes without halving a character.
  function corte(bytes, max, tipo) {
    if (bytes.length <= max) {
      return bytes.length;
    }
    if (tipo) {
      const c = max - (max % 2);
      const u = tipo === 'utf-16be' ? (bytes[c - 2] << 8) | bytes[c - 1] : (bytes[c - 1] << 8) | bytes[c - 2];
      return u >= 0xd800 && u < 0xdc00 ? c - 2 : c; // not half a surrogate pair
    }
    let i = max;
    while (i > max - 4 && i > 0 && (bytes[i] & 0xc0) === 0x80) {
      --i;
    }
    return i;
  }

  return { confereNome, mostraNome, quaseNome, antesEmBytes, utf16, corte };
})();
