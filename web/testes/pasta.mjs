// The page's working folder as a student meets it, in headless Chromium,
// with real uploads, clicks, key presses and drops, waiting on what the
// screen shows: a browser that keeps no site data and a sandboxed frame, a
// store with no room left, two tabs changing one file at once, a tab closed
// while it saves, a run started while an upload is read, Apagar and its way
// back, the rule for names and the near misses, the samples answering a
// dialogue, Ver on a Windows-1252 file, a file dropped anywhere on the page.
//
//   node web/testes/pasta.mjs <build folder>
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { abreNavegador, carregaPlaywright, achaChromium, argumentosChromium, enderecoArquivo } from './navegador.mjs';

const build = path.resolve(process.argv[2] || 'build-web');
const fonte = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const pagina = path.join(build, 'pagina');
const ESPERA = 60000;

let tmp;
let navegador;
let servidor;
let endereco;

// The page's folder over http, and a page that holds it in a sandboxed
// frame (scripts allowed, nothing else: an opaque origin with no storage).
function serve() {
  const tipos = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.txt': 'text/plain' };
  const s = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (rel === '/moldura.html') {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end('<!DOCTYPE html><title>moldura</title>'
        + '<iframe sandbox="allow-scripts" src="index.html" style="width:100%;height:90vh"></iframe>');
      return;
    }
    const arquivo = path.join(pagina, rel.endsWith('/') ? `${rel}index.html` : rel);
    if (!arquivo.startsWith(pagina) || !fs.existsSync(arquivo)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': tipos[path.extname(arquivo)] || 'application/octet-stream' });
    fs.createReadStream(arquivo).pipe(res);
  });
  return new Promise((resolve) => s.listen(0, '127.0.0.1', () => resolve(s)));
}

before(async () => {
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'pasta-'));
  navegador = await abreNavegador(build);
  servidor = await serve();
  endereco = `http://127.0.0.1:${servidor.address().port}/`;
});

