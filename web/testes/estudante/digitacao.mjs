// Typing as in a console (line editing, Ctrl+V and the other pastes, dead
// keys and input methods right after a paste, Ctrl+C, Ctrl+D, "Fim da
// entrada", the plain text box, a double click on Executar), then the
// folder across reloads, a file dropped, a file too large, a long run
// stopped midway, and Ver on large and UTF-16 files.
//
//   node web/testes/estudante/digitacao.mjs <build folder>
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  fonte, tmp, ESPERA, confere, confereBytes, amostra, baixa, esperaEstado, executa, textoTerminal,
  esperaTerminal, guardada, recarrega, nomesPasta, copiaParaAreaDeTransferencia, teclaMorta, composicao,
  abre, semErroDeScript, sessao,
} from '../comum.mjs';

const s = sessao();

// Typing as in a console, on one page.
async function digitacao(t, navegador, endereco) {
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
  await confere(t, 'backspace, acentos logo depois de colar, Ctrl+V, Ctrl+Shift+V e o menu chegam como num console',
    texto === 'João Simão - 01/02/1980 - 44 - 2500\nAna - 02/03/1990 - 30 - 1000\nJosé Mário - 03/04/1991 - 31 - 1100\n',
    JSON.stringify(texto));

  // Ctrl+C copies a selection and the program goes on; with none, it stops.
  await executa(pag, 'raiz');
  await esperaTerminal(pag, 'Qual o valor de x?');
  const linha0 = await pag.locator('.xterm-rows > div').first().boundingBox();
  await pag.mouse.dblclick(linha0.x + 20, linha0.y + linha0.height / 2); // a word: "Qual"
  await pag.keyboard.press('Control+C');
  const copiado = await pag.evaluate(() => navigator.clipboard.readText());
  await confere(t, 'Ctrl+C com seleção copia a seleção', copiado === 'Qual', JSON.stringify(copiado));
  await confere(t, 'Ctrl+C com seleção não para o programa',
    (await pag.getByRole('status').innerText()) === 'executando raiz');
  await pag.keyboard.press('Control+C');
  await esperaEstado(pag, 'raiz parado');
  await confere(t, 'Ctrl+C sem seleção para o programa', true);

  // "Fim da entrada" sends the line as typed, without a line end.
  await executa(pag, 'racionais');
  await pag.keyboard.type('1 2 3 4');
  await pag.getByRole('button', { name: 'Fim da entrada' }).click();
  await esperaEstado(pag, 'racionais terminou');
  await confereBytes(t, 'Fim da entrada envia a linha sem fim de linha e termina a entrada',
    (await baixa(pag, 'Baixar saída')).dados, amostra('racionais').saida);

  // Ctrl+D on an empty line ends the input: the program says it had none.
  await executa(pag, 'raiz');
  await pag.keyboard.type('2\n');
  await pag.keyboard.press('Control+D');
  await esperaEstado(pag, 'raiz terminou');
  const lido = await esperaTerminal(pag, 'Qual a aproximacao? entrada invalida').then(() => '', () => textoTerminal(pag));
  await confere(t, 'Ctrl+D numa linha vazia termina a entrada', lido === '', lido);

  // The plain box, as on a phone.
  await executa(pag, 'raiz');
  for (const l of ['4', '0,01']) {
    await pag.getByLabel('Linha para enviar').fill(l);
    await pag.getByRole('button', { name: 'Enviar linha' }).click();
  }
  await esperaEstado(pag, 'raiz terminou');
  await confereBytes(t, 'a caixa de texto envia uma linha', (await baixa(pag, 'Baixar saída')).dados,
    Buffer.from('Qual o valor de x? Qual a aproximacao? Valor obtido para aproximacao: 2\n'));

  // A double click on Executar: one run, typed into.
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await pag.getByRole('button', { name: 'Executar', exact: true }).dblclick();
  await pag.keyboard.type('9\n0,001\n');
  await esperaEstado(pag, 'raiz terminou');
  await esperaTerminal(pag, 'Valor obtido para aproximacao: 3.00002');
  const duplo = await textoTerminal(pag);
  const duploSaida = (await baixa(pag, 'Baixar saída')).dados.toString('latin1');
  await confere(t, 'um duplo clique em Executar: uma execução, e o que se digita chega a ela',
    duploSaida.includes('3.00002') && duplo.split('Qual o valor de x?').length === 2, `${duploSaida} / ${duplo}`);

  // The folder outlives a reload, until it is cleared; a file is shown and deleted.
  await pag.getByRole('button', { name: 'Carregar exemplos' }).click();
  await pag.getByRole('button', { name: 'Ver dados.txt' }).click();
  const visto = await pag.getByRole('dialog').locator('pre').innerText();
  await confere(t, 'Ver mostra o arquivo', visto === fs.readFileSync(path.join(fonte, 'examples', 'dados.txt'), 'utf8'), visto);
  await pag.getByRole('button', { name: 'Fechar' }).click();
  await pag.getByRole('button', { name: 'Apagar raiz.txt' }).click();
  await pag.getByRole('button', { name: 'Baixar raiz.txt' }).waitFor({ state: 'detached' });
  await guardada(pag);
  await recarrega(pag);
  await pag.getByRole('button', { name: 'Baixar RH.txt' }).waitFor();
  const nomes = await nomesPasta(pag);
  await confere(t, 'a pasta fica guardada ao recarregar, sem o arquivo apagado',
    nomes.includes('RH.txt') && nomes.includes('pesquisa.txt') && !nomes.includes('raiz.txt'), nomes.join(' '));

  // Limpar pasta asks first.
  await pag.getByRole('button', { name: 'Limpar pasta' }).click();
  await pag.getByRole('dialog').getByRole('button', { name: 'Cancelar' }).click();
  await confere(t, 'Limpar pasta pergunta antes, e Cancelar deixa a pasta', (await nomesPasta(pag)).length === nomes.length);
  await pag.getByRole('button', { name: 'Limpar pasta' }).click();
  await pag.getByRole('dialog').getByRole('button', { name: 'Apagar tudo' }).click();
  // The dialog's answer comes once it has closed: the folder shown empty is
  // the clear begun, and its write is then pending until done.
  await pag.getByText('A pasta está vazia.').waitFor({ timeout: ESPERA });
  await guardada(pag);
  await recarrega(pag);
  await confere(t, 'Limpar pasta esvazia a pasta guardada', (await nomesPasta(pag)).length === 0);

  // Files dropped on the folder join it.
  await pag.evaluate(() => {
    const dt = new DataTransfer();
    dt.items.add(new File(['4\n0,01\n'], 'arrastado.txt'));
    document.getElementById('pasta').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  });
  await pag.getByRole('button', { name: 'Ver arrastado.txt' }).click();
  const arrastado = await pag.getByRole('dialog').locator('pre').innerText();
  await confere(t, 'um arquivo arrastado para a pasta entra nela', arrastado === '4\n0,01\n', JSON.stringify(arrastado));
  await pag.getByRole('button', { name: 'Fechar' }).click();

  // As standard input, any file of the folder.
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await pag.getByLabel('Entrada', { exact: true }).selectOption('arrastado.txt');
  await pag.getByRole('button', { name: 'Executar', exact: true }).click();
  await esperaEstado(pag, 'raiz terminou');
  await confereBytes(t, 'Entrada dá um arquivo da pasta como o que se digita', (await baixa(pag, 'Baixar saída')).dados,
    Buffer.from('Qual o valor de x? Qual a aproximacao? Valor obtido para aproximacao: 2\n'));
  await pag.getByRole('button', { name: 'Apagar arrastado.txt' }).click();

  // Too large a file is refused with a message; the page goes on.
  const grande = path.join(tmp, 'grande.txt');
  fs.writeFileSync(grande, '');
  fs.truncateSync(grande, 129 * 1024 * 1024);
  await pag.getByLabel('Enviar arquivos').setInputFiles(grande);
  await pag.getByRole('alert').filter({ hasText: 'grande demais' }).waitFor();
  await confere(t, 'um arquivo grande demais é recusado com aviso', (await nomesPasta(pag)).length === 0);

  // A long run: the page answers while it runs, and Parar ends it. Ver then
  // shows the survey's start, and says how much of how much. Its heights
  // are signed, a shape left to obesos' general path, some four times
  // slower than its fast one: the run outlasts the looks below on a busy
  // machine.
  const pesquisa = path.join(tmp, 'pesquisa.txt');
  const n = 6000000;
  const f = fs.openSync(pesquisa, 'w');
  fs.writeSync(f, `${n}\n`);
  const registros = 'M 10 +1.40 60\nF 8 +1.30 40\n';
  const bloco = registros.repeat(50000);
  for (let i = 0; i < n / 100000; ++i) {
    fs.writeSync(f, bloco);
  }
  fs.closeSync(f);
  await pag.getByLabel('Enviar arquivos').setInputFiles(pesquisa);
  await pag.getByRole('button', { name: 'Baixar pesquisa.txt' }).waitFor();
  await executa(pag, 'obesos');
  await esperaEstado(pag, 'executando obesos');
  // Measured in the page: a busy machine slows the way here, not the page.
  const resposta = await pag.evaluate(() => new Promise((r) => {
    const t0 = performance.now();
    setTimeout(() => r(Math.round(performance.now() - t0)), 0);
  }));
  await confere(t, 'a página responde enquanto o programa roda', resposta < 1000, `${resposta} ms`);
  // Parar pressed in the task that sees the run still going: on a busy
  // machine the run may end between a look from here and a click, and a run
  // that ended is no run stopped. (Parar's own click: the acesso theme.)
  const aindaRoda = await pag.evaluate(() => {
    const estado = document.getElementById('estado').innerText;
    if (estado === 'executando obesos') {
      document.getElementById('parar').click();
    }
    return estado;
  });
  await confere(t, 'Parar para o programa no meio', aindaRoda === 'executando obesos', aindaRoda);
  await esperaEstado(pag, 'obesos parado');
  const depois = await nomesPasta(pag);
  await confere(t, 'o programa parado não mexe na pasta', depois.join(' ') === 'pesquisa.txt', depois.join(' '));
  await confere(t, 'Executar volta depois de Parar',
    (await pag.getByRole('button', { name: 'Executar', exact: true }).getAttribute('aria-disabled')) === 'false');
  await pag.getByRole('button', { name: 'Ver pesquisa.txt' }).click();
  const nota = await pag.locator('#visor-nota').innerText();
  const inicio = await pag.getByRole('dialog').locator('pre').innerText();
  await confere(t, 'Ver mostra só o começo de um arquivo grande, e diz quanto de quanto',
    Buffer.byteLength(inicio) <= 64 * 1000 && inicio.startsWith(`${n}\n${registros}`)
    && nota.includes('64,0 KB') && nota.includes(`${(fs.statSync(pesquisa).size / 1e6).toFixed(1).replace('.', ',')} MB`),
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
  await confere(t, 'Ver corta o arquivo sem partir um caractere',
    /^aã+$/.test(cortado) && Buffer.byteLength(cortado) > 64 * 1000 - 2, `${Buffer.byteLength(cortado)} bytes`);
  await pag.getByRole('button', { name: 'Fechar' }).click();
  await pag.getByRole('button', { name: 'Ver utf16.txt' }).click();
  const nota16 = await pag.locator('#visor-nota').innerText();
  const texto16 = await pag.getByRole('dialog').locator('pre').innerText();
  await confere(t, 'Ver diz que um arquivo está em UTF-16, e o mostra', nota16.includes('UTF-16') && texto16.includes('M 10 1,40 60'),
    `${nota16} / ${JSON.stringify(texto16)}`);
  await pag.getByRole('button', { name: 'Fechar' }).click();
  await confere(t, 'nada buscado fora da máquina', fora.length === 0, fora.join(' '));
  await contexto.close();
}

test('digitação, pasta e arquivos grandes', async (t) => {
  await digitacao(t, s.navegador, s.http);
  await semErroDeScript(t);
});
