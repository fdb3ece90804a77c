// Runs one case of the suite through the page's own program runner, in
// headless Chromium: ctest calls it in place of the program (the web
// build's CMAKE_CROSSCOMPILING_EMULATOR), in the case's working folder, with
// the case's input on standard input. It lays the folder's files in the
// page's working folder, gives the input, and writes back what the program
// printed and left, so the harness compares them as for any other build.
//
//   node emulador.mjs <build>/<program>.js
import fs from 'node:fs';
import path from 'node:path';
import { abreNavegador, enderecoArquivo } from './navegador.mjs';

const programaJs = path.resolve(process.argv[2]);
const build = path.dirname(programaJs);
const programa = path.basename(programaJs, '.js');

// The working folder as the runner takes it: files by relative path, and
// folders. A link is beyond what a browser's folder can hold.
function le(pasta, prefixo, res) {
  for (const nome of fs.readdirSync(pasta).sort()) {
    const caminho = path.join(pasta, nome);
    const rel = prefixo + nome;
    const st = fs.lstatSync(caminho);
    if (st.isSymbolicLink()) {
      throw new Error(`${rel}: um link simbolico nao cabe na pasta do navegador`);
    } else if (st.isDirectory()) {
      res.pastas.push(rel);
      le(caminho, rel + '/', res);
    } else {
      res.arquivos.push({ nome: rel, dados: fs.readFileSync(caminho).toString('base64') });
    }
  }
  return res;
}

const pedido = le('.', '', { programa, arquivos: [], pastas: [] });
pedido.entrada = fs.readFileSync(0).toString('base64');

// The run's browser (servidor.mjs): a page in a context of this case's own.
const navegador = await abreNavegador(build);
let res;
try {
  const pagina = await navegador.newPage();
  pagina.on('pageerror', (e) => process.stderr.write(`erro na pagina: ${e.message}\n`));
  await pagina.goto(enderecoArquivo(build));
  res = await pagina.evaluate((p) => new Promise((resolve) => {
    const bytes = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const b64 = (u8) => {
      let s = '';
      for (let i = 0; i < u8.length; i += 0x8000) {
        s += String.fromCharCode.apply(null, u8.subarray(i, i + 0x8000));
      }
      return btoa(s);
    };
    const saidas = { 1: [], 2: [] };
    const junta = (partes) => {
      const n = partes.reduce((t, x) => t + x.length, 0);
      const u = new Uint8Array(n);
      let i = 0;
      for (const x of partes) { u.set(x, i); i += x.length; }
      return u;
    };
    const ex = Executor.executa({
      programa: p.programa,
      arquivos: p.arquivos.map((a) => ({ nome: a.nome, dados: bytes(a.dados) })),
      pastas: p.pastas,
      aoEscrever: (b, fluxo) => saidas[fluxo].push(b),
      aoTerminar: (r) => resolve({
        status: r.status,
        erro: r.erro,
        saida: b64(junta(saidas[1])),
        saidaErro: b64(junta(saidas[2])),
        arquivos: (r.arquivos || []).map((a) => ({ nome: a.nome, dados: b64(a.dados) })),
        pastas: r.pastas || [],
      }),
    });
    // Redirected input: all of it at once, then its end.
    ex.envia(bytes(p.entrada));
    ex.fimDaEntrada();
  }), pedido);
} finally {
  await navegador.close();
}

if (res.erro) {
  process.stderr.write(`o programa falhou na pagina: ${res.erro}\n`);
  process.exit(70);
}
// The folder becomes what the program left in the page's.
for (const nome of fs.readdirSync('.')) {
  fs.rmSync(nome, { recursive: true, force: true });
}
for (const p of res.pastas) {
  fs.mkdirSync(p, { recursive: true });
}
for (const a of res.arquivos) {
  fs.writeFileSync(a.nome, Buffer.from(a.dados, 'base64'));
}
fs.writeSync(1, Buffer.from(res.saida, 'base64'));
fs.writeSync(2, Buffer.from(res.saidaErro, 'base64'));
process.exitCode = res.status;
