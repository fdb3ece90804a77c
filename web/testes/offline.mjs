// The page offline and as an app, in headless Chromium: served over
// http://127.0.0.1 it has its icon and a manifest that makes it
// installable, and after one visit, with no network (the browser offline
// and the server gone), it loads and runs every program with the bytes of
// the samples' cases; a new version of the page replaces the kept one;
// opened as a file it keeps nothing and runs as ever.
//
//   node web/testes/offline.mjs <build folder>
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { ESPERA, baixa as baixaArquivo, build, esperaEstado, fonte, sessao } from './comum.mjs';
import { enderecoArquivo, servePasta } from './navegador.mjs';

const s = sessao();
const pagina = path.join(build, 'pagina');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'offline-'));
after(() => fs.rmSync(tmp, { recursive: true, force: true }));
const baixa = async (pag, rotulo) => (await baixaArquivo(pag, rotulo)).dados;
// Every program, as the configure wrote PROGRAMAS for the scripts.
const todos = /^programas="([^"]*)"$/m.exec(fs.readFileSync(path.join(build, 'programas.sh'), 'utf8'))[1].split(' ');

// The page's folder as a teacher puts it on a web space: a folder of the site.
function site(nome) {
  const raiz = path.join(tmp, nome);
  fs.cpSync(pagina, path.join(raiz, 'programas'), { recursive: true });
  fs.writeFileSync(path.join(raiz, 'fora.html'), '<!DOCTYPE html><title>fora</title>\n');
  return raiz;
}

function arquivos(pasta, rel = '') {
  return fs.readdirSync(path.join(pasta, rel), { withFileTypes: true }).flatMap((e) => {
    const r = rel ? `${rel}/${e.name}` : e.name;
    return e.isDirectory() ? arquivos(pasta, r) : [r];
  });
}

// A page whose failed requests are kept.
async function abre(contexto, endereco) {
  const pag = await contexto.newPage();
  const falhas = [];
  pag.on('pageerror', (e) => falhas.push(e.message));
  pag.on('response', (r) => {
    if (r.status() >= 400) {
      falhas.push(`${r.status()} ${r.url()}`);
    }
  });
  pag.on('requestfailed', (r) => falhas.push(`${r.failure().errorText} ${r.url()}`));
  await pag.goto(endereco);
  await pag.locator('body[data-pronta]').waitFor({ timeout: ESPERA });
  return { pag, falhas };
}

// The caches of this origin, and the paths each keeps.
const guardado = (pag) => pag.evaluate(async () => {
  const res = {};
  for (const nome of await caches.keys()) {
    res[nome] = (await (await caches.open(nome)).keys()).map((r) => new URL(r.url).pathname).sort();
  }
  return res;
});

test('servida por http, a página tem seu ícone e se instala como app', async () => {
  const servidor = await servePasta(site('instala'));
  const contexto = await s.navegador.newContext();
  const { pag, falhas } = await abre(contexto, `${servidor.endereco}programas/`);
  const icone = await pag.evaluate(async () => {
    const r = await fetch(document.querySelector('link[rel=icon]').href);
    return { status: r.status, tipo: r.headers.get('content-type') };
  });
  assert.deepEqual(icone, { status: 200, tipo: 'image/svg+xml' });
  const cdp = await contexto.newCDPSession(pag);
  const manifesto = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifesto.errors, []);
  const dados = JSON.parse(manifesto.data);
  assert.ok(dados.name && dados.icons.length > 0, manifesto.data);
  for (const i of dados.icons) {
    assert.equal((await pag.request.get(new URL(i.src, manifesto.url).href)).status(), 200, i.src);
  }
  // A test's browser context is a private window, which installs nothing;
  // all else is what an install needs.
  const { installabilityErrors: erros } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(erros.filter((e) => e.errorId !== 'in-incognito'), []);
  assert.deepEqual(falhas, []);
  await contexto.close();
  await servidor.fechar();
});

