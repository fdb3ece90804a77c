// The page's terminal and controls as a student meets them, in headless
// Chromium, with real key presses, taps, pastes and compositions, waiting
// on what the screen shows: the screen is what the program got (a line
// that wraps past the terminal's edge edited back, keys typed before the
// program asks, the editing keys of a Windows console), the phone's box,
// a failed run's status, the Tab order, what the controls say, and the
// terminal in its box under CSS zoom.
//
//   node web/testes/terminal.mjs <build folder>
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { ESPERA, baixa as baixaArquivo, composicao, esperaEstado, esperaTerminal, executa, fonte, sessao }
  from './comum.mjs';

const s = sessao();

const amostra = (programa, arquivo) => fs.readFileSync(path.join(fonte, 'tests', programa, 'amostra', arquivo));
const baixa = async (pag, rotulo) => (await baixaArquivo(pag, rotulo)).dados;
const esperaTela = esperaTerminal;

async function abre(opcoes = {}) {
  const contexto = await s.navegador.newContext({ acceptDownloads: true, ...opcoes });
  const pag = await contexto.newPage();
  const erros = [];
  pag.on('pageerror', (e) => erros.push(e.message));
  await pag.goto(s.http);
  await pag.locator('body[data-pronta]').waitFor({ timeout: ESPERA });
  return { contexto, pag, erros };
}

// The screen's rows, each as shown, and all of them run together: a line
// that wraps reads whole there.
const linhasDaTela = (pag) => pag.locator('.xterm-rows > div').allInnerTexts()
  .then((ls) => ls.map((l) => l.replace(/\u00a0/g, ' ').trimEnd()));
const telaCorrida = (pag) => pag.evaluate(() => Array.from(document.querySelectorAll('.xterm-rows > div'),
  (d) => d.textContent.replace(/\u00a0/g, ' ')).join(''));

test('a linha que passa da borda do terminal, apagada e redigitada, é na tela o que o programa recebe', async (t) => {
  // The narrowest phones: at 360 pixels the date's row fits.
  await t.test('num celular de 320 pixels: a data de cadastro', async () => {
    const { contexto, pag, erros } = await abre({ viewport: { width: 320, height: 740 }, isMobile: true,
      hasTouch: true, deviceScaleFactor: 2 });
    await executa(pag, 'cadastro');
    await esperaTela(pag, 'nome?');
    await pag.keyboard.type('Ana Lima\n01/02/1980');
    for (let i = 0; i < 4; ++i) {
      await pag.keyboard.press('Backspace');
    }
    await pag.keyboard.type('1975\n44 2500,50\nBruno Costa\n15/07/1992\n31 3100\nCarla Dias\n23/11/1975\n49 4250.75\n');
    await esperaEstado(pag, 'cadastro terminou');
    const rh = await baixa(pag, 'Baixar RH.txt');
    assert.equal(rh.toString(), amostra('cadastro', path.join('depois', 'RH.txt')).toString()
      .replace('01/02/1980', '01/02/1975'));
    const linhas = await linhasDaTela(pag);
    const data = linhas.find((l) => l.includes('aaaa)01'));
    assert.ok(data && !data.endsWith('01/02/1975'), `a data passa da borda: ${JSON.stringify(linhas)}`);
    assert.ok((await telaCorrida(pag)).includes('data nascimento (dd/mm/aaaa)01/02/1975idade e salario'),
      await telaCorrida(pag));
    assert.deepEqual(erros, []);
    await contexto.close();
  });

  await t.test('a 1280 pixels: uma linha longa, de três fileiras, apagada até duas', async () => {
    const { contexto, pag, erros } = await abre({ viewport: { width: 1280, height: 800 } });
    await executa(pag, 'racionais');
    await esperaTela(pag, 'Entre com 4 numeros');
    await pag.keyboard.type(`${'0'.repeat(150)}${'x'.repeat(80)}`);
    for (let i = 0; i < 80; ++i) {
      await pag.keyboard.press('Backspace');
    }
    await pag.keyboard.type('1 2 3 4\n');
    await esperaEstado(pag, 'racionais terminou');
    assert.equal((await baixa(pag, 'Baixar saída')).toString(), amostra('racionais', 'saida').toString());
    const linhas = await linhasDaTela(pag);
    const primeira = linhas.find((l) => l.startsWith('Entre com 4 numeros'));
    assert.ok(!primeira.includes('1 2 3 4'), `a linha passa da borda: ${JSON.stringify(linhas)}`);
    const corrida = await telaCorrida(pag);
    assert.ok(corrida.includes(`${'0'.repeat(150)}1 2 3 4`) && !corrida.includes('x'), corrida);
    assert.deepEqual(erros, []);
    await contexto.close();
  });
});

