// The page as a student meets it, in headless Chromium: the samples uploaded
// through "Enviar arquivos", the answers typed into the terminal key by key,
// the results taken through the download buttons and compared byte for byte
// with the samples' own cases (tests/<program>/amostra/); once over
// http://127.0.0.1 and once opened as a file. Then typing as in a console
// (line editing, paste, accents, Ctrl+D, "Fim da entrada", the plain text
// box), the folder kept across reloads, a file too large, a long run
// stopped midway, keyboard-only use and narrow screens.
//
//   node web/testes/estudante.mjs <build folder>
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { abreNavegador, enderecoArquivo } from './navegador.mjs';

const build = path.resolve(process.argv[2] || 'build-web');
const fonte = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const pagina = path.join(build, 'pagina');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'pagina-'));
const ESPERA = 60000;

let passaram = 0;
let falharam = 0;
function confere(nome, ok, detalhe) {
  if (ok) {
    passaram += 1;
    console.log(`ok   ${nome}`);
  } else {
    falharam += 1;
    console.log(`FALHA ${nome}${detalhe ? `\n      ${detalhe}` : ''}`);
  }
}

function mostra(b) {
  return JSON.stringify(b.toString('latin1'));
}

function confereBytes(nome, obtido, esperado) {
  const ok = Buffer.compare(obtido, esperado) === 0;
  confere(nome, ok, ok ? '' : `esperado ${mostra(esperado)}, obtido ${mostra(obtido)}`);
}

// The samples as git holds them: nothing a program wrote beside them.
function exemplos() {
  let nomes;
  try {
    nomes = execFileSync('git', ['-C', fonte, 'ls-files', 'examples'], { encoding: 'utf8' })
      .split('\n').filter(Boolean).map((f) => path.basename(f));
  } catch (e) {
    nomes = fs.readdirSync(path.join(fonte, 'examples'));
  }
  return nomes.sort().map((n) => path.join(fonte, 'examples', n));
}

// What each program is typed and must give: its sample case.
function amostra(programa) {
  const caso = path.join(fonte, 'tests', programa, 'amostra');
  const depois = path.join(caso, 'depois');
  const entrada = path.join(fonte, 'examples', `${programa}.txt`);
  return {
    saida: fs.readFileSync(path.join(caso, 'saida')),
    arquivos: fs.existsSync(depois) ? fs.readdirSync(depois) : [],
    depois,
    entrada: ['obesos', 'vogais'].includes(programa) ? '' : fs.readFileSync(entrada, 'utf8'),
  };
}