test('depois de uma visita, sem rede, a página carrega e roda os programas com os mesmos bytes', async () => {
  const raiz = site('sem-rede');
  const servidor = await servePasta(raiz);
  const endereco = `${servidor.endereco}programas/`;
  const contexto = await s.navegador.newContext({ acceptDownloads: true });
  const { pag } = await abre(contexto, endereco);
  await pag.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const caches1 = await guardado(pag);
  const [nome] = Object.keys(caches1);
  assert.equal(Object.keys(caches1).length, 1);
  // Every file but the scripts of a page opened as a file.
  assert.deepEqual(caches1[nome], arquivos(path.join(raiz, 'programas'))
    .filter((a) => a !== 'servico.js' && !a.startsWith('embutidos/')).map((a) => `/programas/${a}`).sort());

  await servidor.fechar();
  await contexto.setOffline(true);
  await pag.reload();
  await pag.locator('body[data-pronta]').waitFor({ timeout: ESPERA });
  const outra = await abre(contexto, endereco);
  assert.deepEqual(outra.falhas, []);
  await outra.pag.close();

  await pag.getByRole('button', { name: 'Carregar exemplos' }).click();
  await pag.getByRole('button', { name: 'Baixar pesquisa.txt' }).waitFor({ timeout: ESPERA });
  const programas = await pag.locator('#programa option').evaluateAll((os) => os.map((o) => o.value));
  assert.deepEqual(programas.slice().sort(), todos.slice().sort());
  for (const programa of programas) {
    const caso = path.join(fonte, 'tests', programa, 'amostra');
    const depois = path.join(caso, 'depois');
    // The dialogues answered from their samples, chosen as Entrada.
    await pag.getByLabel('Programa', { exact: true }).selectOption(programa);
    await pag.getByRole('button', { name: 'Executar', exact: true }).click();
    await esperaEstado(pag, `${programa} terminou`);
    const saida = fs.readFileSync(path.join(caso, 'saida'));
    if (saida.length > 0) {
      assert.equal((await baixa(pag, 'Baixar saída')).toString('latin1'), saida.toString('latin1'), programa);
    }
    for (const f of fs.existsSync(depois) ? fs.readdirSync(depois) : []) {
      assert.equal((await baixa(pag, `Baixar ${f}`)).toString('latin1'),
        fs.readFileSync(path.join(depois, f)).toString('latin1'), `${programa}: ${f}`);
    }
  }
  await contexto.close();
});

test('a primeira visita: só o programa escolhido antes da página pronta, e nada buscado duas vezes', async () => {
  const raiz = site('leve');
  const servidor = await servePasta(raiz);
  const endereco = `${servidor.endereco}programas/`;
  const contexto = await s.navegador.newContext();
  const { pag, falhas } = await abre(contexto, endereco);
  await pag.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const escolhido = await pag.getByLabel('Programa', { exact: true }).inputValue();
  // What the page asked for before its service worker: the first screen.
  const antes = servidor.pedidos.slice(0, servidor.pedidos.indexOf('/programas/servico.js'));
  const programas = antes.filter((p) => p.startsWith('/programas/programas/') || p.startsWith('/programas/embutidos/'));
  assert.deepEqual(programas.sort(), [`/programas/programas/${escolhido}.js`, `/programas/programas/${escolhido}.wasm`]);
  const bytes = antes.reduce((n, p) => n + fs.statSync(path.join(raiz, p.endsWith('/') ? `${p}index.html` : p)).size, 0);
  assert.ok(bytes <= 1.5e6, `${bytes} bytes antes de pronta: ${antes.join(' ')}`);
  // Then the service worker keeps the rest, each file fetched once.
  await pag.evaluate(() => caches.keys());
  const vezes = {};
  for (const p of servidor.pedidos) {
    vezes[p] = (vezes[p] || 0) + 1;
  }
  assert.deepEqual(Object.entries(vezes).filter(([p, n]) => n > 1 && p !== '/programas/servico.js'), []);
  assert.deepEqual(Object.keys(vezes).filter((p) => p.startsWith('/programas/embutidos/')), []);
  assert.deepEqual(falhas, []);
  await contexto.close();
  await servidor.fechar();
});

