// The page where the student looks, on the screens students have: a
// phone (360x640, and 360x360 with its keyboard up), a Chromebook
// (1366x768). What the program asks and what it answers in view without
// scrolling, no result broken across the terminal's rows, answers from a
// file shown on their prompts' lines, what to do next beside the status,
// nothing moving as the page opens, and the help and words a student
// meets. Each waits on what the screen shows.
//
//   node web/testes/tela.mjs <build folder>
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { ESPERA, abre, baixa, confere, confereBytes, esperaEstado, esperaTerminal, executa, fonte, sessao,
  semErroDeScript, tmp } from './comum.mjs';

const s = sessao();

const CELULAR = { viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const TECLADO = { ...CELULAR, viewport: { width: 360, height: 360 } };
const CHROMEBOOK = { viewport: { width: 1366, height: 768 } };

// Where each of quais is on the part of the screen one sees (above a
// phone's keyboard): a string is the terminal's row holding it, '#id' an
// element of the page.
function mede(quais) {
  const vv = visualViewport;
  return quais.map((x) => {
    const el = x.startsWith('#') ? document.querySelector(x)
      : Array.from(document.querySelectorAll('.xterm-rows > div')).find((d) => d.textContent.includes(x));
    if (!el) {
      return { x, falta: true };
    }
    const r = el.getBoundingClientRect();
    return { x, topo: Math.round(r.top - vv.offsetTop), base: Math.round(r.bottom - vv.offsetTop), altura: vv.height };
  });
}

// Waits until every one of quais is wholly in view; '' then, else where
// each was when the wait gave up.
async function aVista(pag, quais) {
  const tudo = `(${mede.toString()})(${JSON.stringify(quais)})`
    + '.every((e) => !e.falta && e.topo >= 0 && e.base <= e.altura)';
  try {
    await pag.waitForFunction(tudo, null, { timeout: ESPERA, polling: 'raf' });
    return '';
  } catch (e) {
    return JSON.stringify(await pag.evaluate(mede, quais));
  }
}

// The terminal's rows as shown.
const linhas = (pag) => pag.locator('.xterm-rows > div').allInnerTexts()
  .then((ls) => ls.map((l) => l.replace(/\u00a0/g, ' ').trimEnd()));

const amostra = (programa, arquivo) => fs.readFileSync(path.join(fonte, 'tests', programa, 'amostra', arquivo));

test('no celular com o teclado aberto, a pergunta, a caixa e a resposta à vista', async (t) => {
  const { contexto, pag } = await abre(s.navegador, s.http, [], TECLADO);
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await pag.getByRole('button', { name: 'Executar', exact: true }).tap();
  await esperaTerminal(pag, 'Qual o valor de x?');
  let onde = await aVista(pag, ['Qual o valor de x?', '#linha', '#enviar-linha']);
  await confere(t, 'a pergunta e Linha para enviar juntas, sem rolar', onde === '', onde);
  await pag.getByLabel('Linha para enviar').fill('2');
  await pag.getByRole('button', { name: 'Enviar linha' }).tap();
  await esperaTerminal(pag, 'Qual a aproximacao?');
  onde = await aVista(pag, ['Qual a aproximacao?', '#linha']);
  await confere(t, 'a segunda pergunta e a caixa juntas', onde === '', onde);
  await pag.getByLabel('Linha para enviar').fill('0,001');
  await pag.getByRole('button', { name: 'Enviar linha' }).tap();
  await esperaEstado(pag, 'raiz terminou');
  onde = await aVista(pag, ['Valor obtido para aproximacao: 1.41422', '#estado']);
  await confere(t, 'depois, o resultado e raiz terminou juntos', onde === '', onde);
  await contexto.close();
  await semErroDeScript(t);
});

test('nenhum número partido em dois', async (t) => {
  for (const [tela, opcoes] of [['celular de 360 pixels', CELULAR], ['Chromebook', CHROMEBOOK]]) {
    const { contexto, pag } = await abre(s.navegador, s.http, [], opcoes);
    await pag.getByRole('button', { name: 'Carregar exemplos' }).click();
    await executa(pag, 'raiz', 'raiz.txt');
    await esperaEstado(pag, 'raiz terminou');
    // The columns, by the width of a row's letters.
    const colunas = await pag.evaluate(() => {
      const l = Array.from(document.querySelectorAll('.xterm-rows > div')).find((d) => d.textContent.includes('Valor'));
      const r = document.createRange();
      r.selectNodeContents(l);
      const letra = r.getBoundingClientRect().width / l.textContent.length;
      return Math.floor(document.querySelector('.xterm-screen').getBoundingClientRect().width / letra);
    });
    await confere(t, `${tela}: 40 colunas ou mais (${colunas})`, colunas >= 40);
    let ls = await linhas(pag);
    await confere(t, `${tela}: raiz, o valor numa fileira`,
      ls.some((l) => l.endsWith('Valor obtido para aproximacao: 1.41422')), JSON.stringify(ls));
    await executa(pag, 'cadastro', 'cadastro.txt');
    await esperaEstado(pag, 'cadastro terminou');
    ls = await linhas(pag);
    await confere(t, `${tela}: cadastro, a data numa fileira`,
      ls.includes('data nascimento (dd/mm/aaaa)01/02/1980'), JSON.stringify(ls));
    await contexto.close();
  }
  await semErroDeScript(t);
});

test('as respostas de um arquivo, cada uma na linha da sua pergunta', async (t) => {
  const { contexto, pag } = await abre(s.navegador, s.http, [], CHROMEBOOK);
  // CR LF line ends and a last line without one, bytes no UTF-8 holds: what
  // the program gets is the file, what the screen shows is the lines.
  const respostas = Buffer.concat([Buffer.from('Ana Lima\r\n01/02/1980\r\n44 2500,50\nJos'),
    Buffer.from([0xe9]), Buffer.from('\n15/07/1992\n31 3100\nCarla Dias\n23/11/1975\n49 4250.75')]);
  const arquivo = path.join(fs.mkdtempSync(path.join(tmp, 'respostas-')), 'respostas.txt');
  fs.writeFileSync(arquivo, respostas);
  await pag.getByLabel('Enviar arquivos').setInputFiles(arquivo);
  await pag.getByRole('list', { name: 'Pasta de trabalho' }).getByText('respostas.txt').waitFor({ timeout: ESPERA });
  await executa(pag, 'cadastro', 'respostas.txt');
  await esperaEstado(pag, 'cadastro terminou');
  const ls = await linhas(pag);
  const esperadas = ['nome? Ana Lima', 'data nascimento (dd/mm/aaaa)01/02/1980', 'idade e salario 44 2500,50',
    'nome? Jos\ufffd', 'data nascimento (dd/mm/aaaa)15/07/1992', 'idade e salario 31 3100', 'nome? Carla Dias',
    'data nascimento (dd/mm/aaaa)23/11/1975', 'idade e salario 49 4250.75Arquivando em RH :'];
  await confere(t, 'a tela: cada resposta depois da sua pergunta', esperadas.every((l, i) => ls[i] === l),
    JSON.stringify(ls));
  await confereBytes(t, 'a saída: os bytes do programa, sem eco', (await baixa(pag, 'Baixar saída')).dados,
    amostra('cadastro', 'saida'));
  const rh = amostra('cadastro', path.join('depois', 'RH.txt')).toString('latin1').replace('Bruno Costa', 'Jos\xe9');
  await confereBytes(t, 'RH.txt: o nome com o byte do arquivo', (await baixa(pag, 'Baixar RH.txt')).dados,
    Buffer.from(rh, 'latin1'));
  await contexto.close();
  await semErroDeScript(t);
});

test('no celular, Renomear ao lado do estado quando falta o arquivo e a pasta tem um nome parecido', async (t) => {
  const { contexto, pag } = await abre(s.navegador, s.http, [], CELULAR);
  // The name a phone gives a second download.
  await pag.getByLabel('Enviar arquivos').setInputFiles({ name: 'pesquisa (1).txt', mimeType: 'text/plain',
    buffer: Buffer.from('1\nM 10 1.40 60\n') });
  await pag.getByRole('button', { name: 'Ver pesquisa (1).txt', exact: true }).waitFor({ timeout: ESPERA });
  await pag.getByLabel('Programa', { exact: true }).selectOption('obesos');
  await pag.getByRole('button', { name: 'Executar', exact: true }).tap();
  await esperaEstado(pag, 'obesos terminou com erro: pesquisa.txt nao existe');
  const renomear = pag.getByRole('button', { name: 'Renomear pesquisa (1).txt para pesquisa.txt' });
  await renomear.waitFor({ timeout: ESPERA });
  const onde = await aVista(pag, ['#estado', '#oferta button']);
  await confere(t, 'Renomear e o estado juntos, sem rolar', onde === '', onde);
  await renomear.tap();
  await pag.getByRole('button', { name: 'Ver pesquisa.txt', exact: true }).waitFor({ timeout: ESPERA });
  await pag.getByRole('button', { name: 'Executar', exact: true }).tap();
  await esperaEstado(pag, 'obesos terminou; gravou homens.txt');
  await confere(t, 'a oferta some na execução seguinte', await pag.locator('#oferta').innerText() === '');
  await contexto.close();
  await semErroDeScript(t);
});

test('Ver ao lado do estado para cada arquivo que a execução gravou', async (t) => {
  for (const [tela, opcoes] of [['celular', CELULAR], ['Chromebook', CHROMEBOOK]]) {
    const { contexto, pag } = await abre(s.navegador, s.http, [], opcoes);
    await pag.getByRole('button', { name: 'Carregar exemplos' }).click();
    for (const [programa, entrada, arquivo] of [['vogais', '', 'sem_vogal.txt'], ['distancia', 'distancia.txt', 'pontos.txt']]) {
      await executa(pag, programa, entrada);
      await esperaEstado(pag, `${programa} terminou`);
      const ver = pag.getByRole('button', { name: `Ver ${arquivo}, gravado agora` });
      await ver.waitFor({ timeout: ESPERA });
      const onde = await aVista(pag, ['#estado', '#gravados button']);
      await confere(t, `${tela}: ${programa}: Ver ${arquivo} e o estado juntos`, onde === '', onde);
      await confere(t, `${tela}: ${programa}: um Ver por arquivo gravado`, await pag.locator('#gravados button').count() === 1);
      await ver.click();
      const visor = pag.getByRole('dialog', { name: arquivo });
      await visor.waitFor({ timeout: ESPERA });
      const esperado = amostra(programa, path.join('depois', arquivo)).toString();
      await confere(t, `${tela}: ${programa}: Ver mostra ${arquivo}`,
        (await visor.locator('pre').textContent()) === esperado, await visor.locator('pre').textContent());
      await visor.getByRole('button', { name: 'Fechar' }).click();
    }
    await executa(pag, 'raiz', 'raiz.txt');
    await esperaEstado(pag, 'raiz terminou');
    await confere(t, `${tela}: raiz não grava: nenhum Ver`, await pag.locator('#gravados button').count() === 0);
    await contexto.close();
  }
  await semErroDeScript(t);
});

test('ao abrir, nada muda de lugar, mesmo com os scripts atrasados', async (t) => {
  // A phone of 412x823 too, the one Lighthouse's mobile preset takes.
  const MAIOR = { ...CELULAR, viewport: { width: 412, height: 823 } };
  for (const [tela, opcoes] of [['celular', CELULAR], ['celular de 412 pixels', MAIOR], ['Chromebook', CHROMEBOOK]]) {
    const contexto = await s.navegador.newContext(opcoes);
    await contexto.addInitScript(() => {
      window.deslocamentos = [];
      new PerformanceObserver((l) => {
        for (const e of l.getEntries()) {
          if (!e.hadRecentInput) {
            window.deslocamentos.push(e.value);
          }
        }
      }).observe({ type: 'layout-shift', buffered: true });
    });
    const pag = await contexto.newPage();
    // As on a slow link: the scripts come once the first screen is drawn.
    let solta;
    const segura = new Promise((r) => { solta = r; });
    await pag.route('**/terceiros/xterm.js', async (rota) => {
      await segura;
      await rota.continue();
    });
    await pag.goto(s.http, { waitUntil: 'commit' });
    await pag.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, null,
      { timeout: ESPERA });
    solta();
    await pag.locator('body[data-pronta="sim"]').waitFor({ timeout: ESPERA });
    const total = await pag.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(
      () => r(window.deslocamentos.reduce((a, b) => a + b, 0))))));
    await confere(t, `${tela}: deslocamento ${total.toFixed(3)}, nenhum`, total < 0.01, String(total));
    await contexto.close();
  }
});

