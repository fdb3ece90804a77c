// The page as a student meets it, in headless Chromium, with real key
// presses, pastes and compositions, waiting on what the screen shows: the
// samples uploaded through "Enviar arquivos", typed into the terminal key by
// key and given through "Entrada", the results taken through the download
// buttons and compared byte for byte with the samples' own cases
// (tests/<program>/amostra/); once over http://127.0.0.1 and once opened as
// a file. Then typing as in a console (line editing, Ctrl+V and the other
// pastes, dead keys and input methods right after a paste, Ctrl+C, Ctrl+D,
// "Fim da entrada", the plain text box), the keyboard alone (Tab out of the
// terminal, focus shown), the folder across reloads and tabs, Ver on large
// and UTF-16 files, near-miss names, what a run wrote, the way back from
// a replacement, a file too large, a long run stopped midway, 200 % zoom and
// a phone.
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

// What each program's folder says of it.
function descricao(programa) {
  return JSON.parse(fs.readFileSync(path.join(fonte, programa, 'programa.json'), 'utf8'));
}

// What each program is typed and must give: its sample case.
function amostra(programa) {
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
    pag.waitForEvent('download', { timeout: ESPERA }),
    pag.getByRole('button', { name: rotulo, exact: true }).click(),
  ]);
  const destino = path.join(tmp, `${Date.now()}-${d.suggestedFilename()}`);
  await d.saveAs(destino);
  return { nome: d.suggestedFilename(), dados: fs.readFileSync(destino) };
}

async function esperaEstado(pag, texto) {
  await pag.getByRole('status').filter({ hasText: texto }).waitFor({ timeout: ESPERA });
}

// Typed input unless a file of the folder is named.
async function executa(pag, programa, entrada = '') {
  await pag.getByLabel('Programa', { exact: true }).selectOption(programa);
  const e = pag.getByLabel('Entrada', { exact: true });
  if (await e.isEnabled()) {
    await e.selectOption(entrada);
  }
  await pag.getByRole('button', { name: 'Executar', exact: true }).click();
}

async function textoTerminal(pag) {
  return pag.evaluate(() => document.querySelector('.xterm-rows').innerText);
}

async function esperaTerminal(pag, texto) {
  await pag.locator('.xterm-rows').filter({ hasText: texto }).waitFor({ timeout: ESPERA });
}

// The folder's writes done: a reload or a tab closed loses nothing.
async function guardada(pag) {
  await pag.locator('#guardando').waitFor({ state: 'hidden', timeout: ESPERA });
}

async function nomesPasta(pag) {
  return pag.getByRole('list', { name: 'Pasta de trabalho' }).locator('.nome').allInnerTexts();
}

// The clipboard as the system's: what the student copied elsewhere.
async function copiaParaAreaDeTransferencia(pag, texto) {
  await pag.evaluate((t) => navigator.clipboard.writeText(t), texto);
}

// A dead key, then a letter, as Chromium on Linux delivers them without an
// input method: the dead key types nothing, the letter comes composed.
async function teclaMorta(cdp, letra, codigo) {
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Dead', code: 'Quote', windowsVirtualKeyCode: 222 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Dead', code: 'Quote', windowsVirtualKeyCode: 222 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: letra, code: codigo, text: letra, unmodifiedText: letra, windowsVirtualKeyCode: 69 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: letra, code: codigo, windowsVirtualKeyCode: 69 });
}

// An input method's composition: the accent shown while composing, then
// the letter committed.
async function composicao(cdp, acento, letra) {
  await cdp.send('Input.imeSetComposition', { text: acento, selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: letra });
}

// A fresh page, its requests watched: nothing may leave the machine.
async function abre(navegador, endereco, fora, opcoes) {
  const contexto = await navegador.newContext({ acceptDownloads: true, ...opcoes });
  const pag = await novaAba(contexto, endereco, fora);
  return { contexto, pag };
}

async function novaAba(contexto, endereco, fora) {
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
  await pag.locator('body[data-pronta="sim"]').waitFor();
  return pag;
}

