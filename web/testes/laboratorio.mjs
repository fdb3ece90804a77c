// The page as a lab, in headless Chromium, by roles and names: Código shows
// a program's main.cpp in an editor and its headers, nothing of it fetched
// before; Compilar asks before the compiler is fetched, then compiles; the
// unchanged program compiled in the page gives the sample's bytes; a syntax
// error is shown at its line; an edit is kept across a reload and a second
// tab, restored with Desfazer, and compiled and run offline; without JSPI it
// waits for input on a shared buffer, and says so where it cannot; opened as
// a file, Compilar says why it cannot. One browser context loads the compiler
// over the network and once more offline, for all of it.
//
//   node web/testes/laboratorio.mjs <build folder>
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  ESPERA, build, fonte, confere, confereBytes, semViolacao, amostra, baixa, esperaEstado, esperaTerminal, abre,
  novaAba, recarrega, semErroDeScript, sessao,
} from './comum.mjs';
import { servePasta } from './navegador.mjs';

const s = sessao();
const original = fs.readFileSync(path.join(fonte, 'raiz', 'main.cpp'));
const linhas = original.toString().split('\n');
const botao = (pag, nome) => pag.getByRole('button', { name: nome, exact: true });
const editor = (pag, nome) => pag.getByRole('textbox', { name: `${nome}/main.cpp`, exact: true });

// What the lab fetched: any of its files, or of the compiler.
const doLab = (pedidos) => pedidos.filter((p) => p.includes('/laboratorio/'));
const doCompilador = (pedidos) => pedidos.filter((p) => p.includes('/laboratorio/compilador/'));

// The editor's cursor put at a line and column (from 1) by keys alone.
async function vaiPara(pag, nome, linha, coluna) {
  await editor(pag, nome).click();
  await pag.keyboard.press('Control+Home');
  for (let i = 1; i < linha; ++i) {
    await pag.keyboard.press('ArrowDown');
  }
  for (let i = 1; i < coluna; ++i) {
    await pag.keyboard.press('ArrowRight');
  }
}

async function abreCodigo(pag) {
  await botao(pag, 'Código').click();
  await editor(pag, 'raiz').waitFor({ timeout: ESPERA });
}

async function compila(pag, nome, fim) {
  await botao(pag, 'Compilar').click();
  await esperaEstado(pag, fim || `${nome} compilado`);
}

// The exercise's cases of raiz, as the build exported them.
const todos = JSON.parse(fs.readFileSync(path.join(build, 'tests', 'exercicio.json'), 'utf8')).casos;
const casos = todos.filter((c) => c.programa === 'raiz');

// Conferir on the version chosen: the table this run built, a row a case,
// and its summary. What an earlier run left is cleared first, so that a
// Conferir that does nothing is seen, not the table before it.
async function confereCasos(pag, versao, nome = 'raiz') {
  await pag.getByRole('radio', { name: versao, exact: true }).check();
  await pag.evaluate(() => {
    document.getElementById('conferencia-casos').textContent = '';
    document.getElementById('conferencia-resumo').textContent = '';
  });
  await botao(pag, 'Conferir').click();
  const resumo = pag.locator('#conferencia-resumo').filter({ hasText: / de \d+ casos passaram$/ });
  await resumo.waitFor({ timeout: ESPERA });
  const tabela = pag.getByRole('table', { name: `Conferência de ${nome}`, exact: true });
  const linhas = {};
  for (const l of await tabela.locator('tbody tr').all()) {
    const [nome, res, onde, esperado, obtido] = await l.locator('th, td').allInnerTexts();
    linhas[nome] = { res, onde, esperado, obtido };
  }
  return { resumo: await resumo.innerText(), linhas };
}

// raiz typed its sample, as Versão chose, its output downloaded.
async function rodaRaiz(pag, versao) {
  await pag.getByRole('radio', { name: versao, exact: true }).check();
  await pag.getByLabel('Entrada', { exact: true }).selectOption('');
  await botao(pag, 'Executar').click();
  await pag.keyboard.type(amostra('raiz').entrada);
  await esperaEstado(pag, versao === 'Sua versão' ? 'sua versão de raiz terminou' : 'raiz terminou');
  return (await baixa(pag, 'Baixar saída')).dados;
}

// The edited raiz compiled and run as Sua versão, typed at its new prompt.
async function rodaEditado(pag) {
  await compila(pag, 'raiz');
  await pag.getByRole('radio', { name: 'Sua versão', exact: true }).check();
  await pag.getByLabel('Entrada', { exact: true }).selectOption('');
  await botao(pag, 'Executar').click();
  await esperaTerminal(pag, 'Qual o valor de x agora?');
  await pag.keyboard.type(amostra('raiz').entrada);
  await esperaEstado(pag, 'sua versão de raiz terminou');
}

