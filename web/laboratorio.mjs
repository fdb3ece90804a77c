// Lays out the page's lab in <page>/laboratorio/, after monta.mjs: the code
// editor (CodeMirror, bundled into one classic script), each program's
// main.cpp and the project headers it includes, the compiler (the package
// @yowasp/clang, copied as it is) and its worker, the runner of a student's
// version, and the licences of all of them. None of it is fetched before a
// student asks for it (Código, then Baixar), nor kept by the service worker
// at install.
//
//   node web/laboratorio.mjs --fonte <project> --npm <folder of node_modules>
//     --destino <page folder> --definicoes <laboratorio.json> [--exercicio <exercicio.json>] <program>...
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import url from 'node:url';
import { leOpcoes } from './opcoes.mjs';

const op = leOpcoes('laboratorio.mjs', ['fonte', 'npm', 'destino', 'definicoes']);

const modulos = path.join(op.npm, 'node_modules');
const lab = path.join(op.destino, 'laboratorio');
const compilador = path.join(lab, 'compilador');
fs.mkdirSync(compilador, { recursive: true });
const esbuild = createRequire(path.join(modulos, 'x.js'))('esbuild');

// The sources: each program's main.cpp and, followed from it, every header
// of the project it includes by a quoted name, as paths of the project
// ('comum/saida.h'), in the order first met.
const fontes = {};
const textos = {};
function inclui(rel, vistos) {
  const texto = fs.readFileSync(path.join(op.fonte, rel), 'utf8');
  textos[rel] = texto;
  for (const [, nome] of texto.matchAll(/^[ \t]*#[ \t]*include[ \t]*"([^"]+)"/gm)) {
    const outro = path.posix.normalize(path.posix.join(path.posix.dirname(rel), nome));
    if (!vistos.includes(outro) && fs.existsSync(path.join(op.fonte, outro))) {
      vistos.push(outro);
      inclui(outro, vistos);
    }
  }
}
const definicoes = JSON.parse(fs.readFileSync(op.definicoes, 'utf8'));
for (const nome of op.programa) {
  const incluidos = [];
  inclui(`${nome}/main.cpp`, incluidos);
  fontes[nome] = { incluidos, ajuda: definicoes.ajuda[nome] };
}
// The same files as they are, in the page's zip, for the student who
// studies them from it (as the other packages' codigo/).
for (const [rel, texto] of Object.entries(textos)) {
  fs.mkdirSync(path.join(lab, 'codigo', path.dirname(rel)), { recursive: true });
  fs.writeFileSync(path.join(lab, 'codigo', rel), texto);
}
fs.writeFileSync(path.join(lab, 'fontes.js'), 'self.Programas = self.Programas || {};\n'
  + `Programas.fontes = ${JSON.stringify({ versao: definicoes.versao, programas: fontes, textos }, null, 1)};\n`);

// The exercise's cases, for Conferir (tests/exporta.cmake's layout); none
// in a build without the tests.
const exercicio = op.exercicio && fs.existsSync(op.exercicio)
  ? JSON.parse(fs.readFileSync(op.exercicio, 'utf8')) : { formato: 1, casos: [] };
if (exercicio.formato !== 1) {
  console.error(`laboratorio.mjs: ${op.exercicio}: formato ${exercicio.formato}, não 1`);
  process.exit(1);
}
fs.writeFileSync(path.join(lab, 'exercicio.js'), 'self.Programas = self.Programas || {};\n'
  + `Programas.exercicio = ${JSON.stringify(exercicio)};\n`);

// The editor and the runner, each one script; the compiler's worker as it is.
const pacotes = [
  'codemirror', '@codemirror/state', '@codemirror/view', '@codemirror/commands', '@codemirror/language',
  '@codemirror/lang-cpp', '@codemirror/autocomplete', '@codemirror/lint', '@codemirror/search',
  '@lezer/common', '@lezer/highlight', '@lezer/lr', '@lezer/cpp', 'style-mod', 'crelt', 'w3c-keyname',
  '@marijn/find-cluster-break',
];
const comum = { bundle: true, minify: true, legalComments: 'none', nodePaths: [modulos], logLevel: 'warning' };
await esbuild.build({ ...comum, entryPoints: [path.join(op.fonte, 'web', 'lab', 'editor.mjs')],
  format: 'iife', outfile: path.join(lab, 'editor.js') });
await esbuild.build({ ...comum, entryPoints: [path.join(op.fonte, 'web', 'lab', 'roda.mjs')],
  format: 'esm', outfile: path.join(lab, 'roda.mjs') });
fs.copyFileSync(path.join(op.fonte, 'web', 'lab', 'compila.mjs'), path.join(lab, 'compila.mjs'));

// The licences: CodeMirror's and its parts', the WASI runner's, and the
// compiler's and its libraries' (its package ships none: ours, web/lab/).
const licencas = [];
for (const p of pacotes.concat(['@bjorn3/browser_wasi_shim'])) {
  const pasta = path.join(modulos, p);
  const versao = JSON.parse(fs.readFileSync(path.join(pasta, 'package.json'), 'utf8')).version;
  for (const f of fs.readdirSync(pasta).filter((n) => /^licen[sc]e/i.test(n)).sort()) {
    licencas.push(`${p} ${versao} (${f})\n\n${fs.readFileSync(path.join(pasta, f), 'utf8').trim()}\n`);
  }
}
fs.writeFileSync(path.join(lab, 'LICENCAS.txt'), licencas.join(`\n${'='.repeat(78)}\n\n`));
const clang = path.join(modulos, '@yowasp', 'clang');
for (const f of fs.readdirSync(path.join(clang, 'gen'))) {
  fs.copyFileSync(path.join(clang, 'gen', f), path.join(compilador, f));
}
for (const f of ['LICENSE-LLVM.txt', 'LICENSE-wasi-libc.txt']) {
  fs.copyFileSync(path.join(op.fonte, 'web', 'lab', f), path.join(compilador, f));
}
// A precompiled header of the standard headers the programs include, made
// by the same compiler with the page's options: a compile then parses only
// the program's own code. Byte for byte the same program as without it.
const opcoes = ['-std=c++17', '-O2', '-fno-exceptions', '-Wall', '-Wextra', '-Wpedantic'];
const padrao = ['algorithm', 'cerrno', 'cfloat', 'chrono', 'cmath', 'cstddef', 'cstdint', 'cstdio', 'cstdlib',
  'cstring', 'filesystem', 'iostream', 'limits', 'memory', 'new', 'sstream', 'string', 'system_error',
  'type_traits', 'vector', 'fcntl.h', 'sys/file.h', 'sys/stat.h', 'sys/statvfs.h', 'sys/types.h', 'unistd.h']
  .map((h) => `#include <${h}>\n`).join('');
const { runClang } = await import(url.pathToFileURL(path.join(compilador, 'bundle.js')).href);
let avisos = '';
const pch = await runClang(['clang++', ...opcoes, '-x', 'c++-header', '/padrao.h', '-o', '/padrao.h.pch'],
  { 'padrao.h': padrao }, { stderr: (b) => { avisos += b ? Buffer.from(b).toString() : ''; }, fetchProgress: () => {} });
if (avisos) {
  console.error(avisos);
}
fs.writeFileSync(path.join(compilador, 'padrao.h.pch'), pch['padrao.h.pch']);
fs.appendFileSync(path.join(lab, 'fontes.js'),
  `Programas.fontes.opcoes = ${JSON.stringify(opcoes)};\nProgramas.fontes.padrao = ${JSON.stringify(padrao)};\n`);

// The download's size as the dialog says it.
const bytes = fs.readdirSync(compilador).filter((f) => !f.endsWith('.txt'))
  .reduce((n, f) => n + fs.statSync(path.join(compilador, f)).size, 0);
fs.appendFileSync(path.join(lab, 'fontes.js'), `Programas.fontes.compilador = ${bytes};\n`);