async function amostras(navegador, endereco, modo) {
  const fora = [];
  const { contexto, pag } = await abre(navegador, endereco, fora);
  const linhas = pag.getByRole('list', { name: 'Pasta de trabalho' }).getByRole('listitem');
  confere(`${modo}: a pasta começa vazia`, (await linhas.count()) === 0);

  await pag.getByLabel('Enviar arquivos').setInputFiles(exemplos());
  await pag.getByRole('button', { name: 'Baixar pesquisa.txt' }).waitFor();
  confere(`${modo}: os exemplos enviados estão na pasta`, (await linhas.count()) === exemplos().length);

  // The programs the page offers, each with its sample, typed.
  const programas = await pag.locator('#programa option').evaluateAll((os) => os.map((o) => o.value));
  confere(`${modo}: a página oferece os programas que têm exemplo`,
    programas.length > 0 && programas.every((p) => fs.existsSync(path.join(fonte, 'tests', p, 'amostra'))),
    programas.join(' '));
  for (const programa of programas) {
    const a = amostra(programa);
    const d = descricao(programa);
    await pag.getByLabel('Programa', { exact: true }).selectOption(programa);
    const sobre = await pag.locator('#sobre').innerText();
    confere(`${modo}: ${programa}: a página diz o que ele faz e que arquivos lê e grava`,
      [d.resumo, ...d.explicacao, ...d.le, ...d.grava].every((t) => sobre.includes(t)), sobre);
    // Typed, not given: the sample input goes key by key.
    if (d.dialogo) {
      await pag.getByLabel('Entrada', { exact: true }).selectOption('');
    }
    await pag.getByRole('button', { name: 'Executar', exact: true }).click();
    const foco = await pag.evaluate(() => document.activeElement.getAttribute('aria-label'));
    confere(`${modo}: ${programa}: Executar dá o foco ao Terminal`, foco === 'Terminal', foco);
    if (programa === 'cadastro') {
      // Answers typed only once asked; the others are typed ahead.
      await esperaTerminal(pag, 'nome?');
    }
    await pag.keyboard.type(a.entrada);
    await esperaEstado(pag, `${programa} terminou`);
    const s = await baixa(pag, 'Baixar saída');
    confere(`${modo}: ${programa}: Baixar saída baixa saida.txt`, s.nome === 'saida.txt', s.nome);
    confereBytes(`${modo}: ${programa}: saida.txt são os bytes do console`, s.dados, a.saida);
    for (const nome of a.arquivos) {
      const f = await baixa(pag, `Baixar ${nome}`);
      confereBytes(`${modo}: ${programa}: ${nome}`, f.dados, fs.readFileSync(path.join(a.depois, nome)));
    }
    // Given: its sample input chosen as Entrada, as < in a console.
    if (d.dialogo && d.entrada) {
      await pag.getByLabel('Programa', { exact: true }).selectOption(programa);
      const escolhida = await pag.getByLabel('Entrada', { exact: true }).inputValue();
      confere(`${modo}: ${programa}: Entrada já traz ${d.entrada}`, escolhida === d.entrada, escolhida);
      await pag.getByLabel('Entrada', { exact: true }).selectOption(d.entrada);
      await pag.getByRole('button', { name: 'Executar', exact: true }).click();
      await esperaEstado(pag, `${programa} terminou`);
      confereBytes(`${modo}: ${programa} < ${d.entrada}: a saída da amostra`,
        (await baixa(pag, 'Baixar saída')).dados, a.saida);
      for (const nome of a.arquivos) {
        const f = await baixa(pag, `Baixar ${nome}`);
        confereBytes(`${modo}: ${programa} < ${d.entrada}: ${nome}`, f.dados,
          fs.readFileSync(path.join(a.depois, nome)));
      }
    }
  }
  confere(`${modo}: nada buscado fora da máquina`, fora.length === 0, fora.join(' '));
  await contexto.close();
}