test('o laboratório: ver, compilar, executar, guardar e conferir o código de um programa', async (t) => {
  // A server of its own, closed for the offline part.
  const servidor = await servePasta(path.join(build, 'pagina'));
  t.after(() => servidor.fechar());
  const fora = [];
  const { contexto, pag } = await abre(s.navegador, servidor.endereco, fora);
  t.after(() => contexto.close());
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  // The service worker in charge, so that what the lab fetches is kept.
  await pag.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: ESPERA });
  await confere(t, 'a primeira visita não busca nada do laboratório', doLab(servidor.pedidos).length === 0,
    doLab(servidor.pedidos).join(' '));
  const guardados = await pag.evaluate(async () => (await Promise.all((await caches.keys())
    .map(async (n) => (await (await caches.open(n)).keys()).map((r) => r.url)))).flat());
  await confere(t, 'o service worker não guarda o laboratório ao se instalar',
    guardados.length > 0 && doLab(guardados).length === 0, doLab(guardados).join(' '));

  // Código: the region, the editor holding the file, the headers.
  const codigo = botao(pag, 'Código');
  await confere(t, 'Código começa fechado', (await codigo.getAttribute('aria-expanded')) === 'false');
  await abreCodigo(pag);
  await confere(t, 'Código aberto diz aria-expanded', (await codigo.getAttribute('aria-expanded')) === 'true');
  await confere(t, 'a região se chama Código de raiz',
    await pag.getByRole('region', { name: 'Código de raiz', exact: true }).isVisible());
  await confere(t, 'o editor é de várias linhas',
    (await editor(pag, 'raiz').getAttribute('aria-multiline')) === 'true');
  await confereBytes(t, 'Baixar main.cpp dá o arquivo do projeto', (await baixa(pag, 'Baixar main.cpp')).dados, original);
  await semViolacao(t, pag, 'Código aberto');
  const incluidos = await pag.getByRole('list', { name: 'Arquivos incluídos' }).getByRole('button').allInnerTexts();
  await confere(t, 'Arquivos incluídos lista os cabeçalhos do projeto que ele inclui',
    ['comum/entrada.h', 'comum/inicio.h', 'comum/mensagem.h'].every((c) => incluidos.includes(`Ver ${c}`))
    && incluidos.every((b) => fs.existsSync(path.join(fonte, b.slice(4)))), incluidos.join(', '));
  await botao(pag, 'Ver comum/mensagem.h').click();
  const visor = pag.getByRole('dialog', { name: 'comum/mensagem.h' });
  await visor.waitFor({ timeout: ESPERA });
  await confere(t, 'Ver mostra o texto exato do cabeçalho',
    (await visor.locator('pre').textContent()) === fs.readFileSync(path.join(fonte, 'comum', 'mensagem.h'), 'utf8'));
  await pag.keyboard.press('Escape');
  await confere(t, 'nada do compilador é buscado antes de Compilar', doCompilador(servidor.pedidos).length === 0,
    doCompilador(servidor.pedidos).join(' '));

  // Tab reaches the editor; Esc then Tab leaves it.
  await editor(pag, 'raiz').focus();
  await pag.keyboard.press('Escape');
  await pag.keyboard.press('Tab');
  const foco = await pag.evaluate(() => document.activeElement.closest('.cm-editor') === null);
  await confere(t, 'Esc e Tab saem do editor', foco);

  // Compilar: the dialog, Cancelar fetches nothing, Baixar the compiler.
  await botao(pag, 'Compilar').click();
  const dialogo = pag.getByRole('dialog', { name: 'Baixar o compilador' });
  await dialogo.waitFor({ timeout: ESPERA });
  await confere(t, 'o diálogo diz o tamanho em MB', /\d+ MB/.test(await dialogo.innerText()), await dialogo.innerText());
  await botao(dialogo, 'Cancelar').click();
  await confere(t, 'Cancelar não busca o compilador', doCompilador(servidor.pedidos).length === 0);
  await botao(pag, 'Compilar').click();
  await botao(dialogo, 'Baixar').click();
  await pag.getByRole('progressbar', { name: 'Baixando o compilador' }).waitFor({ timeout: ESPERA });
  await esperaEstado(pag, 'raiz compilado');
  await confere(t, 'Sua versão se habilita depois de compilar',
    await pag.getByRole('radio', { name: 'Sua versão', exact: true }).isEnabled());

  // Conferir: every case of the exercise passes on the page's program and
  // on the unchanged one compiled here.
  for (const versao of ['Original', 'Sua versão']) {
    const c = await confereCasos(pag, versao);
    await confere(t, `${versao}: Conferir passa em todos os casos do exercício`,
      c.resumo === `${casos.length} de ${casos.length} casos passaram` && casos.length > 0
      && casos.every((k) => c.linhas[k.nome]?.res === 'passou'), JSON.stringify(c));
  }

  // The unchanged program compiled here: the sample's bytes.
  await confereBytes(t, 'sua versão sem mudança dá a saída da amostra', await rodaRaiz(pag, 'Sua versão'),
    amostra('raiz').saida);

  // A syntax error: its line, and the location a button to it.
  const n = linhas.findIndex((l) => l.includes('Qual o valor de x?')) + 1;
  const col = linhas[n - 1].indexOf('Qual o valor de x?') + 1;
  await vaiPara(pag, 'raiz', n, 1);
  await pag.keyboard.type('@@ ');
  await compila(pag, 'raiz', 'raiz: erro de compilação');
  const mensagens = pag.getByRole('region', { name: 'Mensagens do compilador' });
  const local = mensagens.getByRole('button', { name: new RegExp(`^main\\.cpp:${n}:\\d+:$`) }).first();
  await confere(t, 'a mensagem aponta main.cpp:LINHA:COLUNA:', (await local.count()) === 1,
    await mensagens.innerText());
  await semViolacao(t, pag, 'as mensagens de um erro de compilação');
  await vaiPara(pag, 'raiz', 1, 1);
  await local.click();
  const ativa = await pag.locator('.cm-activeLine').innerText();
  await confere(t, 'o local põe o cursor na linha do erro', ativa.startsWith('@@ '), ativa);
  await pag.keyboard.press('Home');
  for (let i = 0; i < 3; ++i) {
    await pag.keyboard.press('Delete');
  }

  // An edit of a prompt: compiled, run, seen in the terminal.
  await vaiPara(pag, 'raiz', n, col + 'Qual o valor de x'.length);
  await pag.keyboard.type(' agora');
  await rodaEditado(pag);
  await confereBytes(t, 'Original roda o programa da página', await rodaRaiz(pag, 'Original'), amostra('raiz').saida);
  // Conferir on the edit: the sample's case fails at its first line.
  const c = await confereCasos(pag, 'Sua versão');
  const amostraCaso = c.linhas['raiz.amostra'];
  await confere(t, 'Conferir: a edição do prompt faz a amostra falhar, na linha dele',
    amostraCaso?.res === 'falhou' && amostraCaso.onde === 'saída, linha 1'
    && amostraCaso.esperado.startsWith('Qual o valor de x? ') && amostraCaso.obtido.startsWith('Qual o valor de x agora? '),
    JSON.stringify(amostraCaso));
  await semViolacao(t, pag, 'a tabela da Conferência');
  const falharam = Object.values(c.linhas).filter((l) => l.res === 'falhou').length;
  await confere(t, 'Conferir conta os que passaram', falharam > 0
    && c.resumo === `${casos.length - falharam} de ${casos.length} casos passaram`, c.resumo);
  const editado = original.toString().replace('Qual o valor de x?', 'Qual o valor de x agora?');
  await confereBytes(t, 'Baixar main.cpp dá o texto editado', (await baixa(pag, 'Baixar main.cpp')).dados,
    Buffer.from(editado));

  // Every other program compiled here as it is passes all its cases: the
  // headers compile for the page's compiler, and give the same bytes.
  for (const nome of ['obesos', 'cadastro', 'distancia', 'vogais', 'racionais']) {
    await pag.getByLabel('Programa', { exact: true }).selectOption(nome);
    await editor(pag, nome).waitFor({ timeout: ESPERA });
    await compila(pag, nome);
    const k = await confereCasos(pag, 'Sua versão', nome);
    const seus = todos.filter((c) => c.programa === nome);
    await confere(t, `${nome} compilado na página passa em todos os casos do exercício`,
      seus.length > 0 && k.resumo === `${seus.length} de ${seus.length} casos passaram`, JSON.stringify(k));
  }
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');

  // Kept: a second tab and a reload show the edit.
  const outra = await novaAba(contexto, servidor.endereco, fora);
  await outra.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await abreCodigo(outra);
  await confereBytes(t, 'outra aba mostra a edição', (await baixa(outra, 'Baixar main.cpp')).dados, Buffer.from(editado));
  await outra.close();

  // Where the browser has no JSPI (hidden from the page here), the page the
  // service worker served is cross-origin isolated, and the edit compiled
  // there waits for what is typed on a SharedArrayBuffer; with neither,
  // what is given before it reads is its input, and a read that would wait
  // says why it cannot.
  const editadaSaida = Buffer.from(amostra('raiz').saida.toString()
    .replace('Qual o valor de x?', 'Qual o valor de x agora?'));
  const semJspi = await novaAba(contexto, servidor.endereco, fora, () => { delete WebAssembly.Suspending; });
  await confere(t, 'sem JSPI, a página servida pelo service worker é isolada',
    await semJspi.evaluate(() => self.crossOriginIsolated && typeof WebAssembly.Suspending === 'undefined'));
  await semJspi.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await abreCodigo(semJspi);
  await rodaEditado(semJspi);
  await confereBytes(t, 'sem JSPI, a sua versão espera o que se digita', (await baixa(semJspi, 'Baixar saída')).dados,
    editadaSaida);
  const semJspiConferir = await confereCasos(semJspi, 'Sua versão');
  await confere(t, 'sem JSPI, Conferir confere como com JSPI', JSON.stringify(semJspiConferir) === JSON.stringify(c),
    JSON.stringify(semJspiConferir));
  await semJspi.close();

  const semEspera = await novaAba(contexto, servidor.endereco, fora, () => {
    delete WebAssembly.Suspending;
    Object.defineProperty(self, 'crossOriginIsolated', { value: false });
  });
  await semEspera.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await abreCodigo(semEspera);
  await compila(semEspera, 'raiz');
  const semEsperaConferir = await confereCasos(semEspera, 'Sua versão');
  await confere(t, 'sem JSPI nem isolamento, Conferir confere como antes',
    JSON.stringify(semEsperaConferir) === JSON.stringify(c), JSON.stringify(semEsperaConferir));
  await semEspera.getByLabel('Enviar arquivos').setInputFiles({ name: 'respostas.txt', mimeType: 'text/plain',
    buffer: Buffer.from(amostra('raiz').entrada) });
  await semEspera.getByLabel('Entrada', { exact: true }).selectOption('respostas.txt');
  await botao(semEspera, 'Executar').click();
  await esperaEstado(semEspera, 'sua versão de raiz terminou (respostas de respostas.txt)');
  await confereBytes(t, 'sem JSPI nem isolamento, uma Entrada de arquivo é a entrada',
    (await baixa(semEspera, 'Baixar saída')).dados, editadaSaida);
  await semEspera.getByLabel('Entrada', { exact: true }).selectOption('');
  await botao(semEspera, 'Executar').click();
  const diz = await semEspera.getByRole('status').filter({ hasText: 'sua versão de raiz falhou' })
    .innerText({ timeout: ESPERA });
  await confere(t, 'sem JSPI nem isolamento, digitar diz por que a sua versão não espera',
    /não deixa a sua versão esperar/.test(diz) && /recarregue a página/.test(diz), diz);
  await semEspera.close();

  // Restaurar o original, then Desfazer.
  await botao(pag, 'Restaurar o original').click();
  await confereBytes(t, 'Restaurar o original põe o texto do projeto', (await baixa(pag, 'Baixar main.cpp')).dados, original);
  await pag.getByRole('alert').getByRole('button', { name: 'Desfazer' }).click();
  await confereBytes(t, 'Desfazer volta a edição', (await baixa(pag, 'Baixar main.cpp')).dados, Buffer.from(editado));

  // Offline after a reload: the editor and the compiler from the cache.
  await servidor.fechar();
  await contexto.setOffline(true);
  await recarrega(pag);
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await abreCodigo(pag);
  await confereBytes(t, 'depois de recarregar, sem rede, a edição está lá', (await baixa(pag, 'Baixar main.cpp')).dados,
    Buffer.from(editado));
  await rodaEditado(pag);
  const semRede = await confereCasos(pag, 'Sua versão');
  await confere(t, 'sem rede, Conferir confere a edição como antes, caso a caso',
    JSON.stringify(semRede) === JSON.stringify(c), JSON.stringify(semRede));
  await confere(t, 'nada saiu da máquina', fora.length === 0, fora.join(' '));
  await contexto.close();
  await semErroDeScript(t);
});

test('aberta como arquivo, Código mostra o código e Compilar diz por que não compila', async (t) => {
  const fora = [];
  const { contexto, pag } = await abre(s.navegador, s.arquivo, fora, {});
  await pag.getByLabel('Programa', { exact: true }).selectOption('raiz');
  await abreCodigo(pag);
  await confereBytes(t, 'como arquivo, o editor traz o main.cpp', (await baixa(pag, 'Baixar main.cpp')).dados, original);
  await botao(pag, 'Compilar').click();
  const estado = await pag.getByRole('status').filter({ hasText: /servidor|http/ }).innerText({ timeout: ESPERA });
  await confere(t, 'Compilar diz que precisa de servidor ou http', /servidor/.test(estado) && /http/.test(estado), estado);
  await confere(t, 'sem diálogo de baixar', !(await pag.getByRole('dialog', { name: 'Baixar o compilador' }).isVisible()));
  await contexto.close();
  await semErroDeScript(t);
});
