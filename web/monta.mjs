// Lays out the page in one folder, to open as a file or put on any static
// web space: every script is a classic one, and opened as a file the page
// fetches nothing (it loads scripts).
//
//   node web/monta.mjs --fonte <project> --npm <folder of node_modules>
//     --destino <page folder> --versao <x.y.z> [--exemplo <file>]... <program.js>...
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { leOpcoes } from './opcoes.mjs';

const op = leOpcoes('monta.mjs', ['fonte', 'npm', 'destino', 'versao'], ['exemplo']);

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
// What the page says of the program chosen as it opens, laid in the page
// as execucao.js's mostraSobre writes it: the first screen does not move
// when the script fills it in.
function sobre(n) {
  const d = descricao[n];
  const ps = [`<p class="resumo">${html(n + (d.resumo ? `: ${d.resumo}` : ''))}</p>`,
    ...d.explicacao.map((l) => `<p>${html(l)}</p>`)];
  const arquivos = [...(d.le.length ? [`lê ${d.le.join(', ')}`] : []), ...(d.grava.length ? [`grava ${d.grava.join(', ')}`] : [])];
  if (arquivos.length > 0) {
    ps.push(`<p>${html(`Arquivos da pasta: ${arquivos.join('; ')}.`)}</p>`);
  }
  return ps.join('');
}
const pagina = fs.readFileSync(path.join(web, 'index.html'), 'utf8')
  .replaceAll('@VERSAO@', op.versao).replace('@PROGRAMAS@', opcoes).replace('@SOBRE@', sobre(nomes[0]));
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
// Installable as an app: its manifest and its icon, as icone.svg draws it
// and, for the browsers that take no SVG for an app, in PNG.
fs.copyFileSync(path.join(web, 'icone.svg'), path.join(destino, 'icone.svg'));
const tamanhos = [192, 512];
for (const n of tamanhos) {
  fs.writeFileSync(path.join(destino, `icone-${n}.png`), png(n, icone(n)));
}
// For a launcher that cuts the icon to its own shape: blue to the edges,
// the prompt within the middle 80 % that every shape keeps.
fs.writeFileSync(path.join(destino, 'icone-maskable-512.png'), png(512, icone(512, true)));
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
  icons: [{ src: 'icone.svg', sizes: 'any', type: 'image/svg+xml' },
    ...tamanhos.map((n) => ({ src: `icone-${n}.png`, sizes: `${n}x${n}`, type: 'image/png' })),
    { src: 'icone-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' }],
}, null, 1)}\n`);
fs.copyFileSync(path.join(xterm, 'lib', 'xterm.js'), path.join(destino, 'terceiros', 'xterm.js'));
fs.copyFileSync(path.join(xterm, 'css', 'xterm.css'), path.join(destino, 'terceiros', 'xterm.css'));
fs.copyFileSync(path.join(xterm, 'LICENSE'), path.join(destino, 'terceiros', 'xterm-LICENSE.txt'));
fs.copyFileSync(path.join(ajuste, 'lib', 'addon-fit.js'), path.join(destino, 'terceiros', 'addon-fit.js'));
fs.copyFileSync(path.join(ajuste, 'LICENSE'), path.join(destino, 'terceiros', 'addon-fit-LICENSE.txt'));

// Each program as emscripten made it, its glue and its WebAssembly, for a
// page served over http(s), which fetches them (programas/); and, for a
// page opened as a file, which can fetch nothing but load a script, both
// in one script (embutidos/): the glue as a string, the WebAssembly in
// base64 (Executor reads either).
fs.mkdirSync(path.join(destino, 'embutidos'), { recursive: true });
const cabeca = 'self.Programas = self.Programas || {};\nProgramas.codigo = Programas.codigo || {};\n'
  + 'Programas.wasm = Programas.wasm || {};\n';
for (const p of op.programa) {
  const nome = path.basename(p, '.js');
  const wasm = p.replace(/\.js$/, '.wasm');
  const codigo = fs.readFileSync(p, 'utf8');
  fs.copyFileSync(p, path.join(destino, 'programas', `${nome}.js`));
  fs.copyFileSync(wasm, path.join(destino, 'programas', `${nome}.wasm`));
  fs.writeFileSync(path.join(destino, 'embutidos', `${nome}.js`),
    `${cabeca}Programas.codigo[${JSON.stringify(nome)}] = ${JSON.stringify(codigo)};\n`
    + `Programas.wasm[${JSON.stringify(nome)}] = "${fs.readFileSync(wasm).toString('base64')}";\n`);
}

// The samples, loaded by one button, byte for byte.
const exemplos = {};
for (const e of op.exemplo.sort()) {
  exemplos[path.basename(e)] = fs.readFileSync(e).toString('base64');
}
fs.writeFileSync(path.join(destino, 'exemplos.js'),
  `self.Programas = self.Programas || {};\nProgramas.exemplos = ${JSON.stringify(exemplos, null, 1)};\n`);

// The icon of icone.svg (a 64-unit square: a rounded blue square, a white
// prompt and cursor), drawn at n by n pixels, 4 by 4 samples a pixel:
// RGBA rows.
function icone(n, mascaravel = false) {
  const azul = [0x1a, 0x5f, 0xb4];
  const dentro = (x, y, x0, y0, x1, y1, r) => {
    const dx = Math.max(x0 + r - x, 0, x - (x1 - r));
    const dy = Math.max(y0 + r - y, 0, y - (y1 - r));
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
  };
  const perto = (x, y, [ax, ay], [bx, by], d) => {
    const t = Math.max(0, Math.min(1, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)));
    return (x - ax - t * (bx - ax)) ** 2 + (y - ay - t * (by - ay)) ** 2 <= d * d;
  };
  const linhas = [];
  for (let py = 0; py < n; ++py) {
    const linha = Buffer.alloc(1 + 4 * n); // filter 0: none
    for (let px = 0; px < n; ++px) {
      let fundo = 0;
      let branco = 0;
      for (let sy = 0; sy < 4; ++sy) {
        for (let sx = 0; sx < 4; ++sx) {
          let x = ((px + (sx + 0.5) / 4) * 64) / n;
          let y = ((py + (sy + 0.5) / 4) * 64) / n;
          if (mascaravel) {
            // The square drawn at 70 %, centred: its prompt inside the safe circle.
            x = 32 + (x - 32) / 0.7;
            y = 32 + (y - 32) / 0.7;
          } else if (!dentro(x, y, 0, 0, 64, 64, 12)) {
            continue;
          }
          if (perto(x, y, [15, 19], [29, 32], 3.5) || perto(x, y, [29, 32], [15, 45], 3.5)
            || dentro(x, y, 33, 41, 50, 48, 2)) {
            branco += 1;
          } else {
            fundo += 1;
          }
        }
      }
      const a = fundo + branco;
      for (let c = 0; c < 3; ++c) {
        linha[1 + 4 * px + c] = a ? Math.round((fundo * azul[c] + branco * 255) / a) : 0;
      }
      linha[1 + 4 * px + 3] = Math.round((a * 255) / 16);
    }
    linhas.push(linha);
  }
  return Buffer.concat(linhas);
}

// A PNG of n by n RGBA pixels, from its filtered rows.
function png(n, linhas) {
  const tabela = Array.from({ length: 256 }, (_, i) => {
    let c = i;
    for (let k = 0; k < 8; ++k) {
      c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    return c >>> 0;
  });
  const crc = (b) => {
    let c = 0xffffffff;
    for (const x of b) {
      c = tabela[(c ^ x) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
  };
  const pedaco = (tipo, dados) => {
    const corpo = Buffer.concat([Buffer.from(tipo, 'latin1'), dados]);
    const tam = Buffer.alloc(4);
    tam.writeUInt32BE(dados.length);
    const fim = Buffer.alloc(4);
    fim.writeUInt32BE(crc(corpo));
    return Buffer.concat([tam, corpo, fim]);
  };
  const cabeca = Buffer.alloc(13);
  cabeca.writeUInt32BE(n, 0);
  cabeca.writeUInt32BE(n, 4);
  cabeca.set([8, 6, 0, 0, 0], 8); // 8 bits, RGBA, deflate, no filter choice, no interlace
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    pedaco('IHDR', cabeca), pedaco('IDAT', zlib.deflateSync(linhas, { level: 9 })), pedaco('IEND', Buffer.alloc(0))]);
}