function servidor() {
  const tipos = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.txt': 'text/plain' };
  const s = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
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

async function baixa(pag, rotulo) {
  const [d] = await Promise.all([
    pag.waitForEvent('download'),
    pag.getByRole('button', { name: rotulo, exact: true }).click(),
  ]);
  const destino = path.join(tmp, `${Date.now()}-${d.suggestedFilename()}`);
  await d.saveAs(destino);
  return { nome: d.suggestedFilename(), dados: fs.readFileSync(destino) };
}

async function esperaEstado(pag, texto) {
  await pag.getByRole('status').filter({ hasText: texto }).waitFor({ timeout: ESPERA });
}

async function executa(pag, programa) {
  await pag.getByLabel('Programa', { exact: true }).selectOption(programa);
  await pag.getByRole('button', { name: 'Executar', exact: true }).click();
}

async function textoTerminal(pag) {
  return pag.evaluate(() => document.querySelector('.xterm-rows').innerText);
}

// A fresh page, its requests watched: nothing may leave the machine.
async function abre(navegador, endereco, fora, opcoes) {
  const contexto = await navegador.newContext({ acceptDownloads: true, ...opcoes });
  const pag = await contexto.newPage();
  pag.on('pageerror', (e) => confere(`sem erro de script (${e.message})`, false));
  pag.on('request', (r) => {
    const u = new URL(r.url());
    if (!['file:', 'blob:', 'data:'].includes(u.protocol) && u.hostname !== '127.0.0.1') {
      fora.push(r.url());
    }
  });
  await pag.goto(endereco);
  await pag.getByRole('status').filter({ hasText: 'Executar' }).waitFor();
  return { contexto, pag };
}

async function amostras(navegador, endereco, modo) {
  const fora = [];
  const { contexto, pag } = await abre(navegador, endereco, fora);
  const linhas = pag.getByRole('list', { name: 'Pasta de trabalho' }).getByRole('listitem');
  confere(`${modo}: a pasta comeca vazia`, (await linhas.count()) === 0);

  await pag.getByLabel('Enviar arquivos').setInputFiles(exemplos());
  await pag.getByRole('button', { name: 'Baixar pesquisa.txt' }).waitFor();
  confere(`${modo}: os exemplos enviados estao na pasta`, (await linhas.count()) === exemplos().length);

  // The programs the page offers, each with its sample.
  const programas = await pag.locator('#programa option').evaluateAll((os) => os.map((o) => o.value));
  confere(`${modo}: a pagina oferece os programas que tem exemplo`,
    programas.length > 0 && programas.every((p) => fs.existsSync(path.join(fonte, 'tests', p, 'amostra'))),
    programas.join(' '));
  for (const programa of programas) {
    const a = amostra(programa);
    await executa(pag, programa);
    const foco = await pag.evaluate(() => document.activeElement.getAttribute('aria-label'));
    confere(`${modo}: ${programa}: Executar da o foco ao Terminal`, foco === 'Terminal', foco);
    if (programa === 'cadastro') {
      // Answers typed only once asked; the others are typed ahead.
      await pag.locator('.xterm-rows').filter({ hasText: 'nome?' }).waitFor();
    }
    await pag.keyboard.type(a.entrada);
    await esperaEstado(pag, `${programa} terminou`);
    const s = await baixa(pag, 'Baixar saida');
    confere(`${modo}: ${programa}: Baixar saida baixa saida.txt`, s.nome === 'saida.txt', s.nome);
    confereBytes(`${modo}: ${programa}: saida.txt sao os bytes do console`, s.dados, a.saida);
    for (const nome of a.arquivos) {
      const f = await baixa(pag, `Baixar ${nome}`);
      confereBytes(`${modo}: ${programa}: ${nome}`, f.dados, fs.readFileSync(path.join(a.depois, nome)));
    }
  }
  confere(`${modo}: nada buscado fora da maquina`, fora.length === 0, fora.join(' '));
  await contexto.close();
}

// Typing as in a console, on one page.
async function digitacao(navegador, endereco) {
  const fora = [];
  const { contexto, pag } = await abre(navegador, endereco, fora);
  const rh = async () => (await baixa(pag, 'Baixar RH.txt')).dados.toString('utf8');

  // Backspace, an accent from a dead key (a composition), a paste with CR LF.
  await executa(pag, 'cadastro');
  await pag.keyboard.type('Jox');
  await pag.keyboard.press('Backspace');
  const cdp = await contexto.newCDPSession(pag);
  await cdp.send('Input.imeSetComposition', { text: '~', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: 'ã' });
  await pag.keyboard.type('o Simão\n01/02/1980\n');
  await pag.evaluate(() => {
    const dt = new DataTransfer();
    dt.setData('text/plain', '44 2500\r\nAna\r\n02/03/1990\r\n30 1000\r\nBia\r\n03/04/1991\r\n31 1100\r\n');
    document.querySelector('.xterm-helper-textarea')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: dt, bubbles: true, cancelable: true }));
  });
  await esperaEstado(pag, 'cadastro terminou');
  const texto = await rh();
  confere('backspace, acento e colar com CR LF chegam como num console',
    texto === 'João Simão - 01/02/1980 - 44 - 2500\nAna - 02/03/1990 - 30 - 1000\nBia - 03/04/1991 - 31 - 1100\n',
    JSON.stringify(texto));

  // "Fim da entrada" sends the line as typed, without a line end.
  await executa(pag, 'racionais');
  await pag.keyboard.type('1 2 3 4');
  await pag.getByRole('button', { name: 'Fim da entrada' }).click();
  await esperaEstado(pag, 'racionais terminou');
  confereBytes('Fim da entrada envia a linha sem fim de linha e termina a entrada',
    (await baixa(pag, 'Baixar saida')).dados, amostra('racionais').saida);

  // Ctrl+D on an empty line ends the input.
  await executa(pag, 'raiz');
  await pag.keyboard.type('2\n');
  await pag.keyboard.press('Control+D');
  await esperaEstado(pag, 'raiz terminou');
  confereBytes('Ctrl+D numa linha vazia termina a entrada', (await baixa(pag, 'Baixar saida')).dados,
    Buffer.from('Qual o valor de x? Qual a aproximacao? entrada invalida\n'));

  // The plain box, as on a phone.
  await executa(pag, 'raiz');
  for (const l of ['4', '0,01']) {
    await pag.getByLabel('Linha para enviar').fill(l);
    await pag.getByRole('button', { name: 'Enviar linha' }).click();
  }
  await esperaEstado(pag, 'raiz terminou');
  confereBytes('a caixa de texto envia uma linha', (await baixa(pag, 'Baixar saida')).dados,
    Buffer.from('Qual o valor de x? Qual a aproximacao? Valor obtido para aproximacao: 2\n'));

  // The folder outlives a reload, until it is cleared; a file is shown and deleted.
  await pag.getByRole('button', { name: 'Carregar exemplos' }).click();
  await pag.getByRole('button', { name: 'Ver dados.txt' }).click();
  const visto = await pag.getByRole('dialog').locator('pre').innerText();
  confere('Ver mostra o arquivo', visto === fs.readFileSync(path.join(fonte, 'examples', 'dados.txt'), 'utf8'), visto);
  await pag.getByRole('button', { name: 'Fechar' }).click();
  await pag.getByRole('button', { name: 'Apagar raiz.txt' }).click();
  await pag.reload();
  await pag.getByRole('button', { name: 'Baixar RH.txt' }).waitFor();
  const linhas = pag.getByRole('list', { name: 'Pasta de trabalho' }).getByRole('listitem');
  const nomes = await linhas.locator('.nome').allInnerTexts();
  confere('a pasta fica guardada ao recarregar, sem o arquivo apagado',
    nomes.includes('RH.txt') && nomes.includes('pesquisa.txt') && !nomes.includes('raiz.txt'), nomes.join(' '));
  await pag.getByRole('button', { name: 'Limpar pasta' }).click();
  await pag.reload();
  await pag.getByText('A pasta esta vazia.').waitFor();
  confere('Limpar pasta esvazia a pasta guardada', (await linhas.count()) === 0);

  // Files dropped on the folder join it.
  await pag.evaluate(() => {
    const dt = new DataTransfer();
    dt.items.add(new File(['5\n0,0001\n'], 'arrastado.txt'));
    document.getElementById('pasta').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  });
  await pag.getByRole('button', { name: 'Ver arrastado.txt' }).click();
  const arrastado = await pag.getByRole('dialog').locator('pre').innerText();
  confere('um arquivo arrastado para a pasta entra nela', arrastado === '5\n0,0001\n', JSON.stringify(arrastado));
  await pag.getByRole('button', { name: 'Fechar' }).click();
  await pag.getByRole('button', { name: 'Apagar arrastado.txt' }).click();

  // Too large a file is refused with a message; the page goes on.
  const grande = path.join(tmp, 'grande.txt');
  fs.writeFileSync(grande, '');
  fs.truncateSync(grande, 129 * 1024 * 1024);
  await pag.getByLabel('Enviar arquivos').setInputFiles(grande);
  await pag.getByRole('alert').filter({ hasText: 'grande demais' }).waitFor();
  confere('um arquivo grande demais e recusado com aviso', (await linhas.count()) === 0);

  // A long run: the page answers while it runs, and Parar ends it.
  const pesquisa = path.join(tmp, 'pesquisa.txt');
  const n = 6000000;
  const f = fs.openSync(pesquisa, 'w');
  fs.writeSync(f, `${n}\n`);
  const bloco = 'M 10 1.40 60\nF 8 1.30 40\n'.repeat(50000);
  for (let i = 0; i < n / 100000; ++i) {
    fs.writeSync(f, bloco);
  }
  fs.closeSync(f);
  await pag.getByLabel('Enviar arquivos').setInputFiles(pesquisa);
  await pag.getByRole('button', { name: 'Baixar pesquisa.txt' }).waitFor();
  await executa(pag, 'obesos');
  await esperaEstado(pag, 'executando obesos');
  const t0 = Date.now();
  await pag.evaluate(() => new Promise((r) => setTimeout(r, 0)));
  const resposta = Date.now() - t0;
  confere('a pagina responde enquanto o programa roda', resposta < 1000, `${resposta} ms`);
  const aindaRoda = await pag.getByRole('status').innerText();
  await pag.getByRole('button', { name: 'Parar' }).click();
  await esperaEstado(pag, 'obesos parado');
  confere('Parar para o programa no meio', aindaRoda === 'executando obesos', aindaRoda);
  const depois = await linhas.locator('.nome').allInnerTexts();
  confere('o programa parado nao mexe na pasta', depois.join(' ') === 'pesquisa.txt', depois.join(' '));
  confere('Executar volta depois de Parar',
    await pag.getByRole('button', { name: 'Executar', exact: true }).isEnabled());
  confere('nada buscado fora da maquina', fora.length === 0, fora.join(' '));
  await contexto.close();
}