after(async () => {
  await navegador.close();
  servidor.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

// A tab of the page, ready: its kept folder read back. A script error fails
// the test it happens in.
async function aba(contexto, onde = endereco) {
  const pag = await contexto.newPage();
  pag.erros = [];
  pag.on('pageerror', (e) => pag.erros.push(e.message));
  await pag.goto(onde);
  await pag.locator('body[data-pronta="sim"]').waitFor({ timeout: ESPERA });
  return pag;
}

async function contexto(opcoes) {
  return navegador.newContext({ acceptDownloads: true, ...opcoes });
}

function semErros(...pags) {
  assert.deepEqual(pags.flatMap((p) => p.erros), []);
}

async function baixa(pag, rotulo) {
  const [d] = await Promise.all([
    pag.waitForEvent('download', { timeout: ESPERA }),
    pag.getByRole('button', { name: rotulo, exact: true }).click(),
  ]);
  const destino = path.join(tmp, `${Date.now()}-${Math.random()}`);
  await d.saveAs(destino);
  return fs.readFileSync(destino);
}

// An upload through Enviar arquivos: files of the disk, or { name, buffer }.
async function envia(pag, arquivos) {
  await pag.getByLabel('Enviar arquivos').setInputFiles(arquivos.map((a) => (typeof a === 'string' ? a
    : { name: a.name, mimeType: 'text/plain', buffer: Buffer.from(a.buffer) })));
}

async function nomes(pag) {
  return pag.getByRole('list', { name: 'Pasta de trabalho' }).locator('.nome').allInnerTexts();
}

async function guardada(pag) {
  await pag.locator('#guardando').waitFor({ state: 'hidden', timeout: ESPERA });
}

async function esperaEstado(pag, texto) {
  await pag.getByRole('status').filter({ hasText: texto }).filter({ hasNotText: /guardando .*…$/ })
    .waitFor({ timeout: ESPERA });
  return pag.getByRole('status').innerText();
}

async function alerta(pag, texto) {
  const a = pag.getByRole('alert').filter({ hasText: texto });
  await a.waitFor({ timeout: ESPERA });
  return a;
}

async function executa(pag, programa, entrada = '') {
  await pag.getByLabel('Programa', { exact: true }).selectOption(programa);
  const e = pag.getByLabel('Entrada', { exact: true });
  if (await e.isEnabled()) {
    await e.selectOption(entrada);
  }
  await pag.getByRole('button', { name: 'Executar', exact: true }).click();
}

// The file as the browser's store holds it now, read beside the page.
async function noBanco(pag, nome) {
  return pag.evaluate((n) => new Promise((resolve) => {
    const r = indexedDB.open('programas');
    r.onsuccess = () => {
      const g = r.result.transaction('pasta').objectStore('pasta').get(n);
      g.onsuccess = () => {
        r.result.close();
        resolve(g.result === undefined ? null : Array.from(new Uint8Array(g.result)));
      };
    };
  }), nome);
}

// A survey of n men and its homens.txt, as obesos writes it.
function pesquisa(n) {
  return { entrada: `${n}\n${'M 10 1.40 60\n'.repeat(n)}`, homens: `${n}\n${'M 10 1.4 60\n'.repeat(n)}` };
}

const REFUSA = 'não guarda a pasta';

test('um navegador que não guarda dados dos sites avisa antes e depois de recarregar', async (t) => {
  // Chromium's own setting, as a school profile sets it: cookies and site
  // data blocked for every site.
  const perfil = path.join(tmp, 'perfil');
  fs.mkdirSync(path.join(perfil, 'Default'), { recursive: true });
  fs.writeFileSync(path.join(perfil, 'Default', 'Preferences'),
    JSON.stringify({ profile: { default_content_setting_values: { cookies: 2 } } }));
  const { chromium } = carregaPlaywright(build);
  const ctx = await chromium.launchPersistentContext(perfil, {
    executablePath: achaChromium(), headless: true, args: argumentosChromium, acceptDownloads: true,
  });
  try {
    for (const [modo, onde] of [['http', endereco], ['arquivo', enderecoArquivo(build)]]) {
      await t.test(modo, async () => {
        const pag = await aba(ctx, onde);
        await alerta(pag, REFUSA);
        await envia(pag, [{ name: 'raiz.txt', buffer: '4\n0,01\n' }]);
        await pag.getByRole('button', { name: 'Ver raiz.txt' }).waitFor();
        await pag.reload();
        await pag.locator('body[data-pronta="sim"]').waitFor();
        await alerta(pag, REFUSA);
        assert.deepEqual(await nomes(pag), []);
        // The warning in the first screen, on a phone and on a Chromebook.
        for (const [largura, altura] of [[360, 640], [1366, 768]]) {
          await pag.setViewportSize({ width: largura, height: altura });
          const r = await pag.evaluate(() => {
            scrollTo(0, 0);
            const c = document.getElementById('sem-guarda').getBoundingClientRect();
            return { topo: c.top, base: c.bottom, altura: innerHeight };
          });
          assert.ok(r.topo >= 0 && r.base <= r.altura && r.base > r.topo, `${largura}x${altura}: ${JSON.stringify(r)}`);
        }
        // Closing with files that will not be kept asks first.
        await envia(pag, [{ name: 'raiz.txt', buffer: '4\n0,01\n' }]);
        await pag.getByRole('button', { name: 'Ver raiz.txt' }).waitFor();
        await pag.getByRole('heading', { name: 'Pasta de trabalho' }).click(); // the student has used the page
        semErros(pag);
        const dialogo = pag.waitForEvent('dialog', { timeout: ESPERA });
        const fechou = pag.waitForEvent('close', { timeout: ESPERA });
        await pag.close({ runBeforeUnload: true });
        const d = await dialogo;
        assert.equal(d.type(), 'beforeunload');
        await d.accept();
        await fechou;
      });
    }
  } finally {
    await ctx.close();
  }
});

test('numa moldura isolada (sandbox) a página avisa que não guarda a pasta, e roda', async () => {
  const ctx = await contexto();
  const pag = await ctx.newPage();
  const erros = [];
  pag.on('pageerror', (e) => erros.push(e.message));
  await pag.goto(`${endereco}moldura.html`);
  const f = pag.frameLocator('iframe');
  await f.locator('body[data-pronta="sim"]').waitFor({ timeout: ESPERA });
  await f.getByRole('alert').filter({ hasText: REFUSA }).waitFor({ timeout: ESPERA });
  await f.getByLabel('Enviar arquivos').setInputFiles({ name: 'raiz.txt', mimeType: 'text/plain', buffer: Buffer.from('4\n0,01\n') });
  await f.getByRole('button', { name: 'Ver raiz.txt' }).waitFor();
  await f.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await f.getByLabel('Entrada', { exact: true }).selectOption('raiz.txt');
  await f.getByRole('button', { name: 'Executar', exact: true }).click();
  await esperaEstado(f, 'raiz terminou');
  assert.deepEqual(erros, []);
  await ctx.close();
});

test('a página pede ao navegador que guarde a pasta de vez', async () => {
  const ctx = await contexto();
  await ctx.addInitScript(() => {
    if (navigator.storage && navigator.storage.persist) {
      const pede = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { window.pediuPersistencia = true; return pede(); };
    }
  });
  const pag = await aba(ctx);
  await envia(pag, [{ name: 'raiz.txt', buffer: '4\n0,01\n' }]);
  await pag.waitForFunction(() => window.pediuPersistencia === true, null, { timeout: ESPERA });
  semErros(pag);
  await ctx.close();
});

// The bytes of the files under a folder.
function bytesDe(pasta) {
  return fs.readdirSync(pasta, { withFileTypes: true }).reduce((n, e) => {
    const caminho = path.join(pasta, e.name);
    return n + (e.isDirectory() ? bytesDe(caminho) : fs.statSync(caminho).size);
  }, 0);
}

// The origin's space taken up to the last chunk the browser takes (in a
// store of its own), as other files of the site would take it.
async function enche(pag) {
  await pag.evaluate(() => new Promise((resolve) => {
    const r = indexedDB.open('enchimento', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('s');
    r.onsuccess = () => {
      let i = 0;
      const mais = () => {
        const tr = r.result.transaction('s', 'readwrite');
        const bloco = new Uint8Array(16384);
        crypto.getRandomValues(bloco);
        tr.objectStore('s').put(bloco, i++);
        tr.oncomplete = mais;
        tr.onabort = () => { r.result.close(); resolve(); };
      };
      mais();
    };
  }));
}

test('sem espaço no navegador: a página diz qual arquivo e o que fazer, e todas as abas mostram a mesma pasta', async (t) => {
  const ctx = await contexto();
  // The quota is set before the page first opens its store: the browser
  // reads it then. Room for the page's own files, which its service worker
  // keeps, and as much again for the code the browser keeps beside the
  // scripts it ran from there (two tabs loading every program's script);
  // enche takes the rest.
  const a = await ctx.newPage();
  const cdp = await ctx.newCDPSession(a);
  const cota = 2 * bytesDe(pagina) + 1024 * 1024;
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: endereco.replace(/\/$/, ''), quotaSize: cota });
  a.erros = [];
  a.on('pageerror', (e) => a.erros.push(e.message));
  await a.goto(endereco);
  await a.locator('body[data-pronta="sim"]').waitFor({ timeout: ESPERA });
  const b = await aba(ctx);
  const p = pesquisa(20000);
  await envia(a, [{ name: 'pesquisa.txt', buffer: p.entrada }]);
  await guardada(a);
  await b.getByRole('button', { name: 'Ver pesquisa.txt' }).waitFor({ timeout: ESPERA });
  await enche(a);
  await t.test('um arquivo enviado', async () => {
    await envia(a, [{ name: 'grande.txt', buffer: Buffer.from(Array.from({ length: 65536 }, (_, i) => (i * 7919) % 251)) }]);
    const aviso = await (await alerta(a, 'Sem espaço')).innerText();
    assert.match(aviso, /grande\.txt/);
    assert.match(aviso, /apague/);
    await a.getByRole('button', { name: 'Ver grande.txt' }).waitFor({ state: 'detached', timeout: ESPERA });
    await guardada(a);
    assert.deepEqual(await nomes(a), ['pesquisa.txt']);
    assert.deepEqual(await nomes(b), ['pesquisa.txt']);
    await a.reload();
    await a.locator('body[data-pronta="sim"]').waitFor();
    assert.deepEqual(await nomes(a), ['pesquisa.txt']);
  });
  await t.test('o que um programa grava', async () => {
    await executa(b, 'obesos');
    const estado = await esperaEstado(b, 'obesos terminou');
    assert.match(estado, /Sem espaço para gravar homens\.txt/);
    assert.doesNotMatch(estado, /gravou/);
    const aviso = await alerta(b, 'Sem espaço');
    assert.match(await aviso.innerText(), /homens\.txt/);
    // What did not fit is still the student's, to save.
    assert.equal((await baixa(b, 'Baixar o que não ficou: homens.txt')).toString(), p.homens);
    await guardada(b);
    assert.deepEqual(await nomes(b), ['pesquisa.txt']);
    assert.deepEqual(await nomes(a), ['pesquisa.txt']);
    await executa(a, 'obesos');
    assert.match(await esperaEstado(a, 'obesos terminou'), /Sem espaço para gravar homens\.txt/);
    await b.reload();
    await b.locator('body[data-pronta="sim"]').waitFor();
    assert.deepEqual(await nomes(b), ['pesquisa.txt']);
  });
  semErros(a, b);
  await ctx.close();
});

test('duas abas que enviam o mesmo arquivo ao mesmo tempo acabam com o mais novo da pasta, e rodam com ele', async () => {
  const ctx = await contexto();
  const a = await aba(ctx);
  const b = await aba(ctx);
  for (let i = 1; i <= 15; ++i) {
    // Sizes apart, so the list tells which one each tab holds.
    const pa = pesquisa(i);
    const pb = pesquisa(i + 20);
    await Promise.all([envia(a, [{ name: 'pesquisa.txt', buffer: pa.entrada }]),
      envia(b, [{ name: 'pesquisa.txt', buffer: pb.entrada }])]);
    await guardada(a);
    await guardada(b);
    const guardado = Buffer.from(await noBanco(a, 'pesquisa.txt')).toString();
    assert.ok(guardado === pa.entrada || guardado === pb.entrada, `rodada ${i}`);
    const tamanho = `${Buffer.byteLength(guardado)} bytes`;
    for (const pag of [a, b]) {
      await pag.locator('#arquivos li').filter({ hasText: 'pesquisa.txt' }).filter({ hasText: tamanho })
        .waitFor({ timeout: ESPERA });
    }
    const quem = guardado === pa.entrada ? pa : pb;
    for (const pag of [a, b]) {
      await executa(pag, 'obesos');
      await esperaEstado(pag, 'obesos terminou');
      assert.equal((await baixa(pag, 'Baixar homens.txt')).toString(), quem.homens, `rodada ${i}`);
    }
  }
  semErros(a, b);
  await ctx.close();
});

// The store held by another tab's long write: this tab's writes wait.
async function seguraBanco(pag) {
  await pag.evaluate(() => new Promise((resolve) => {
    const r = indexedDB.open('programas');
    r.onsuccess = () => {
      const loja = r.result.transaction('pasta', 'readwrite').objectStore('pasta');
      window.soltaBanco = false;
      const laco = () => {
        if (!window.soltaBanco) {
          loja.get(0).onsuccess = laco;
        }
      };
      laco();
      resolve();
    };
  }));
}

test('fechar a aba enquanto a pasta é guardada pede confirmação', async () => {
  const ctx = await contexto();
  const a = await aba(ctx);
  const b = await aba(ctx);
  await a.getByRole('heading', { name: 'Pasta de trabalho' }).click(); // the student has used the page
  await seguraBanco(b);
  await envia(a, [{ name: 'raiz.txt', buffer: '4\n0,01\n' }]);
  await a.getByText('Guardando a pasta').waitFor({ timeout: ESPERA });
  const dialogo = a.waitForEvent('dialog', { timeout: ESPERA });
  await a.close({ runBeforeUnload: true });
  const d = await dialogo;
  assert.equal(d.type(), 'beforeunload');
  await d.dismiss();
  assert.equal(a.isClosed(), false);
  await b.evaluate(() => { window.soltaBanco = true; });
  await guardada(a);
  assert.deepEqual(Array.from(Buffer.from(await noBanco(a, 'raiz.txt'))), Array.from(Buffer.from('4\n0,01\n')));
  // Saved: it closes without asking.
  let perguntou = false;
  a.on('dialog', (x) => { perguntou = true; x.dismiss(); });
  const fechou = a.waitForEvent('close', { timeout: ESPERA });
  await a.close({ runBeforeUnload: true });
  await fechou;
  assert.equal(perguntou, false);
  semErros(b);
  await ctx.close();
});

// A run's files are stored once its end is on the screen (storing a large
// file holds the page): a run started meanwhile, and the changes made
// after, still see them and come after them.
test('o que espera para ser guardado é lido por quem vem depois, e guardado na ordem', async () => {
  const ctx = await contexto();
  const pag = await aba(ctx);
  const visto = await pag.evaluate(async () => {
    const { banco } = Pagina; // the page's own, a global of its scripts
    const texto = (b) => (b ? new TextDecoder().decode(b) : null);
    await banco.poe('a.txt', new TextEncoder().encode('velho'));
    let solta;
    const depois = new Promise((r) => { solta = r; });
    const guardado = banco.poe('a.txt', new TextEncoder().encode('novo'), depois);
    const apagado = banco.remove('b.txt');
    const posto = banco.poe('b.txt', new TextEncoder().encode('b'));
    const lido = banco.atuais(['a.txt', 'b.txt']);
    setTimeout(solta, 200);
    const r = await lido;
    await Promise.all([guardado, apagado, posto]);
    return { a: texto(r.get('a.txt')), b: texto(r.get('b.txt')) };
  });
  assert.deepEqual(visto, { a: 'novo', b: 'b' });
  await guardada(pag);
  assert.equal(Buffer.from(await noBanco(pag, 'a.txt')).toString(), 'novo');
  assert.equal(Buffer.from(await noBanco(pag, 'b.txt')).toString(), 'b');
  semErros(pag);
  await ctx.close();
});

test('Executar logo depois de escolher um arquivo roda com ele', async () => {
  const ctx = await contexto();
  // A slow disk: each file chosen is read only when the test says.
  await ctx.addInitScript(() => {
    const le = Blob.prototype.arrayBuffer;
    window.leituras = [];
    Blob.prototype.arrayBuffer = function () {
      return new Promise((resolve) => { window.leituras.push(resolve); }).then(() => le.call(this));
    };
    window.soltaLeituras = () => { window.leituras.splice(0).forEach((r) => r()); };
  });
  const pag = await aba(ctx);
  const velha = pesquisa(1);
  const nova = pesquisa(3);
  await envia(pag, [{ name: 'pesquisa.txt', buffer: velha.entrada }]);
  await pag.evaluate(() => window.soltaLeituras());
  await pag.getByRole('button', { name: 'Ver pesquisa.txt' }).waitFor();
  await guardada(pag);
  await envia(pag, [{ name: 'pesquisa.txt', buffer: nova.entrada }]);
  await executa(pag, 'obesos');
  await esperaEstado(pag, 'executando obesos');
  await pag.getByText('Guardando a pasta').waitFor();
  await pag.evaluate(() => window.soltaLeituras());
  await esperaEstado(pag, 'obesos terminou');
  assert.equal((await baixa(pag, 'Baixar homens.txt')).toString(), nova.homens);
  semErros(pag);
  await ctx.close();
});

// What has the focus: its accessible name, and whether it is in the list.
async function foco(pag) {
  return pag.evaluate(() => {
    const e = document.activeElement;
    return { nome: e.getAttribute('aria-label') || e.textContent.trim(), naLista: !!e.closest('#arquivos') };
  });
}

test('Apagar tem Desfazer e deixa o foco na lista; Limpar pasta começa em Cancelar', async () => {
  const ctx = await contexto();
  const pag = await aba(ctx);
  const bytes = Buffer.from([0x4a, 0x6f, 0x73, 0xc3, 0xa9, 0x0d, 0x0a, 0x00, 0xff]);
  await envia(pag, [{ name: 'a.txt', buffer: 'a' }, { name: 'b.txt', buffer: bytes }, { name: 'c.txt', buffer: 'c' }]);
  await pag.getByRole('button', { name: 'Apagar c.txt' }).waitFor();
  await pag.getByRole('button', { name: 'Apagar b.txt' }).focus();
  await pag.keyboard.press('Enter');
  await pag.getByRole('button', { name: 'Ver b.txt' }).waitFor({ state: 'detached' });
  assert.deepEqual(await foco(pag), { nome: 'Apagar c.txt', naLista: true });
  await (await alerta(pag, 'Apagou b.txt')).getByRole('button', { name: 'Desfazer' }).click();
  await pag.getByRole('button', { name: 'Ver b.txt' }).waitFor();
  assert.deepEqual(await baixa(pag, 'Baixar b.txt'), bytes);
  await guardada(pag);
  assert.deepEqual(Buffer.from(await noBanco(pag, 'b.txt')), bytes);

  // The last row deleted: the focus goes to the row before.
  await pag.getByRole('button', { name: 'Apagar c.txt' }).focus();
  await pag.keyboard.press('Enter');
  await pag.getByRole('button', { name: 'Ver c.txt' }).waitFor({ state: 'detached' });
  assert.deepEqual(await foco(pag), { nome: 'Apagar b.txt', naLista: true });

  // Limpar pasta: Enter at once cancels.
  await pag.getByRole('button', { name: 'Limpar pasta' }).click();
  await pag.getByRole('dialog').waitFor();
  assert.equal((await foco(pag)).nome, 'Cancelar');
  await pag.keyboard.press('Enter');
  await pag.getByRole('dialog').waitFor({ state: 'hidden' });
  assert.deepEqual(await nomes(pag), ['a.txt', 'b.txt']);
  semErros(pag);
  await ctx.close();
});

test('um nome só: o envio e Renomear recusam os mesmos nomes, e tiram os brancos das pontas', async (t) => {
  const ctx = await contexto();
  const pag = await aba(ctx);
  const ruins = ['a/b.txt', 'a\\b.txt', '..', '.', 'x\u0000.txt', 'x\n.txt', 'x\u001b[31m.txt', 'a'.repeat(300),
    'pesquisa\u200b.txt', '\u202epesquisa.txt', 'pesquisa\u2066.txt', 'pesquisa\u00a0.txt', 'pesquisa\u2060.txt'];
  await t.test('enviar', async () => {
    await envia(pag, ruins.map((n) => ({ name: n, buffer: '1\n' })).concat([{ name: '  pesquisa.txt ', buffer: '2\n' }]));
    const aviso = await (await alerta(pag, 'pelo nome')).innerText();
    await pag.getByRole('button', { name: 'Ver pesquisa.txt', exact: true }).waitFor();
    assert.deepEqual(await nomes(pag), ['pesquisa.txt']);
    for (const c of ['U+0000', 'U+000A', 'U+001B', 'U+200B', 'U+202E', 'U+2066', 'U+00A0', 'U+2060', '255 bytes', '/ nem \\']) {
      assert.ok(aviso.includes(c), `${c}: ${aviso}`);
    }
    assert.doesNotMatch(aviso, /[\u0000-\u0008\u000b-\u001f\u200b\u202e\u2066\u2060]/u);
  });
  await t.test('Renomear', async () => {
    // A line end is no text a box can hold.
    for (const n of ruins.filter((x) => !x.includes('\n'))) {
      await pag.getByRole('button', { name: 'Renomear pesquisa.txt' }).click();
      await pag.getByLabel('Novo nome').fill(n);
      await pag.keyboard.press('Enter');
      const erro = await pag.locator('#renomear-erro').innerText();
      assert.notEqual(erro, '', JSON.stringify(n));
      await pag.getByRole('dialog').getByRole('button', { name: 'Cancelar' }).click();
    }
    await pag.getByRole('button', { name: 'Renomear pesquisa.txt' }).click();
    await pag.getByLabel('Novo nome').fill(' dados.txt  ');
    await pag.keyboard.press('Enter');
    await pag.getByRole('button', { name: 'Ver dados.txt', exact: true }).waitFor();
    assert.deepEqual(await nomes(pag), ['dados.txt']);
  });
  semErros(pag);
  await ctx.close();
});

test('nomes próximos: Renomear oferecido como o console os acha, o primeiro em ordem de bytes', async () => {
  const ctx = await contexto();
  const pag = await aba(ctx);
  const p = pesquisa(2);
  const casos = [
    [['pesquisa (1).txt'], 'pesquisa (1).txt'],
    [['pesquisa'], 'pesquisa'],
    [['pesquisa.txt.txt'], 'pesquisa.txt.txt'],
    [['PESQUISA.TXT'], 'PESQUISA.TXT'],
    [['pesquisa (12).txt', 'Pesquisa.txt', 'pesquisa (x).txt'], 'Pesquisa.txt'],
    [['pesquisa (12).txt', 'pesquisa.txt.txt'], 'pesquisa (12).txt'],
  ];
  for (const [arquivos, oferecido] of casos) {
    await envia(pag, arquivos.map((n) => ({ name: n, buffer: p.entrada })));
    await pag.getByRole('button', { name: `Ver ${arquivos[arquivos.length - 1]}`, exact: true }).waitFor();
    await executa(pag, 'obesos');
    await esperaEstado(pag, 'obesos terminou com erro');
    const a = await alerta(pag, 'O programa procura pesquisa.txt');
    assert.match(await a.innerText(), new RegExp(`a pasta tem ${oferecido.replace(/[()]/g, '\\$&')}\\.`));
    assert.equal(await a.getByRole('button').count(), 1, oferecido);
    await a.getByRole('button', { name: `Renomear ${oferecido} para pesquisa.txt` }).click();
    await pag.getByRole('button', { name: 'Ver pesquisa.txt', exact: true }).waitFor();
    await executa(pag, 'obesos');
    await esperaEstado(pag, 'obesos terminou; gravou homens.txt');
    assert.equal((await baixa(pag, 'Baixar homens.txt')).toString(), p.homens);
    await pag.getByRole('button', { name: 'Limpar pasta' }).click();
    await pag.getByRole('dialog').getByRole('button', { name: 'Apagar tudo' }).click();
    await pag.getByText('A pasta está vazia.').waitFor();
  }
  semErros(pag);
  await ctx.close();
});

test('Carregar exemplos diz que um diálogo responde com seu exemplo; Ver diz que um arquivo não está em UTF-8', async () => {
  const ctx = await contexto();
  const pag = await aba(ctx);
  await pag.getByRole('button', { name: 'Carregar exemplos' }).click();
  assert.match(await (await alerta(pag, 'exemplos')).innerText(), /Entrada/);
  await pag.getByLabel('Programa', { exact: true }).selectOption('cadastro');
  assert.equal(await pag.getByLabel('Entrada', { exact: true }).inputValue(), 'cadastro.txt');
  await pag.getByRole('button', { name: 'Executar', exact: true }).click();
  const estado = await esperaEstado(pag, 'cadastro terminou');
  assert.match(estado, /cadastro\.txt/);
  assert.equal((await baixa(pag, 'Baixar RH.txt')).toString(),
    fs.readFileSync(path.join(fonte, 'tests', 'cadastro', 'amostra', 'depois', 'RH.txt'), 'utf8'));

  await envia(pag, [{ name: 'ansi.txt', buffer: Buffer.from('Jos\xe9 Sim\xe3o\n', 'latin1') }]);
  await pag.getByRole('button', { name: 'Ver ansi.txt' }).click();
  assert.match(await pag.locator('#visor-nota').innerText(), /não está em UTF-8/);
  assert.equal(await pag.getByRole('dialog').locator('pre').innerText(), 'José Simão\n');
  await pag.getByRole('button', { name: 'Fechar' }).click();
  await pag.getByRole('button', { name: 'Ver dados.txt' }).click();
  assert.equal(await pag.locator('#visor-nota').innerText(), '');
  await pag.getByRole('button', { name: 'Fechar' }).click();
  semErros(pag);
  await ctx.close();
});

test('um arquivo solto em qualquer parte da página entra na pasta', async () => {
  const ctx = await contexto();
  const pag = await aba(ctx);
  const cdp = await ctx.newCDPSession(pag);
  const arquivo = path.join(tmp, 'solto.txt');
  fs.writeFileSync(arquivo, '4\n0,01\n');
  // A drag from the system's file manager, over the terminal and the heading.
  for (const [onde, nome] of [['#terminal', 'solto.txt'], ['header', 'solto.txt']]) {
    await pag.locator(onde).scrollIntoViewIfNeeded();
    const caixa = await pag.locator(onde).boundingBox();
    const x = caixa.x + caixa.width / 2;
    const y = caixa.y + caixa.height / 2;
    const data = { items: [], files: [arquivo], dragOperationsMask: 1 };
    for (const type of ['dragEnter', 'dragOver', 'drop']) {
      await cdp.send('Input.dispatchDragEvent', { type, x, y, data });
    }
    await pag.getByRole('button', { name: `Ver ${nome}` }).waitFor({ timeout: ESPERA });
    await pag.getByRole('button', { name: `Apagar ${nome}` }).click();
    await pag.getByText('A pasta está vazia.').waitFor();
  }
  assert.equal(pag.url(), endereco);
  semErros(pag);
  await ctx.close();
});