// Typing as in a console, on one page.
async function digitacao(navegador, endereco) {
  const fora = [];
  const { contexto, pag } = await abre(navegador, endereco, fora,
    { permissions: ['clipboard-read', 'clipboard-write'] });
  const rh = async () => (await baixa(pag, 'Baixar RH.txt')).dados.toString('utf8');
  const cdp = await contexto.newCDPSession(pag);

  // Backspace; accents from an input method and from a dead key, each right
  // after a paste; Ctrl+V, Ctrl+Shift+V and the context menu's paste, with
  // CR LF. No key waits for the screen: a student types on.
  await executa(pag, 'cadastro');
  await pag.keyboard.type('Jox');
  await pag.keyboard.press('Backspace');
  await composicao(cdp, '~', 'ã');
  await pag.keyboard.type('o Simão\n01/02/1980\n');
  await copiaParaAreaDeTransferencia(pag, '44 2500\r\n');
  await pag.keyboard.press('Control+V');
  // The context menu's Paste: a right click, then the paste it gives.
  const caixa = await pag.locator('#terminal').boundingBox();
  await pag.mouse.click(caixa.x + 40, caixa.y + 40, { button: 'right' });
  await pag.evaluate(() => {
    const dt = new DataTransfer();
    dt.setData('text/plain', 'Ana\r\n02/03/1990\r\n30 1000\r\nJos');
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: dt, bubbles: true, cancelable: true }));
  });
  await teclaMorta(cdp, 'é', 'KeyE');
  await copiaParaAreaDeTransferencia(pag, ' M');
  await pag.keyboard.press('Control+Shift+V');
  await composicao(cdp, '´', 'á');
  await pag.keyboard.type('rio\n03/04/1991\n31 1100\n');
  await esperaEstado(pag, 'cadastro terminou');
  const texto = await rh();
  confere('backspace, acentos logo depois de colar, Ctrl+V, Ctrl+Shift+V e o menu chegam como num console',
    texto === 'João Simão - 01/02/1980 - 44 - 2500\nAna - 02/03/1990 - 30 - 1000\nJosé Mário - 03/04/1991 - 31 - 1100\n',
    JSON.stringify(texto));

  // Ctrl+C copies a selection and the program goes on; with none, it stops.
  await executa(pag, 'raiz');
  await esperaTerminal(pag, 'Qual o valor de x?');
  const linha0 = await pag.locator('.xterm-rows > div').first().boundingBox();
  await pag.mouse.dblclick(linha0.x + 20, linha0.y + linha0.height / 2); // a word: "Qual"
  await pag.keyboard.press('Control+C');
  const copiado = await pag.evaluate(() => navigator.clipboard.readText());
  confere('Ctrl+C com seleção copia a seleção', copiado === 'Qual', JSON.stringify(copiado));
  confere('Ctrl+C com seleção não para o programa',
    (await pag.getByRole('status').innerText()) === 'executando raiz');
  await pag.keyboard.press('Control+C');
  await esperaEstado(pag, 'raiz parado');
  confere('Ctrl+C sem seleção para o programa', true);

  // "Fim da entrada" sends the line as typed, without a line end.
  await executa(pag, 'racionais');
  await pag.keyboard.type('1 2 3 4');
  await pag.getByRole('button', { name: 'Fim da entrada' }).click();
  await esperaEstado(pag, 'racionais terminou');
  confereBytes('Fim da entrada envia a linha sem fim de linha e termina a entrada',
    (await baixa(pag, 'Baixar saída')).dados, amostra('racionais').saida);

  // Ctrl+D on an empty line ends the input: the program says it had none.
  await executa(pag, 'raiz');
  await pag.keyboard.type('2\n');
  await pag.keyboard.press('Control+D');
  await esperaEstado(pag, 'raiz terminou');
  const t = await esperaTerminal(pag, 'Qual a aproximacao? entrada invalida').then(() => '', () => textoTerminal(pag));
  confere('Ctrl+D numa linha vazia termina a entrada', t === '', t);

  // The plain box, as on a phone.
  await executa(pag, 'raiz');
  for (const l of ['4', '0,01']) {
    await pag.getByLabel('Linha para enviar').fill(l);
    await pag.getByRole('button', { name: 'Enviar linha' }).click();
  }
  await esperaEstado(pag, 'raiz terminou');
  confereBytes('a caixa de texto envia uma linha', (await baixa(pag, 'Baixar saída')).dados,
    Buffer.from('Qual o valor de x? Qual a aproximacao? Valor obtido para aproximacao: 2\n'));

  // A double click on Executar: one run, typed into.
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await pag.getByRole('button', { name: 'Executar', exact: true }).dblclick();
  await pag.keyboard.type('9\n0,001\n');
  await esperaEstado(pag, 'raiz terminou');
  await esperaTerminal(pag, 'Valor obtido para aproximacao: 3.00002');
  const duplo = await textoTerminal(pag);
  const duploSaida = (await baixa(pag, 'Baixar saída')).dados.toString('latin1');
  confere('um duplo clique em Executar: uma execução, e o que se digita chega a ela',
    duploSaida.includes('3.00002') && duplo.split('Qual o valor de x?').length === 2, `${duploSaida} / ${duplo}`);

  // The folder outlives a reload, until it is cleared; a file is shown and deleted.
  await pag.getByRole('button', { name: 'Carregar exemplos' }).click();
  await pag.getByRole('button', { name: 'Ver dados.txt' }).click();
  const visto = await pag.getByRole('dialog').locator('pre').innerText();
  confere('Ver mostra o arquivo', visto === fs.readFileSync(path.join(fonte, 'examples', 'dados.txt'), 'utf8'), visto);
  await pag.getByRole('button', { name: 'Fechar' }).click();
  await pag.getByRole('button', { name: 'Apagar raiz.txt' }).click();
  await guardada(pag);
  await pag.reload();
  await pag.getByRole('button', { name: 'Baixar RH.txt' }).waitFor();
  const nomes = await nomesPasta(pag);
  confere('a pasta fica guardada ao recarregar, sem o arquivo apagado',
    nomes.includes('RH.txt') && nomes.includes('pesquisa.txt') && !nomes.includes('raiz.txt'), nomes.join(' '));

  // Limpar pasta asks first.
  await pag.getByRole('button', { name: 'Limpar pasta' }).click();
  await pag.getByRole('dialog').getByRole('button', { name: 'Cancelar' }).click();
  confere('Limpar pasta pergunta antes, e Cancelar deixa a pasta', (await nomesPasta(pag)).length === nomes.length);
  await pag.getByRole('button', { name: 'Limpar pasta' }).click();
  await pag.getByRole('dialog').getByRole('button', { name: 'Apagar tudo' }).click();
  await guardada(pag);
  await pag.reload();
  await pag.getByText('A pasta está vazia.').waitFor();
  confere('Limpar pasta esvazia a pasta guardada', (await nomesPasta(pag)).length === 0);

  // Files dropped on the folder join it.
  await pag.evaluate(() => {
    const dt = new DataTransfer();
    dt.items.add(new File(['4\n0,01\n'], 'arrastado.txt'));
    document.getElementById('pasta').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  });
  await pag.getByRole('button', { name: 'Ver arrastado.txt' }).click();
  const arrastado = await pag.getByRole('dialog').locator('pre').innerText();
  confere('um arquivo arrastado para a pasta entra nela', arrastado === '4\n0,01\n', JSON.stringify(arrastado));
  await pag.getByRole('button', { name: 'Fechar' }).click();

  // As standard input, any file of the folder.
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await pag.getByLabel('Entrada', { exact: true }).selectOption('arrastado.txt');
  await pag.getByRole('button', { name: 'Executar', exact: true }).click();
  await esperaEstado(pag, 'raiz terminou');
  confereBytes('Entrada dá um arquivo da pasta como o que se digita', (await baixa(pag, 'Baixar saída')).dados,
    Buffer.from('Qual o valor de x? Qual a aproximacao? Valor obtido para aproximacao: 2\n'));
  await pag.getByRole('button', { name: 'Apagar arrastado.txt' }).click();

  // Too large a file is refused with a message; the page goes on.
  const grande = path.join(tmp, 'grande.txt');
  fs.writeFileSync(grande, '');
  fs.truncateSync(grande, 129 * 1024 * 1024);
  await pag.getByLabel('Enviar arquivos').setInputFiles(grande);
  await pag.getByRole('alert').filter({ hasText: 'grande demais' }).waitFor();
  confere('um arquivo grande demais é recusado com aviso', (await nomesPasta(pag)).length === 0);

  // A long run: the page answers while it runs, and Parar ends it. Ver then
  // shows the survey's start, and says how much of how much.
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
  confere('a página responde enquanto o programa roda', resposta < 1000, `${resposta} ms`);
  const aindaRoda = await pag.getByRole('status').innerText();
  await pag.getByRole('button', { name: 'Parar' }).click();
  await esperaEstado(pag, 'obesos parado');
  confere('Parar para o programa no meio', aindaRoda === 'executando obesos', aindaRoda);
  const depois = await nomesPasta(pag);
  confere('o programa parado não mexe na pasta', depois.join(' ') === 'pesquisa.txt', depois.join(' '));
  confere('Executar volta depois de Parar',
    (await pag.getByRole('button', { name: 'Executar', exact: true }).getAttribute('aria-disabled')) === 'false');
  await pag.getByRole('button', { name: 'Ver pesquisa.txt' }).click();
  const nota = await pag.locator('#visor-nota').innerText();
  const inicio = await pag.getByRole('dialog').locator('pre').innerText();
  confere('Ver mostra só o começo de um arquivo grande, e diz quanto de quanto',
    Buffer.byteLength(inicio) <= 64 * 1024 && inicio.startsWith(`${n}\nM 10 1.40 60\nF 8 1.30 40\n`)
    && nota.includes('64,0 KB') && nota.includes(`${(fs.statSync(pesquisa).size / 1048576).toFixed(1).replace('.', ',')} MB`),
    `${Buffer.byteLength(inicio)} bytes; ${nota}`);
  await pag.getByRole('button', { name: 'Fechar' }).click();
  await pag.getByRole('button', { name: 'Apagar pesquisa.txt' }).click();

  // Ver cuts no character in half, and names a UTF-16 file for what it is.
  const acentos = path.join(tmp, 'acentos.txt');
  fs.writeFileSync(acentos, `a${'ã'.repeat(40000)}`);
  const utf16 = path.join(tmp, 'utf16.txt');
  fs.writeFileSync(utf16, Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from('2\nM 10 1,40 60\n', 'utf16le')]));
  await pag.getByLabel('Enviar arquivos').setInputFiles([acentos, utf16]);
  await pag.getByRole('button', { name: 'Ver acentos.txt' }).click();
  const cortado = await pag.getByRole('dialog').locator('pre').innerText();
  confere('Ver corta o arquivo sem partir um caractere',
    /^aã+$/.test(cortado) && Buffer.byteLength(cortado) > 64 * 1024 - 2, `${Buffer.byteLength(cortado)} bytes`);
  await pag.getByRole('button', { name: 'Fechar' }).click();
  await pag.getByRole('button', { name: 'Ver utf16.txt' }).click();
  const nota16 = await pag.locator('#visor-nota').innerText();
  const texto16 = await pag.getByRole('dialog').locator('pre').innerText();
  confere('Ver diz que um arquivo está em UTF-16, e o mostra', nota16.includes('UTF-16') && texto16.includes('M 10 1,40 60'),
    `${nota16} / ${JSON.stringify(texto16)}`);
  await pag.getByRole('button', { name: 'Fechar' }).click();
  confere('nada buscado fora da máquina', fora.length === 0, fora.join(' '));
  await contexto.close();
}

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
async function teclado(navegador, endereco) {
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
    confere(`${rodando ? 'rodando' : 'parado'}: o terminal mostra o foco`, antes.nome === 'Terminal' && antes.visivel,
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
    confere(`${rodando ? 'rodando' : 'parado'}: Tab sai do terminal e alcança a pasta`,
      vistos[0] !== 'Terminal' && falta.length === 0, `falta ${falta.join(', ')}: ${vistos.join(' | ')}`);
    confere(`${rodando ? 'rodando' : 'parado'}: o foco sempre aparece`, escondido === '', escondido);
    if (rodando) {
      await pag.locator('#terminal').click();
      await pag.keyboard.press('Shift+Tab');
      const volta = await focado(pag);
      confere('Shift+Tab sai do terminal para trás', volta.nome !== 'Terminal', volta.nome);
      await pag.keyboard.press('Tab');
      const de = await focado(pag);
      confere('Tab volta ao terminal', de.nome === 'Terminal', de.nome);
      await pag.keyboard.type('Ana\n01/02/1980\n44 2500\n');
      await pag.waitForFunction(() => document.querySelector('.xterm-rows').textContent.split('nome?').length === 3,
        null, { timeout: ESPERA });
      confere('o que se digita depois chega ao programa', true);
      await pag.getByRole('button', { name: 'Parar' }).click();
      await esperaEstado(pag, 'cadastro parado');
    }
  }
  await contexto.close();
}