test('o que se digita antes da primeira pergunta aparece depois dela, quando o programa o lê', async () => {
  const { contexto, pag, erros } = await abre({ viewport: { width: 1280, height: 800 } });
  // The program's script held back until the keys are typed: they are
  // typed before the first prompt, however fast the machine.
  let solta;
  const segura = new Promise((resolve) => { solta = resolve; });
  await pag.route('**/programas/cadastro.js', async (rota) => {
    await segura;
    await rota.continue();
  });
  await executa(pag, 'cadastro');
  await pag.keyboard.type('Ana Lima\n01/02/1980\n44 2500,50\nBru');
  solta();
  await esperaTela(pag, 'nome? Bru');
  const linhas = (await linhasDaTela(pag)).filter((l) => l !== '');
  assert.deepEqual(linhas, ['nome? Ana Lima', 'data nascimento (dd/mm/aaaa)01/02/1980', 'idade e salario 44 2500,50',
    'nome? Bru']);
  await pag.keyboard.type('no Costa\n15/07/1992\n31 3100\nCarla Dias\n23/11/1975\n49 4250.75\n');
  await esperaEstado(pag, 'cadastro terminou');
  assert.equal((await baixa(pag, 'Baixar saída')).toString(), amostra('cadastro', 'saida').toString());
  assert.equal((await baixa(pag, 'Baixar RH.txt')).toString(),
    amostra('cadastro', path.join('depois', 'RH.txt')).toString());
  assert.deepEqual(erros, []);
  await contexto.close();
});

test('as teclas de edição de um console do Windows: o que se digita entra no cursor', async () => {
  const { contexto, pag, erros } = await abre({ viewport: { width: 1280, height: 800 } });
  const cdp = await contexto.newCDPSession(pag);
  // Each case a name, as typed and as the program gets it.
  const casos = [
    [['Aa', 'ArrowLeft', 'n', 'End', '!'], 'Ana!'],
    [['Lima', 'Home', 'Sr ', 'End', '.'], 'Sr Lima.'],
    [['XBruno', 'Home', 'Delete', 'ArrowRight', 'ArrowRight', 'Delete', 'u'], 'Bruno'],
    [['Cossta', 'ArrowLeft', 'ArrowLeft', 'Backspace', 'ArrowRight', 'ArrowRight', 'ArrowRight', '!'], 'Costa!'],
    [['Joao da Silva', 'Control+ArrowLeft', 'Control+ArrowLeft', 'Backspace', 'Control+ArrowRight', 'Backspace', '-'],
      'Joaoda-Silva'],
    [['Maria', 'Escape', 'Rita'], 'Rita'],
    [['Simo', 'ArrowLeft', { compoe: ['~', 'ã'] }], 'Simão'],
    [['Dias', 'Home', { cola: 'Carla ' }], 'Carla Dias'],
    [['Carla Dias', 'Home', 'Control+ArrowRight', 'Control+End', 'Home', 'Delete', 'Control+Home', 'K'], 'Karla '],
  ];
  for (let i = 0; i < casos.length; i += 3) {
    await executa(pag, 'cadastro');
    const nomes = [];
    for (const [passos, nome] of casos.slice(i, i + 3)) {
      await esperaTela(pag, `nome? ${nomes.length ? `${nomes[nomes.length - 1]}` : ''}`);
      for (const p of passos) {
        if (typeof p === 'object' && p.compoe) {
          await composicao(cdp, ...p.compoe);
        } else if (typeof p === 'object') {
          // A paste, as the context menu's Paste gives it (the system's
          // clipboard is one for the whole browser, which tests share).
          await pag.evaluate((texto) => {
            const dt = new DataTransfer();
            dt.setData('text/plain', texto);
            document.activeElement.dispatchEvent(new ClipboardEvent('paste',
              { clipboardData: dt, bubbles: true, cancelable: true }));
          }, p.cola);
        } else if (/^(Control\+)?(Arrow|Home|End|Delete|Backspace|Escape)/.test(p)) {
          await pag.keyboard.press(p);
        } else {
          await pag.keyboard.type(p);
        }
      }
      await pag.keyboard.type('\n01/02/1980\n44 2500\n');
      nomes.push(nome);
    }
    await esperaEstado(pag, 'cadastro terminou');
    const rh = (await baixa(pag, 'Baixar RH.txt')).toString();
    assert.deepEqual(rh.split('\n').filter(Boolean).map((l) => l.split(' - ')[0]), nomes, rh);
    const vistos = (await linhasDaTela(pag)).filter((l) => l.startsWith('nome? ')).map((l) => l.slice(6));
    assert.deepEqual(vistos, nomes.map((n) => n.trimEnd()));
  }
  assert.deepEqual(erros, []);
  await contexto.close();
});

