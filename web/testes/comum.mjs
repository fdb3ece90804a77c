// What the student's tests share (web/testes/estudante/<theme>.mjs, one
// ctest test each): the build and the page, the samples, the helpers that
// drive the page as a student does and wait on what the screen shows, and a
// check that reports on its own (a subtest of node:test), so that one
// failing check ends nothing and the first exception ends only its part.
//
//   node web/testes/estudante/<theme>.mjs <build folder>
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before } from 'node:test';
import { execFileSync } from 'node:child_process';
import { abreNavegador, enderecoArquivo, servePasta } from './navegador.mjs';

export const build = path.resolve(process.argv[2] || 'build-web');
export const fonte = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const pagina = path.join(build, 'pagina');
export const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'pagina-'));
export const ESPERA = 60000;

// A check of a part (t, its test): a subtest that fails alone.
export async function confere(t, nome, ok, detalhe) {
  await t.test(nome, () => assert.ok(ok, detalhe || nome));
}

function mostra(b) {
  return JSON.stringify(b.toString('latin1'));
}

export async function confereBytes(t, nome, obtido, esperado) {
  const ok = Buffer.compare(obtido, esperado) === 0;
  await confere(t, nome, ok, ok ? '' : `esperado ${mostra(esperado)}, obtido ${mostra(obtido)}`);
}

// The samples as git holds them: nothing a program wrote beside them.
export function exemplos() {
  let nomes;
  try {
    nomes = execFileSync('git', ['-C', fonte, 'ls-files', 'examples'], { encoding: 'utf8' })
      .split('\n').filter(Boolean).map((f) => path.basename(f));
  } catch (e) {
    nomes = fs.readdirSync(path.join(fonte, 'examples'));
  }
  return nomes.sort().map((n) => path.join(fonte, 'examples', n));
}

// What each program's folder says of it.
export function descricao(programa) {
  return JSON.parse(fs.readFileSync(path.join(fonte, programa, 'programa.json'), 'utf8'));
}

// What each program is typed and must give: its sample case.
export function amostra(programa) {
  const caso = path.join(fonte, 'tests', programa, 'amostra');
  const depois = path.join(caso, 'depois');
  const d = descricao(programa);
  return {
    saida: fs.readFileSync(path.join(caso, 'saida')),
    arquivos: fs.existsSync(depois) ? fs.readdirSync(depois) : [],
    depois,
    entrada: d.entrada ? fs.readFileSync(path.join(fonte, 'examples', d.entrada), 'utf8') : '',
  };
}

export async function baixa(pag, rotulo) {
  const [d] = await Promise.all([
    pag.waitForEvent('download', { timeout: ESPERA }),
    pag.getByRole('button', { name: rotulo, exact: true }).click(),
  ]);
  const destino = path.join(tmp, `${Date.now()}-${d.suggestedFilename()}`);
  await d.saveAs(destino);
  return { nome: d.suggestedFilename(), dados: fs.readFileSync(destino) };
}

// The status once it holds texto and says what became of the run's files
// (not while they are being stored).
export async function esperaEstado(pag, texto) {
  await pag.getByRole('status').filter({ hasText: texto }).filter({ hasNotText: /guardando .*…$/ })
    .waitFor({ timeout: ESPERA });
}

// Typed input unless a file of the folder is named.
export async function executa(pag, programa, entrada = '') {
  await pag.getByLabel('Programa', { exact: true }).selectOption(programa);
  const e = pag.getByLabel('Entrada', { exact: true });
  if (await e.isEnabled()) {
    await e.selectOption(entrada);
  }
  await pag.getByRole('button', { name: 'Executar', exact: true }).click();
}

export async function textoTerminal(pag) {
  return pag.evaluate(() => document.querySelector('.xterm-rows').innerText);
}

export async function esperaTerminal(pag, texto) {
  await pag.locator('.xterm-rows').filter({ hasText: texto }).waitFor({ timeout: ESPERA });
}

// The folder's writes done: a reload or a tab closed loses nothing.
export async function guardada(pag) {
  await pag.locator('#guardando').waitFor({ state: 'hidden', timeout: ESPERA });
}

// A reload, waited on until the page has read its kept folder back: what it
// shows before that is not yet the folder.
export async function recarrega(pag) {
  await pag.reload();
  await pag.locator('body[data-pronta="sim"]').waitFor({ timeout: ESPERA });
}

