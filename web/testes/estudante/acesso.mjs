// The keyboard alone (Tab out of the terminal to every control, the focus
// shown), narrow windows, 200 % zoom and a phone.
//
//   node web/testes/estudante/acesso.mjs <build folder>
import { test } from 'node:test';
import {
  ESPERA, confere, baixa, esperaEstado, executa, esperaTerminal, guardada, abre, semErroDeScript, sessao,
} from '../comum.mjs';

const s = sessao();

// What has the focus, by the name a student hears, and whether it shows.
async function focado(pag) {
  return pag.evaluate(() => {
    const e = document.activeElement;
    const nome = e.getAttribute('aria-label') || (e.labels && e.labels[0] && e.labels[0].textContent.trim())
      || e.textContent.trim();
    const moldura = e.closest('#terminal') || e.closest('.botao') || e;
    return { nome, visivel: getComputedStyle(moldura).outlineStyle !== 'none' };
  });
}

// The keyboard alone: Tab and Shift+Tab leave the terminal, running or not,
// and reach every control, the focus shown on each.
async function teclado(t, navegador, endereco) {
  const { contexto, pag } = await abre(navegador, endereco, []);
  await pag.getByRole('button', { name: 'Carregar exemplos' }).click();
  await guardada(pag);
  for (const rodando of [false, true]) {
    if (rodando) {
      await executa(pag, 'cadastro');
      await esperaTerminal(pag, 'nome?');
    } else {
      await pag.locator('#terminal').click();
    }
    const antes = await focado(pag);
    await confere(t, `${rodando ? 'rodando' : 'parado'}: o terminal mostra o foco`, antes.nome === 'Terminal' && antes.visivel,
      JSON.stringify(antes));
    const vistos = [];
    let escondido = '';
    for (let i = 0; i < 60; ++i) {
      await pag.keyboard.press('Tab');
      const f = await focado(pag);
      vistos.push(f.nome);
      if (!f.visivel) {
        escondido = escondido || f.nome;
      }
      if (f.nome === 'Apagar raiz.txt') {
        break;
      }
    }
    const falta = ['Enviar arquivos', 'Carregar exemplos', 'Baixar dados.txt', 'Ver dados.txt', 'Renomear dados.txt',
      'Apagar dados.txt'].filter((n) => !vistos.includes(n));
    await confere(t, `${rodando ? 'rodando' : 'parado'}: Tab sai do terminal e alcança a pasta`,
      vistos[0] !== 'Terminal' && falta.length === 0, `falta ${falta.join(', ')}: ${vistos.join(' | ')}`);
    await confere(t, `${rodando ? 'rodando' : 'parado'}: o foco sempre aparece`, escondido === '', escondido);
    if (rodando) {
      await pag.locator('#terminal').click();
      await pag.keyboard.press('Shift+Tab');
      const volta = await focado(pag);
      await confere(t, 'Shift+Tab sai do terminal para trás', volta.nome !== 'Terminal', volta.nome);
      await pag.keyboard.press('Tab');
      const de = await focado(pag);
      await confere(t, 'Tab volta ao terminal', de.nome === 'Terminal', de.nome);
      await pag.keyboard.type('Ana\n01/02/1980\n44 2500\n');
      await pag.waitForFunction(() => document.querySelector('.xterm-rows').textContent.split('nome?').length === 3,
        null, { timeout: ESPERA });
      await confere(t, 'o que se digita depois chega ao programa', true);
      await pag.getByRole('button', { name: 'Parar' }).click();
      await esperaEstado(pag, 'cadastro parado');
    }
  }
  await contexto.close();
}