test('no celular, Enviar linha devolve o foco à caixa', async () => {
  const { contexto, pag, erros } = await abre({ viewport: { width: 360, height: 640 }, hasTouch: true,
    isMobile: true, deviceScaleFactor: 2 });
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await pag.getByRole('button', { name: 'Executar', exact: true }).tap();
  await esperaTela(pag, 'Qual o valor de x?');
  await pag.getByLabel('Linha para enviar').fill('16');
  await pag.getByRole('button', { name: 'Enviar linha' }).tap();
  await esperaTela(pag, 'Qual a aproximacao?');
  assert.equal(await pag.evaluate(() => document.activeElement.id), 'linha');
  await pag.keyboard.type('0,001');
  await pag.getByRole('button', { name: 'Enviar linha' }).tap();
  await esperaEstado(pag, 'raiz terminou');
  assert.ok((await telaCorrida(pag)).includes('Qual a aproximacao? 0,001'));
  assert.deepEqual(erros, []);
  await contexto.close();
});

test('o estado de uma execução que falha diz a sua mensagem', async () => {
  const { contexto, pag, erros } = await abre();
  await executa(pag, 'raiz');
  await pag.keyboard.type('-4\n0,01\n');
  await esperaEstado(pag, 'raiz terminou com erro');
  assert.equal(await pag.getByRole('status').innerText(), 'raiz terminou com erro: x negativo nao tem raiz real');
  assert.deepEqual(erros, []);
  await contexto.close();
});

test('o modo de leitor de tela vem antes do terminal na ordem do Tab', async () => {
  const { contexto, pag, erros } = await abre();
  await pag.getByLabel('Programa', { exact: true }).focus();
  const vistos = [];
  for (let i = 0; i < 12 && vistos[vistos.length - 1] !== 'Terminal'; ++i) {
    await pag.keyboard.press('Tab');
    vistos.push(await pag.evaluate(() => {
      const e = document.activeElement;
      return e.getAttribute('aria-label') || (e.labels && e.labels[0] && e.labels[0].textContent.trim())
        || e.textContent.trim();
    }));
  }
  const leitor = vistos.indexOf('Modo de leitor de tela no terminal');
  assert.ok(leitor >= 0 && leitor === vistos.indexOf('Terminal') - 1, vistos.join(' | '));
  assert.deepEqual(erros, []);
  await contexto.close();
});