// Keyboard only, the screen reader mode, and a narrow window or 200 % zoom
// (a 1280-pixel window at 200 % is 640 CSS pixels wide).
async function acesso(navegador, endereco) {
  for (const largura of [360, 640]) {
    const { contexto, pag } = await abre(navegador, endereco, [], { viewport: { width: largura, height: 700 } });
    const [rolagem, janela] = await pag.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
    confere(`${largura} pixels: nada mais largo que a janela`, rolagem <= janela, `${rolagem} > ${janela}`);
    if (largura === 360) {
      const vistos = [];
      for (let i = 0; i < 12; ++i) {
        await pag.keyboard.press('Tab');
        vistos.push(await pag.evaluate(() => {
          const e = document.activeElement;
          return e.getAttribute('aria-label') || (e.labels && e.labels[0] && e.labels[0].textContent.trim())
            || e.textContent.trim();
        }));
      }
      confere('Tab alcanca Programa e Executar', vistos.includes('Programa') && vistos.includes('Executar'),
        vistos.join(' | '));
      await pag.getByLabel('Programa', { exact: true }).focus();
      await pag.keyboard.press('End'); // raiz, the last
      await pag.keyboard.press('Tab');
      await pag.keyboard.press('Enter');
      await pag.keyboard.type('9\n0,001\n');
      await esperaEstado(pag, 'raiz terminou');
      const t = await textoTerminal(pag);
      confere('so pelo teclado: escolher, executar, responder', t.includes('3.00002'), t);
      await pag.getByLabel('Modo de leitor de tela no terminal').check();
      confere('o modo de leitor de tela do terminal liga',
        (await pag.locator('.xterm-accessibility').count()) > 0);
    }
    await contexto.close();
  }
}

const navegador = await abreNavegador(build);
const s = await servidor();
try {
  const httpEndereco = `http://127.0.0.1:${s.address().port}/`;
  await amostras(navegador, httpEndereco, 'http');
  await amostras(navegador, enderecoArquivo(build), 'arquivo');
  await digitacao(navegador, httpEndereco);
  await acesso(navegador, enderecoArquivo(build));
} catch (e) {
  confere(`sem excecao (${e.message})`, false);
} finally {
  await navegador.close();
  s.close();
  fs.rmSync(tmp, { recursive: true, force: true });
}
console.log(`pagina: ${passaram} passed, ${falharam} failed`);
process.exit(falharam === 0 ? 0 : 1);