// Narrow windows, 200 % zoom (a 1280 by 720 window at 200 % is 640 by 360
// CSS pixels) and a phone: nothing wider than the window, the line being
// typed in view, the plain box focused and shown on a touch.
async function acesso(t, navegador, endereco) {
  for (const largura of [360, 640]) {
    const { contexto, pag } = await abre(navegador, endereco, [], { viewport: { width: largura, height: 700 } });
    const [rolagem, janela] = await pag.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
    await confere(t, `${largura} pixels: nada mais largo que a janela`, rolagem <= janela, `${rolagem} > ${janela}`);
    await contexto.close();
  }

  // Keyboard only: choose, run, answer.
  {
    const { contexto, pag } = await abre(navegador, endereco, [], { viewport: { width: 360, height: 700 } });
    await pag.getByLabel('Programa', { exact: true }).focus();
    // raiz, wherever PROGRAMAS puts it: from the first, a key a program.
    const ordem = await pag.locator('#programa option').evaluateAll((os) => os.map((o) => o.value));
    await pag.keyboard.press('Home');
    for (let i = 0; i < ordem.indexOf('raiz'); i++) await pag.keyboard.press('ArrowDown');
    await pag.getByRole('button', { name: 'Executar', exact: true }).focus();
    await pag.keyboard.press('Enter');
    await pag.keyboard.type('9\n0,001\n');
    await esperaEstado(pag, 'raiz terminou');
    // The narrow screen wraps the line where the echo falls: the output is read.
    const lido = (await baixa(pag, 'Baixar saída')).dados.toString('latin1');
    await confere(t, 'só pelo teclado: escolher, executar, responder', lido.includes('3.00002'), lido);
    await pag.getByLabel('Modo de leitor de tela no terminal').check();
    await confere(t, 'o modo de leitor de tela do terminal liga', (await pag.locator('.xterm-accessibility').count()) > 0);
    await contexto.close();
  }

  // 200 %: cadastro at its third employee, the prompt in the window.
  {
    const { contexto, pag } = await abre(navegador, endereco, [],
      { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 });
    await executa(pag, 'cadastro');
    await pag.keyboard.type('Ana\n01/02/1980\n44 2500\nBia\n02/03/1990\n30 1000\n');
    // Once asked (what is typed ahead mingles with the prompts, as in a console).
    await pag.waitForFunction(() => document.querySelector('.xterm-rows').textContent.split('nome?').length === 4,
      null, { timeout: ESPERA });
    await pag.keyboard.type('Carla');
    await pag.waitForFunction(() => document.querySelector('.xterm-rows').textContent.includes('nome? Carla'), null, { timeout: ESPERA });
    const visto = await pag.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
      const linhas = Array.from(document.querySelectorAll('.xterm-rows > div'));
      const l = linhas.find((d) => d.textContent.includes('Carla'));
      const r = l.getBoundingClientRect();
      resolve({ topo: r.top, base: r.bottom, altura: innerHeight });
    }))));
    await confere(t, '200 %: a linha que se digita está na janela', visto.topo >= 0 && visto.base <= visto.altura, JSON.stringify(visto));
    await contexto.close();
  }

  // A phone: a tap on Executar focuses the plain box and brings it into view.
  {
    const { contexto, pag } = await abre(navegador, endereco, [],
      { viewport: { width: 360, height: 640 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
    await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
    await pag.getByRole('button', { name: 'Executar', exact: true }).tap();
    await esperaEstado(pag, 'executando raiz');
    const f = await pag.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
      const e = document.activeElement;
      const r = e.getBoundingClientRect();
      const vv = visualViewport;
      resolve({ id: e.id, topo: r.top - vv.offsetTop, base: r.bottom - vv.offsetTop, altura: vv.height });
    }))));
    await confere(t, 'no celular, Executar dá o foco a Linha para enviar, à vista',
      f.id === 'linha' && f.topo >= 0 && f.base <= f.altura, JSON.stringify(f));
    await pag.getByLabel('Linha para enviar').fill('16');
    await pag.getByRole('button', { name: 'Enviar linha' }).tap();
    await pag.getByLabel('Linha para enviar').fill('0,001');
    await pag.keyboard.press('Enter');
    await esperaEstado(pag, 'raiz terminou');
    const celular = (await baixa(pag, 'Baixar saída')).dados.toString('latin1');
    await confere(t, 'no celular, a caixa responde ao programa',
      celular.startsWith('Qual o valor de x? Qual a aproximacao? Valor obtido para aproximacao: 4'), JSON.stringify(celular));
    await contexto.close();
  }
}

test('só o teclado', async (t) => {
  await teclado(t, s.navegador, s.arquivo);
  await semErroDeScript(t);
});
test('janelas estreitas, zoom e celular', async (t) => {
  await acesso(t, s.navegador, s.arquivo);
  await semErroDeScript(t);
});