test('os controles dizem o que se pode fazer', async (t) => {
  const { contexto, pag, erros } = await abre();
  const baixar = pag.getByRole('button', { name: 'Baixar saída', exact: true });
  const programa = pag.getByLabel('Programa', { exact: true });

  await t.test('Baixar saída só com saída', async () => {
    assert.equal(await baixar.isDisabled(), true);
    await pag.getByRole('button', { name: 'Carregar exemplos' }).click();
    await pag.getByRole('button', { name: 'Baixar dados.txt' }).waitFor({ timeout: ESPERA });
    await executa(pag, 'vogais'); // prints nothing when it succeeds
    await esperaEstado(pag, 'vogais terminou');
    assert.equal(await baixar.isDisabled(), true);
    await executa(pag, 'raiz');
    await pag.keyboard.type('4\n0,01\n');
    await esperaEstado(pag, 'raiz terminou');
    assert.equal(await baixar.isEnabled(), true);
  });

  await t.test('a lista de programas, parada enquanto um programa espera, diz por quê', async () => {
    assert.equal(await programa.getAttribute('aria-describedby'), null);
    await executa(pag, 'cadastro');
    await esperaTela(pag, 'nome?');
    assert.equal(await programa.isDisabled(), true);
    const nota = pag.locator(`#${await programa.getAttribute('aria-describedby')}`);
    assert.equal(await nota.innerText(), 'Pare o programa para trocar');
    assert.equal(await nota.isVisible(), true);
    const [caixa, lista] = [await nota.boundingBox(), await programa.boundingBox()];
    assert.ok(Math.abs(caixa.y - lista.y) < lista.height * 2, 'ao lado da lista');
    await pag.getByRole('button', { name: 'Parar' }).click();
    await esperaEstado(pag, 'cadastro parado');
    assert.equal(await nota.isVisible(), false);
    assert.equal(await programa.getAttribute('aria-describedby'), null);
  });
  assert.deepEqual(erros, []);
  await contexto.close();
});

// Whether the terminal's screen lies in its box, and fills it but for less
// than a cell and the padding.
const cabe = (pag) => pag.evaluate(() => {
  const caixa = document.getElementById('terminal').getBoundingClientRect();
  const tela = document.querySelector('.xterm-screen').getBoundingClientRect();
  const celula = tela.width / document.querySelector('.xterm-rows > div').textContent.length || 0;
  return { cabe: tela.right <= caixa.right + 0.5 && tela.bottom <= caixa.bottom + 0.5,
    enche: caixa.right - tela.right < 2 * Math.max(celula, 1) + 0.1 * caixa.width, caixa: caixa.toJSON(),
    tela: tela.toJSON() };
});

test('com zoom de CSS o terminal cabe na sua caixa', async (t) => {
  for (const zoom of [0.5, 1.5, 2]) {
    await t.test(`zoom ${zoom} antes de carregar, e depois outro`, async () => {
      const contexto = await s.navegador.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
      // As a teacher's style sheet or the browser sets it: before the page's scripts run.
      await contexto.addInitScript((z) => {
        const o = new MutationObserver(() => {
          if (document.head) {
            o.disconnect();
            const s = document.createElement('style');
            s.id = 'zoom';
            s.textContent = `html { zoom: ${z} }`;
            document.head.appendChild(s);
          }
        });
        o.observe(document, { childList: true, subtree: true });
      }, zoom);
      const pag = await contexto.newPage();
      await pag.goto(s.http);
      await pag.locator('body[data-pronta]').waitFor({ timeout: ESPERA });
      await executa(pag, 'raiz');
      await esperaTela(pag, 'Qual o valor de x?');
      await pag.waitForFunction(() => new Promise((r) => requestAnimationFrame(() => r(true))));
      const antes = await cabe(pag);
      assert.ok(antes.cabe, JSON.stringify(antes));
      // A line being typed while the terminal fits its box again.
      await pag.keyboard.type('19');
      await pag.keyboard.press('Home');
      await esperaTela(pag, 'Qual o valor de x? 19');
      await pag.evaluate((z) => { document.getElementById('zoom').textContent = `html { zoom: ${z} }`; }, 3 - zoom);
      await pag.waitForFunction(() => {
        const caixa = document.getElementById('terminal').getBoundingClientRect();
        const tela = document.querySelector('.xterm-screen').getBoundingClientRect();
        return tela.right <= caixa.right + 0.5 && tela.bottom <= caixa.bottom + 0.5;
      }, null, { timeout: ESPERA });
      const depois = await cabe(pag);
      assert.ok(depois.cabe, JSON.stringify(depois));
      // What was typed, and the terminal, go on as before.
      await pag.keyboard.press('Delete');
      await pag.keyboard.type('\n0,001\n');
      await esperaEstado(pag, 'raiz terminou');
      assert.ok((await telaCorrida(pag)).includes('Qual o valor de x? 9Qual a aproximacao? 0,001'),
        await telaCorrida(pag));
      assert.equal((await baixa(pag, 'Baixar saída')).toString(),
        'Qual o valor de x? Qual a aproximacao? Valor obtido para aproximacao: 3.00002\n');
      await contexto.close();
    });
  }
});
