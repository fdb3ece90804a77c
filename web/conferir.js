// The lab's Conferir: the exercise's own cases (laboratorio/exercicio.js,
// the same set tests/confere grades), each run on the version Versão chose
// in a folder of its own, never the student's; a table of them, each case
// passed or failed, a failure's first differing line, and how many passed.
Pagina.conferir = (() => {
  'use strict';
  const { $, concatena } = Pagina;

  let conferindo = false;

  const bytes = (hex) => {
    const b = new Uint8Array(hex.length / 2);
    for (let i = 0; i < b.length; ++i) {
      b[i] = parseInt(hex.substr(2 * i, 2), 16);
    }
    return b;
  };
  const iguais = (a, b) => a.length === b.length && a.every((x, i) => x === b[i]);

  // The first line where two texts differ, with where it is.
  function diferenca(onde, esperado, obtido) {
    const d = new TextDecoder();
    const e = d.decode(esperado).split('\n');
    const o = d.decode(obtido).split('\n');
    let i = 0;
    while (i < e.length && i < o.length && e[i] === o[i]) {
      ++i;
    }
    const linha = (t) => (i < t.length ? t[i] : '(fim)');
    return { onde: `${onde}, linha ${i + 1}`, esperado: linha(e), obtido: linha(o) };
  }

  // A case run end to end: its input, its folder; what it gave, compared.
  function roda(nome, caso) {
    return new Promise((pronto) => {
      const saida = [];
      const erro = [];
      const antes = Object.entries(caso.antes).map(([n, h]) => ({ nome: n, dados: bytes(h) }));
      const sua = Pagina.compilador.executor(nome);
      const ex = (sua || Executor).executa({
        programa: nome,
        arquivos: antes,
        aoEscrever: (b, fluxo) => (fluxo === 1 ? saida : erro).push(b),
        aoTerminar: (res) => pronto(compara(caso, antes, res, concatena(saida), concatena(erro))),
      });
      ex.envia(bytes(caso.entrada));
      ex.fimDaEntrada();
    });
  }

  function compara(caso, antes, res, saida, erro) {
    if (res.erro || res.parado) {
      return { ok: false, onde: 'execução', esperado: `estado ${caso.estado}`, obtido: res.erro || 'parado' };
    }
    const esperada = bytes(caso.saida);
    if (!iguais(saida, esperada)) {
      return { ok: false, ...diferenca('saída', esperada, saida) };
    }
    if (!iguais(erro, bytes(caso.erro))) {
      return { ok: false, ...diferenca('erros', bytes(caso.erro), erro) };
    }
    if (res.status !== caso.estado) {
      return { ok: false, onde: 'estado', esperado: String(caso.estado), obtido: String(res.status) };
    }
    // The folder after the run: what it was given, as the run left it.
    const pasta = new Map();
    for (const a of res.arquivos.filter((x) => !x.nome.includes('/'))) {
      pasta.set(a.nome, a.mesmo ? antes.find((x) => x.nome === a.nome).dados : a.dados);
    }
    const nomes = new Set([...pasta.keys(), ...Object.keys(caso.depois)]);
    for (const n of [...nomes].sort()) {
      if (!(n in caso.depois)) {
        return { ok: false, onde: n, esperado: '(não existe)', obtido: '(existe)' };
      }
      if (!pasta.has(n)) {
        return { ok: false, onde: n, esperado: '(existe)', obtido: '(não existe)' };
      }
      if (!iguais(pasta.get(n), bytes(caso.depois[n]))) {
        return { ok: false, ...diferenca(n, bytes(caso.depois[n]), pasta.get(n)) };
      }
    }
    return { ok: true };
  }

  function celula(linha, texto, cabeca) {
    const c = document.createElement(cabeca ? 'th' : 'td');
    if (cabeca) {
      c.scope = 'row';
    }
    c.textContent = texto;
    linha.appendChild(c);
  }

  async function confere() {
    const nome = Pagina.codigo.nome();
    if (conferindo || !nome) {
      return;
    }
    const casos = Programas.exercicio.casos.filter((c) => c.programa === nome);
    const quem = Pagina.compilador.executor(nome) ? `sua versão de ${nome}` : nome;
    conferindo = true;
    $('conferir').disabled = true;
    const tabela = $('conferencia');
    $('conferencia-titulo').textContent = `Conferência de ${nome}`;
    tabela.setAttribute('aria-label', `Conferência de ${nome}`);
    const corpo = $('conferencia-casos');
    corpo.textContent = '';
    $('conferencia-resumo').textContent = '';
    $('conferencia-regiao').hidden = false;
    let passaram = 0;
    try {
      for (const [i, caso] of casos.entries()) {
        Pagina.compilador.diz(`Conferindo ${quem}: caso ${i + 1} de ${casos.length}…`);
        const r = await roda(nome, caso);
        passaram += r.ok ? 1 : 0;
        const tr = document.createElement('tr');
        celula(tr, caso.nome, true);
        celula(tr, r.ok ? 'passou' : 'falhou');
        celula(tr, r.ok ? '' : r.onde);
        celula(tr, r.ok ? '' : r.esperado);
        celula(tr, r.ok ? '' : r.obtido);
        corpo.appendChild(tr);
      }
      const resumo = `${passaram} de ${casos.length} casos passaram`;
      $('conferencia-resumo').textContent = resumo;
      Pagina.compilador.diz(`${quem}: ${resumo}`);
    } finally {
      conferindo = false;
      $('conferir').disabled = false;
    }
  }

  $('conferir').addEventListener('click', confere);

  return { confere };
})();