export async function nomesPasta(pag) {
  return pag.getByRole('list', { name: 'Pasta de trabalho' }).locator('.nome').allInnerTexts();
}

// The clipboard as the system's: what the student copied elsewhere. It is
// one for the whole browser, which every test shares: one theme alone
// (digitacao) uses it.
export async function copiaParaAreaDeTransferencia(pag, texto) {
  await pag.evaluate((t) => navigator.clipboard.writeText(t), texto);
}

// A dead key, then a letter, as Chromium on Linux delivers them without an
// input method: the dead key types nothing, the letter comes composed.
export async function teclaMorta(cdp, letra, codigo) {
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Dead', code: 'Quote', windowsVirtualKeyCode: 222 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Dead', code: 'Quote', windowsVirtualKeyCode: 222 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: letra, code: codigo, text: letra, unmodifiedText: letra, windowsVirtualKeyCode: 69 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: letra, code: codigo, windowsVirtualKeyCode: 69 });
}

// An input method's composition: the accent shown while composing, then
// the letter committed.
export async function composicao(cdp, acento, letra) {
  await cdp.send('Input.imeSetComposition', { text: acento, selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: letra });
}


// axe-core, a test package laid into the test's page only.
const axe = fs.readFileSync(path.join(build, 'npm', 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');

// axe over the whole document as it is now, one subtest a state. Its rules
// for buttons must have applied: axe saw the page's controls (only the
// dialog's, while a modal one keeps the rest inert).
// What axe leaves for a person to review is told beside, not failed.
export async function semViolacao(t, pag, estado) {
  if (!(await pag.evaluate(() => 'axe' in window))) {
    await pag.addScriptTag({ content: axe });
  }
  const r = await pag.evaluate(async () => {
    const lista = (l) => l.flatMap((v) => v.nodes.map((n) => `${v.id} (${v.impact}): ${n.target.join(' ')}: ${v.help}`));
    const res = await window.axe.run(document);
    return {
      achados: lista(res.violations),
      revisar: lista(res.incomplete),
      aplicadas: res.passes.concat(res.violations).map((v) => v.id),
    };
  });
  for (const x of r.revisar) {
    t.diagnostic(`${estado}: a revisar: ${x}`);
  }
  const viu = r.aplicadas.includes('button-name');
  await confere(t, `${estado}: o axe não acha violação`, viu && r.achados.length === 0,
    viu ? `\n${r.achados.join('\n')}` : `o axe não viu os controles da página: ${r.aplicadas.join(' ')}`);
}

// The script errors of the pages open, checked at the end of each part.
const errosDeScript = [];

// A fresh page, its requests watched: nothing may leave the machine.
export async function abre(navegador, endereco, fora, opcoes) {
  const contexto = await navegador.newContext({ acceptDownloads: true, ...opcoes });
  const pag = await novaAba(contexto, endereco, fora);
  return { contexto, pag };
}

// antes: a script run in the page before its own, at every load.
export async function novaAba(contexto, endereco, fora, antes) {
  const pag = await contexto.newPage();
  if (antes) {
    await pag.addInitScript(antes);
  }
  pag.on('pageerror', (e) => errosDeScript.push(e.message));
  pag.on('request', (r) => {
    const u = new URL(r.url());
    if (!['file:', 'blob:', 'data:'].includes(u.protocol) && u.hostname !== '127.0.0.1') {
      fora.push(r.url());
    }
  });
  await pag.goto(endereco);
  await pag.getByRole('status').filter({ hasText: 'Executar' }).waitFor({ timeout: ESPERA });
  await pag.locator('body[data-pronta="sim"]').waitFor({ timeout: ESPERA });
  return pag;
}

export async function semErroDeScript(t) {
  await confere(t, 'sem erro de script', errosDeScript.length === 0, errosDeScript.join('; '));
  errosDeScript.length = 0;
}

// The run's browser and a server of the page over http, for every part of a
// theme; the page as a file needs none.
export function sessao() {
  const s = { arquivo: enderecoArquivo(build) };
  before(async () => {
    s.navegador = await abreNavegador(build);
    s.servidor = await servePasta(pagina);
    s.http = s.servidor.endereco;
  });
  after(async () => {
    await s.navegador?.close();
    await s.servidor?.fechar();
    fs.rmSync(tmp, { recursive: true, force: true });
  });
  return s;
}