// Two tabs of one browser: one folder, each change shown in the other
// without a reload; a run takes the folder as it is when it starts and
// writes back only what it wrote.
async function abas(navegador, endereco, modo) {
  const fora = [];
  const { contexto, pag: a } = await abre(navegador, endereco, fora);
  const b = await novaAba(contexto, endereco, fora);
  const pesquisa = fs.readFileSync(path.join(fonte, 'examples', 'pesquisa.txt'));
  await a.getByLabel('Enviar arquivos').setInputFiles(path.join(fonte, 'examples', 'pesquisa.txt'));
  await b.getByRole('button', { name: 'Baixar pesquisa.txt' }).waitFor({ timeout: ESPERA });
  confere(`${modo}: um arquivo enviado numa aba aparece na outra`, true);

  await executa(b, 'obesos');
  await esperaEstado(b, 'obesos terminou');
  const estadoB = await b.getByRole('status').innerText();
  confere(`${modo}: a outra aba roda obesos com o arquivo enviado, e diz o que gravou`,
    !(await textoTerminal(b)).includes('nao existe') && estadoB.includes('gravou homens.txt'), estadoB);
  await a.getByRole('button', { name: 'Baixar homens.txt' }).waitFor({ timeout: ESPERA });
  confereBytes(`${modo}: o que uma aba gravou a outra baixa`, (await baixa(a, 'Baixar homens.txt')).dados,
    fs.readFileSync(path.join(fonte, 'tests', 'obesos', 'amostra', 'depois', 'homens.txt')));

  // A run in b while a replaces the survey: b writes back RH.txt alone.
  await executa(b, 'cadastro');
  await esperaTerminal(b, 'nome?');
  const nova = Buffer.from('1\nF 8 1.30 40\n');
  const arquivoNovo = path.join(tmp, 'nova', 'pesquisa.txt');
  fs.mkdirSync(path.dirname(arquivoNovo), { recursive: true });
  fs.writeFileSync(arquivoNovo, nova);
  await a.getByLabel('Enviar arquivos').setInputFiles(arquivoNovo);
  await a.getByRole('alert').filter({ hasText: 'Substituiu pesquisa.txt' }).waitFor();
  await guardada(a);
  await b.locator('#arquivos li').filter({ hasText: `${nova.length} bytes` }).waitFor({ timeout: ESPERA });
  await b.keyboard.type('Ana\n01/02/1980\n44 2500\nBia\n02/03/1990\n30 1000\nCa\n03/04/1991\n31 1100\n');
  await esperaEstado(b, 'cadastro terminou');
  await a.getByRole('button', { name: 'Baixar RH.txt' }).waitFor({ timeout: ESPERA });
  await guardada(b);
  confereBytes(`${modo}: uma execução não grava de volta uma cópia velha`, (await baixa(a, 'Baixar pesquisa.txt')).dados, nova);
  confereBytes(`${modo}: a outra aba tem o arquivo novo`, (await baixa(b, 'Baixar pesquisa.txt')).dados, nova);

  // A change whose message has not reached b yet (written here straight
  // into the browser's store, as another tab writes it): b's run still
  // takes the folder as it is.
  await guardada(b);
  await b.evaluate(() => new Promise((resolve) => {
    const r = indexedDB.open('programas');
    r.onsuccess = () => {
      const loja = r.result.transaction('pasta', 'readwrite').objectStore('pasta');
      loja.get(0).onsuccess = (ev) => {
        loja.put(new TextEncoder().encode('1\nM 10 1.40 60\n'), 'pesquisa.txt');
        loja.put((ev.target.result || 0) + 1, 0);
        loja.transaction.oncomplete = () => { r.result.close(); resolve(); };
      };
    };
  }));
  await executa(b, 'obesos');
  await esperaEstado(b, 'obesos terminou');
  confereBytes(`${modo}: uma execução lê a pasta como ela está, mesmo sem aviso da outra aba`,
    (await baixa(b, 'Baixar homens.txt')).dados, Buffer.from('1\nM 10 1.4 60\n'));
  await a.getByRole('button', { name: 'Baixar homens.txt' }).waitFor({ timeout: ESPERA });

  // The way back, seen in both tabs.
  await a.getByRole('button', { name: 'Desfazer' }).click();
  await b.locator('#arquivos li').filter({ hasText: `${pesquisa.length} bytes` }).waitFor({ timeout: ESPERA });
  confereBytes(`${modo}: Desfazer volta o arquivo substituído, nas duas abas`,
    (await baixa(b, 'Baixar pesquisa.txt')).dados, pesquisa);

  await a.getByRole('button', { name: 'Apagar homens.txt' }).click();
  await b.getByRole('button', { name: 'Baixar homens.txt' }).waitFor({ state: 'detached', timeout: ESPERA });
  confere(`${modo}: um arquivo apagado numa aba some da outra`, true);
  await a.getByRole('button', { name: 'Limpar pasta' }).click();
  await a.getByRole('dialog').getByRole('button', { name: 'Apagar tudo' }).click();
  await b.getByText('A pasta está vazia.').waitFor({ timeout: ESPERA });
  confere(`${modo}: Limpar pasta numa aba esvazia a outra`, (await nomesPasta(b)).length === 0);
  confere(`${modo}: nada buscado fora da máquina (abas)`, fora.length === 0, fora.join(' '));
  await contexto.close();
}