test('uma versão nova da página substitui a guardada, quando nenhuma aba usa a velha', async () => {
  const raiz = site('nova');
  const servidor = await servePasta(raiz);
  const endereco = `${servidor.endereco}programas/`;
  const contexto = await s.navegador.newContext();
  let { pag } = await abre(contexto, endereco);
  await pag.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const [velho] = Object.keys(await guardado(pag));

  // The new version: a file changed, the service worker laid out again.
  fs.appendFileSync(path.join(raiz, 'programas', 'pagina.css'), '\n/* nova */\n');
  execFileSync(process.execPath, [path.join(fonte, 'web', 'servico.mjs'), '--fonte', fonte,
    '--destino', path.join(raiz, 'programas'), '--versao', velho.split(' ').pop().split('-')[0]]);
  await pag.reload();
  await pag.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  const css = () => pag.evaluate(() => fetch('pagina.css').then((r) => r.text()));
  assert.ok(!(await css()).includes('/* nova */'), 'a aba aberta fica com a versão dela');
  await pag.close();

  // Watched from outside the page's folder, which no service worker serves.
  const fora = await contexto.newPage();
  await fora.goto(`${servidor.endereco}fora.html`);
  await fora.evaluate(async ([v, espera]) => {
    const ate = Date.now() + espera;
    for (;;) {
      const nomes = await caches.keys();
      if (nomes.length === 1 && nomes[0] !== v) {
        return;
      }
      if (Date.now() > ate) {
        throw new Error(`o cache velho ficou: ${nomes.join(', ')}`);
      }
      await new Promise((r) => setTimeout(r, 50));
    }
  }, [velho, ESPERA]);
  ({ pag } = await abre(contexto, endereco));
  assert.ok((await css()).includes('/* nova */'));
  await contexto.close();
  await servidor.fechar();
});

test('uma versão nova, publicada com a aba aberta: Há uma nova versão, e Atualizar a carrega, a pasta mantida', async () => {
  const raiz = site('atualiza');
  const servidor = await servePasta(raiz);
  const endereco = `${servidor.endereco}programas/`;
  const contexto = await s.navegador.newContext();
  const { pag, falhas } = await abre(contexto, endereco);
  await pag.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  const aviso = pag.getByRole('status').filter({ hasText: 'Há uma nova versão' });
  await pag.getByLabel('Enviar arquivos').setInputFiles({ name: 'raiz.txt', mimeType: 'text/plain', buffer: Buffer.from('4\n0,01\n') });
  await pag.getByRole('button', { name: 'Ver raiz.txt', exact: true }).waitFor({ timeout: ESPERA });
  await pag.locator('#guardando').waitFor({ state: 'hidden', timeout: ESPERA });
  assert.equal(await aviso.isVisible(), false, 'a primeira visita não é uma versão nova');

  fs.appendFileSync(path.join(raiz, 'programas', 'pagina.css'), '\n/* nova */\n');
  const [velho] = Object.keys(await guardado(pag));
  execFileSync(process.execPath, [path.join(fonte, 'web', 'servico.mjs'), '--fonte', fonte,
    '--destino', path.join(raiz, 'programas'), '--versao', velho.split(' ').pop().split('-')[0]]);
  // The student comes back: a reload, as a returning visit is.
  await pag.reload();
  await pag.locator('body[data-pronta="sim"]').waitFor({ timeout: ESPERA });
  await aviso.waitFor({ timeout: ESPERA });
  const css = () => pag.evaluate(() => fetch('pagina.css').then((r) => r.text()));
  assert.ok(!(await css()).includes('/* nova */'), 'até Atualizar, a versão que a aba carregou');
  await Promise.all([pag.waitForEvent('load', { timeout: ESPERA }),
    aviso.getByRole('button', { name: 'Atualizar' }).click()]);
  await pag.locator('body[data-pronta="sim"]').waitFor({ timeout: ESPERA });
  assert.ok((await css()).includes('/* nova */'), 'depois de Atualizar, a versão nova');
  assert.deepEqual(await pag.getByRole('list', { name: 'Pasta de trabalho' }).locator('.nome').allInnerTexts(), ['raiz.txt']);
  assert.equal(await aviso.isVisible(), false);
  assert.deepEqual(falhas, []);
  await contexto.close();
  await servidor.fechar();
});

test('aberta como arquivo, a página não guarda nada e roda como sempre', async () => {
  const contexto = await s.navegador.newContext({ acceptDownloads: true });
  const { pag, falhas } = await abre(contexto, enderecoArquivo(build));
  assert.ok(fs.existsSync(path.join(pagina, await pag.locator('link[rel=icon]').getAttribute('href'))));
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await pag.getByRole('button', { name: 'Executar', exact: true }).click();
  await pag.keyboard.type('2\n0.001\n');
  await esperaEstado(pag, 'raiz terminou');
  assert.equal((await baixa(pag, 'Baixar saída')).toString(),
    fs.readFileSync(path.join(fonte, 'tests', 'raiz', 'amostra', 'saida')).toString());
  assert.equal(await pag.evaluate(() => !!(navigator.serviceWorker && navigator.serviceWorker.controller)), false);
  assert.deepEqual(falhas, []);
  await contexto.close();
});
