// Lays out the page's service worker, servico.js, once every other file of
// the page is in its folder: web/servico.js with the list of those files
// and a cache named by the version and a hash of their bytes, so that any
// change of the page is a new cache.
//
//   node web/servico.mjs --fonte <project> --destino <page folder> --versao <x.y.z>
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { leOpcoes } from './opcoes.mjs';

const op = leOpcoes('servico.mjs', ['fonte', 'destino', 'versao']);

const ele = 'servico.js';
function arquivos(pasta, rel) {
  return fs.readdirSync(path.join(pasta, rel), { withFileTypes: true })
    .flatMap((e) => {
      const r = rel ? `${rel}/${e.name}` : e.name;
      return e.isDirectory() ? arquivos(pasta, r) : [r];
    });
}
// Kept at install: every file but the scripts of a page opened as a file
// (embutidos/, which a served page never asks for) and the parts loaded on
// demand (any file under a folder sob-demanda/, kept once first fetched).
const todos = arquivos(op.destino, '').filter((r) => r !== ele)
  .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
// The lab (laboratorio/: the editor, the compiler, 119 MB) likewise, but in
// a cache of its own named by its files, which outlives a new version of
// the rest of the page.
const lab = (r) => r.startsWith('laboratorio/');
const lista = todos.filter((r) => !r.startsWith('embutidos/') && !r.split('/').includes('sob-demanda') && !lab(r));
const hashLab = crypto.createHash('sha256');
for (const r of todos.filter(lab)) {
  hashLab.update(`${r}\0${fs.statSync(path.join(op.destino, r)).size}\0`);
  hashLab.update(fs.readFileSync(path.join(op.destino, r)));
}
const hash = crypto.createHash('sha256');
const digestos = {};
for (const r of todos) {
  const dados = fs.readFileSync(path.join(op.destino, r));
  hash.update(`${r}\0${dados.length}\0`);
  hash.update(dados);
  digestos[r] = crypto.createHash('sha256').update(dados).digest('hex');
}
// Each with the hash of its bytes: the worker takes a file the browser
// already holds (the page fetched it) only when it is this version's.
const enderecos = lista.map((r) => [r.split('/').map(encodeURIComponent).join('/'), digestos[r]]);
const modelo = fs.readFileSync(path.join(op.fonte, 'web', ele), 'utf8');
fs.writeFileSync(path.join(op.destino, ele), modelo
  .replace('[/* @ARQUIVOS@ */]', JSON.stringify(enderecos, null, 1))
  .replace('@VERSAO@', `${op.versao}-${hash.digest('hex').slice(0, 16)}`)
  .replace('@LABORATORIO@', hashLab.digest('hex').slice(0, 16)));