// Near-miss names, renaming, what goes into the worker, the status after a
// run, and the page's own words.
async function pasta(navegador, endereco) {
  const fora = [];
  const contexto = await navegador.newContext({ acceptDownloads: true });
  // What each run takes into its worker, seen where it is handed over.
  await contexto.addInitScript(() => {
    const manda = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (m, t) {
      if (m && m.tipo === 'inicia') {
        window.levados = m.arquivos.map((a) => a.nome).sort();
      }
      return manda.call(this, m, t);
    };
  });
  const pag = await novaAba(contexto, endereco, fora);

  // The page's words have their accents (the terminal shows the programs').
  const palavras = await pag.evaluate(() => {
    const fora = document.body.cloneNode(true);
    fora.querySelector('#terminal').remove();
    return fora.innerText + ' ' + Array.from(document.querySelectorAll('[aria-label],[title]'))
      .map((e) => `${e.getAttribute('aria-label') || ''} ${e.getAttribute('title') || ''}`).join(' ');
  });
  const sem = palavras.match(/\b(ate|voce|saida|licenca|esta vazia|nao|possivel|pagina|sao|ja|le|ca|e enviado)\b/g);
  confere('as palavras da página têm seus acentos', !sem, (sem || []).join(', '));
  confere('Baixar saída tem seu nome', (await pag.getByRole('button', { name: 'Baixar saída', exact: true }).count()) === 1);

  const pesquisa = fs.readFileSync(path.join(fonte, 'examples', 'pesquisa.txt'));
  for (const outro of ['Pesquisa.txt', 'pesquisa.txt.txt']) {
    const f = path.join(tmp, outro);
    fs.writeFileSync(f, pesquisa);
    await pag.getByLabel('Enviar arquivos').setInputFiles(f);
    await pag.getByRole('button', { name: `Baixar ${outro}` }).waitFor();
    await executa(pag, 'obesos');
    await esperaEstado(pag, 'obesos terminou');
    const alerta = pag.getByRole('alert');
    const texto = await alerta.innerText();
    confere(`${outro}: a página diz o nome certo e o da pasta`, texto.includes('pesquisa.txt') && texto.includes(outro), texto);
    await alerta.getByRole('button', { name: `Renomear ${outro}` }).click();
    await pag.getByRole('button', { name: 'Baixar pesquisa.txt' }).waitFor();
    await executa(pag, 'obesos');
    await esperaEstado(pag, 'obesos terminou');
    const t = await textoTerminal(pag);
    confere(`${outro}: Renomear ${outro} faz o programa achá-lo`, !t.includes('nao existe') && (await nomesPasta(pag)).join(' ') === 'homens.txt pesquisa.txt', t);
    await pag.getByRole('button', { name: 'Apagar pesquisa.txt' }).click();
    await pag.getByRole('button', { name: 'Apagar homens.txt' }).click();
  }

  // Every file can be renamed; a name taken or with a / is refused.
  await pag.getByRole('button', { name: 'Carregar exemplos' }).click();
  await pag.getByRole('button', { name: 'Renomear dados.txt' }).click();
  await pag.getByLabel('Novo nome').fill('raiz.txt');
  await pag.getByRole('dialog').getByRole('button', { name: 'Renomear', exact: true }).click();
  const recusa = await pag.locator('#renomear-erro').innerText();
  await pag.getByLabel('Novo nome').fill('meus dados.txt');
  await pag.getByRole('dialog').getByRole('button', { name: 'Renomear', exact: true }).click();
  await pag.getByRole('button', { name: 'Baixar meus dados.txt' }).waitFor();
  const nomes = await nomesPasta(pag);
  confere('Renomear muda o nome, e recusa um nome que a pasta já tem',
    recusa.includes('raiz.txt') && nomes.includes('meus dados.txt') && !nomes.includes('dados.txt') && nomes.includes('raiz.txt'),
    `${recusa} / ${nomes.join(' ')}`);
  await pag.getByRole('button', { name: 'Renomear meus dados.txt' }).click();
  await pag.getByLabel('Novo nome').fill('dados.txt');
  await pag.keyboard.press('Enter');
  await pag.getByRole('button', { name: 'Baixar dados.txt' }).waitFor();

  // vogais prints nothing when it succeeds: the status says what it wrote.
  // Only the files it may open go into its worker.
  await executa(pag, 'vogais');
  await esperaEstado(pag, 'vogais terminou');
  const estado = await pag.getByRole('status').innerText();
  confere('depois de vogais, o estado diz que gravou sem_vogal.txt', estado === 'vogais terminou; gravou sem_vogal.txt', estado);
  const d = descricao('vogais');
  const levados = await pag.evaluate(() => window.levados);
  confere('uma execução leva ao programa só os arquivos que ele pode abrir',
    levados.every((n) => d.le.includes(n) || d.grava.includes(n)) && levados.includes('dados.txt'), levados.join(' '));
  await executa(pag, 'raiz');
  await esperaTerminal(pag, 'Qual o valor de x?');
  confere('raiz, que não abre arquivos, não leva nenhum', (await pag.evaluate(() => window.levados)).length === 0);
  await pag.getByRole('button', { name: 'Parar' }).click();

  // A failed run says so, by the program's exit status.
  await pag.getByRole('button', { name: 'Apagar dados.txt' }).click();
  const status = await pag.evaluate(() => new Promise((resolve) => {
    Executor.executa({ programa: 'vogais', arquivos: [], aoTerminar: (r) => resolve(r.status) });
  }));
  await executa(pag, 'vogais');
  await esperaEstado(pag, 'vogais terminou');
  const falhou = await pag.getByRole('status').innerText();
  confere('o estado diz quando o programa terminou com erro',
    falhou === (status === 0 ? 'vogais terminou' : 'vogais terminou com erro'), `${status}: ${falhou}`);
  confere('nada buscado fora da máquina (pasta)', fora.length === 0, fora.join(' '));
  await contexto.close();
}

