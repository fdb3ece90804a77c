// The page's near-miss rule (web/nomes.js) against the console's
// (comum/parecido.h): every case of the suite where a program says a file
// it reads "nao existe", folder or table row, is run here too, its
// folder's files given to quaseNome, which must name the file the
// program's second line names, or none. No browser: nomes.js is pure.
//
//   node web/testes/nomes.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';

const fonte = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const Nomes = vm.runInThisContext(`${fs.readFileSync(path.join(fonte, 'web', 'nomes.js'), 'utf8')}\nNomes`);

// A table's cell as its bytes say (tests/README.md: \n \t \r \\ \xHH).
const celula = (c) => c.replace(/\\(x[0-9a-fA-F]{2}|[ntr\\])/g, (_, e) =>
  ({ n: '\n', t: '\t', r: '\r', '\\': '\\' }[e] ?? String.fromCharCode(parseInt(e.slice(1), 16))));

// { nome, arquivos, erro } of each row of a table: its antes/ files, its
// expected standard error.
function linhasDaTabela(arquivo) {
  const valores = {};
  let colunas = null;
  const casos = [];
  for (const l of fs.readFileSync(arquivo, 'utf8').split('\n')) {
    if (l === '' || l.startsWith('#')) {
      continue;
    }
    const v = !colunas && l.match(/^(\{[A-Z0-9_]+\})\t(.*)$/);
    if (v) {
      valores[v[1]] = v[2];
      continue;
    }
    const cel = l.replace(/\{[A-Z0-9_]+\}/g, (n) => valores[n] ?? n).split('\t');
    if (!colunas) {
      colunas = cel;
      continue;
    }
    const de = (c) => cel[colunas.indexOf(c)] ?? '';
    casos.push({
      nome: `${path.basename(arquivo)} ${cel[0]}`,
      arquivos: colunas.filter((c, i) => c.startsWith('antes/') && cel[i] !== '~').map((c) => c.slice(6)),
      erro: celula(de('erro')),
    });
  }
  return casos;
}

function casoDePasta(pasta) {
  const antes = path.join(pasta, 'antes');
  const erro = path.join(pasta, 'erro');
  return {
    nome: path.basename(pasta),
    // Files, and links to one, as the console takes them: a folder, or a
    // link to nothing, by a near name is no near miss.
    arquivos: fs.existsSync(antes) ? fs.readdirSync(antes)
      .filter((n) => { try { return fs.statSync(path.join(antes, n)).isFile(); } catch (e) { return false; } }) : [],
    erro: fs.existsSync(erro) ? fs.readFileSync(erro, 'utf8') : '',
  };
}

const casos = [];
for (const programa of fs.readdirSync(path.join(fonte, 'tests'))) {
  const dir = path.join(fonte, 'tests', programa);
  if (!fs.existsSync(path.join(fonte, programa, 'programa.json'))) {
    continue;
  }
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const lidos = e.isDirectory() ? [casoDePasta(path.join(dir, e.name))]
      : e.name.endsWith('.tsv') ? linhasDaTabela(path.join(dir, e.name)) : [];
    for (const c of lidos) {
      const m = c.erro.match(/^(\S+) nao existe\n(?:ha (.+) nesta pasta; renomeie-o para \1\n)?/);
      if (m) {
        casos.push({ ...c, nome: `${programa}: ${c.nome}`, certo: m[1], parecido: m[2] || '' });
      }
    }
  }
}

test('o nome parecido que a página oferece é o que o console nomeia', async (t) => {
  // The cases that name a near miss, and those that name none, are both there.
  assert.ok(casos.some((c) => c.parecido) && casos.some((c) => !c.parecido && c.arquivos.length > 0),
    casos.map((c) => c.nome).join(', '));
  for (const c of casos) {
    await t.test(c.nome, () => {
      assert.equal(Nomes.quaseNome(c.certo, c.arquivos), c.parecido, `${c.certo} entre ${JSON.stringify(c.arquivos)}`);
    });
  }
});
