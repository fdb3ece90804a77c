// Lays out the page in one folder, to open as a file or put on any static
// web space: nothing in it is fetched, every script is a classic one.
//
//   node web/monta.mjs --fonte <project> --npm <folder of node_modules>
//     --destino <page folder> --versao <x.y.z> [--exemplo <file>]... <program.js>...
import fs from 'node:fs';
import path from 'node:path';

const args = process.argv.slice(2);
const op = { exemplo: [], programa: [] };
while (args.length > 0) {
  const a = args.shift();
  if (a.startsWith('--')) {
    const nome = a.slice(2);
    if (Array.isArray(op[nome])) {
      op[nome].push(args.shift());
    } else {
      op[nome] = args.shift();
    }
  } else {
    op.programa.push(a);
  }
}
for (const k of ['fonte', 'npm', 'destino', 'versao']) {
  if (!op[k]) {
    console.error(`monta.mjs: falta --${k}`);
    process.exit(2);
  }
}

const web = path.join(op.fonte, 'web');
const xterm = path.join(op.npm, 'node_modules', '@xterm', 'xterm');
const ajuste = path.join(op.npm, 'node_modules', '@xterm', 'addon-fit');
const destino = op.destino;
fs.rmSync(destino, { recursive: true, force: true });
fs.mkdirSync(path.join(destino, 'programas'), { recursive: true });
fs.mkdirSync(path.join(destino, 'terceiros'), { recursive: true });

// The programs, in the build's order, are the page's choices, each named
// with its summary; what the page says of each comes from its folder.
const nomes = op.programa.map((p) => path.basename(p, '.js'));
const descricao = {};
for (const n of nomes) {
  const d = JSON.parse(fs.readFileSync(path.join(op.fonte, n, 'programa.json'), 'utf8'));
  descricao[n] = { dialogo: d.dialogo, le: d.le, grava: d.grava, entrada: d.entrada,
    resumo: d.resumo, explicacao: d.explicacao };
}
const html = (t) => t.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;');
const opcoes = nomes.map((n) => `        <option value="${n}">${n}: ${html(descricao[n].resumo)}</option>`)
  .join('\n');
const pagina = fs.readFileSync(path.join(web, 'index.html'), 'utf8')
  .replaceAll('@VERSAO@', op.versao).replace('@PROGRAMAS@', opcoes);
fs.writeFileSync(path.join(destino, 'index.html'), pagina);
fs.writeFileSync(path.join(destino, 'descricoes.js'),
  `self.Programas = self.Programas || {};\nProgramas.descricao = ${JSON.stringify(descricao, null, 1)};\n`);
fs.copyFileSync(path.join(op.fonte, 'LICENSE'), path.join(destino, 'LICENSE.txt'));
// The page's own scripts and style, each as index.html names it: all it
// names at its top but the two scripts written here.
const escritos = new Set(['descricoes.js', 'exemplos.js']);
for (const [, f] of pagina.matchAll(/<(?:script src|link rel="stylesheet" href)="([^"/]+)"/g)) {
  if (!escritos.has(f)) {
    fs.copyFileSync(path.join(web, f), path.join(destino, f));
  }
}
// Installable as an app: its manifest and its icon.
fs.copyFileSync(path.join(web, 'icone.svg'), path.join(destino, 'icone.svg'));
fs.writeFileSync(path.join(destino, 'manifest.webmanifest'), `${JSON.stringify({
  name: 'Programas no navegador',
  short_name: 'Programas',
  description: 'Os programas de console, no navegador: nada a instalar.',
  lang: 'pt-BR',
  start_url: './index.html',
  scope: './',
  display: 'standalone',
  background_color: '#fafafa',
  theme_color: '#1a5fb4',
  icons: [{ src: 'icone.svg', sizes: 'any', type: 'image/svg+xml' }],
}, null, 1)}\n`);
fs.copyFileSync(path.join(xterm, 'lib', 'xterm.js'), path.join(destino, 'terceiros', 'xterm.js'));
fs.copyFileSync(path.join(xterm, 'css', 'xterm.css'), path.join(destino, 'terceiros', 'xterm.css'));
fs.copyFileSync(path.join(xterm, 'LICENSE'), path.join(destino, 'terceiros', 'xterm-LICENSE.txt'));
fs.copyFileSync(path.join(ajuste, 'lib', 'addon-fit.js'), path.join(destino, 'terceiros', 'addon-fit.js'));
fs.copyFileSync(path.join(ajuste, 'LICENSE'), path.join(destino, 'terceiros', 'addon-fit-LICENSE.txt'));

// A worker needs its code as text, and a page opened as a file can fetch
// none: each program's module is kept as a string in a script of its own.
const cabeca = 'self.Programas = self.Programas || {};\nProgramas.codigo = Programas.codigo || {};\n';
for (const p of op.programa) {
  const nome = path.basename(p, '.js');
  const codigo = fs.readFileSync(p, 'utf8');
  fs.writeFileSync(path.join(destino, 'programas', `${nome}.js`),
    `${cabeca}Programas.codigo[${JSON.stringify(nome)}] = ${JSON.stringify(codigo)};\n`);
}

// The samples, loaded by one button, byte for byte.
const exemplos = {};
for (const e of op.exemplo.sort()) {
  exemplos[path.basename(e)] = fs.readFileSync(e).toString('base64');
}
fs.writeFileSync(path.join(destino, 'exemplos.js'),
  `self.Programas = self.Programas || {};\nProgramas.exemplos = ${JSON.stringify(exemplos, null, 1)};\n`);