// Narrow windows, 200 % zoom (a 1280 by 720 window at 200 % is 640 by 360
// CSS pixels) and a phone: nothing wider than the window, the line being
// typed in view, the plain box focused and shown on a touch.
async function acesso(navegador, endereco) {
  for (const largura of [360, 640]) {
    const { contexto, pag } = await abre(navegador, endereco, [], { viewport: { width: largura, height: 700 } });
    const [rolagem, janela] = await pag.evaluate(() => [document.documentElement.scrollWidth, innerWidth]);
    confere(`${largura} pixels: nada mais largo que a janela`, rolagem <= janela, `${rolagem} > ${janela}`);
    await contexto.close();
  }

  // Keyboard only: choose, run, answer.
  {
    const { contexto, pag } = await abre(navegador, endereco, [], { viewport: { width: 360, height: 700 } });
    await pag.getByLabel('Programa', { exact: true }).focus();
    await pag.keyboard.press('End'); // raiz, the last
    await pag.getByRole('button', { name: 'Executar', exact: true }).focus();
    await pag.keyboard.press('Enter');
    await pag.keyboard.type('9\n0,001\n');
    await esperaEstado(pag, 'raiz terminou');
    // The narrow screen wraps the line where the echo falls: the output is read.
    const t = (await baixa(pag, 'Baixar saída')).dados.toString('latin1');
    confere('só pelo teclado: escolher, executar, responder', t.includes('3.00002'), t);
    await pag.getByLabel('Modo de leitor de tela no terminal').check();
    confere('o modo de leitor de tela do terminal liga', (await pag.locator('.xterm-accessibility').count()) > 0);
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
    confere('200 %: a linha que se digita está na janela', visto.topo >= 0 && visto.base <= visto.altura, JSON.stringify(visto));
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
    confere('no celular, Executar dá o foco a Linha para enviar, à vista',
      f.id === 'linha' && f.topo >= 0 && f.base <= f.altura, JSON.stringify(f));
    await pag.getByLabel('Linha para enviar').fill('16');
    await pag.getByRole('button', { name: 'Enviar linha' }).tap();
    await pag.getByLabel('Linha para enviar').fill('0,001');
    await pag.keyboard.press('Enter');
    await esperaEstado(pag, 'raiz terminou');
    const celular = (await baixa(pag, 'Baixar saída')).dados.toString('latin1');
    confere('no celular, a caixa responde ao programa',
      celular.startsWith('Qual o valor de x? Qual a aproximacao? Valor obtido para aproximacao: 4'), JSON.stringify(celular));
    await contexto.close();
  }
}

const navegador = await abreNavegador(build);
const s = await servidor();
try {
  const httpEndereco = `http://127.0.0.1:${s.address().port}/`;
  const arquivo = enderecoArquivo(build);
  await amostras(navegador, httpEndereco, 'http');
  await amostras(navegador, arquivo, 'arquivo');
  await digitacao(navegador, httpEndereco);
  await teclado(navegador, arquivo);
  await abas(navegador, httpEndereco, 'http');
  await abas(navegador, arquivo, 'arquivo');
  await pasta(navegador, httpEndereco);
  await acesso(navegador, arquivo);
} catch (e) {
  confere(`sem exceção (${e.stack || e.message})`, false);
} finally {
  await navegador.close();
  s.close();
  fs.rmSync(tmp, { recursive: true, force: true });
}
console.log(`pagina: ${passaram} passed, ${falharam} failed`);
process.exit(falharam === 0 ? 0 : 1);