test('as pequenas coisas: descrição, ícone mascarável, ajuda de toque, tamanhos, o nome e a Entrada', async (t) => {
  const { contexto, pag } = await abre(s.navegador, s.http, [], CELULAR);
  const descricao = await pag.locator('meta[name="description"]').getAttribute('content');
  await confere(t, 'a página tem uma descrição', !!descricao && descricao.length > 50, descricao);
  const icone = await pag.evaluate(async () => {
    const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
    const i = m.icons.find((x) => (x.purpose || '').split(' ').includes('maskable'));
    if (!i) {
      return null;
    }
    const img = new Image();
    img.src = i.src;
    await img.decode();
    // A maskable icon is full to its corners.
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { tamanho: `${img.width}x${img.height}`, canto: Array.from(g.getImageData(0, 0, 1, 1).data) };
  });
  await confere(t, 'um ícone mascarável, de 512 pixels, cheio até os cantos',
    icone && icone.tamanho === '512x512' && icone.canto[3] === 255, JSON.stringify(icone));

  // The help under the terminal, once the student has touched the page.
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await pag.getByRole('button', { name: 'Executar', exact: true }).tap();
  await esperaTerminal(pag, 'Qual o valor de x?');
  const ajuda = await pag.locator('.dica:visible').innerText();
  await confere(t, 'no toque, a ajuda nomeia os controles de toque', /Enviar linha/.test(ajuda)
    && /Fim da entrada/.test(ajuda) && !/Ctrl\+D|Esc\b|Tab\b/.test(ajuda), ajuda);
  await pag.getByRole('button', { name: 'Parar', exact: true }).tap();
  await esperaEstado(pag, 'raiz parado');

  // A 30,000,000-byte file, in decimal megabytes.
  const grande = path.join(fs.mkdtempSync(path.join(tmp, 'grande-')), 'grande.txt');
  fs.writeFileSync(grande, Buffer.alloc(30000000, 0x61));
  await pag.getByLabel('Enviar arquivos').setInputFiles(grande);
  const linha = pag.getByRole('list', { name: 'Pasta de trabalho' }).getByRole('listitem').filter({ hasText: 'grande.txt' });
  await linha.waitFor({ timeout: ESPERA });
  await confere(t, '30.000.000 bytes são 30,0 MB', (await linha.locator('.tamanho').innerText()) === '30,0 MB',
    await linha.locator('.tamanho').innerText());

  await pag.getByLabel('Programa', { exact: true }).selectOption('cadastro');
  const sobre = await pag.getByRole('region', { name: 'Sobre o programa' }).innerText();
  await confere(t, 'cadastro diz o que fica do nome, sem "bytes"', !/bytes/.test(sobre) && /30 primeiras letras/.test(sobre), sobre);

  await pag.getByLabel('Programa', { exact: true }).selectOption('obesos');
  const entrada = pag.getByLabel('Entrada', { exact: true });
  await confere(t, 'obesos: Entrada desativada', await entrada.isDisabled());
  const porque = await entrada.evaluate((e) => {
    const id = e.getAttribute('aria-describedby');
    return id ? document.getElementById(id).innerText : '';
  });
  await confere(t, 'e diz por quê, ao lado', /não pergunta nada/.test(porque)
    && await pag.getByText('Este programa não pergunta nada').isVisible(), porque);
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await confere(t, 'raiz: Entrada ativa, sem a nota', await entrada.isEnabled()
    && !(await pag.getByText('Este programa não pergunta nada').isVisible()));
  await contexto.close();

  const teclado = await abre(s.navegador, s.http, [], CHROMEBOOK);
  const dica = await teclado.pag.locator('.dica:visible').innerText();
  await confere(t, 'no teclado, a ajuda nomeia as teclas', /Ctrl\+D/.test(dica) && /Tab/.test(dica), dica);
  await teclado.contexto.close();
  await semErroDeScript(t);
});
