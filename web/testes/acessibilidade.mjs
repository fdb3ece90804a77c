// axe-core over the page in every state a student meets: just opened, the
// samples loaded, a dialogue waiting at its prompt, after a run, Ver,
// Renomear and Limpar pasta open, Apagar's Desfazer, the near-miss rename
// offer, the terminal's screen-reader mode, a 360-pixel window and 200 %
// zoom. axe is a test package (build-web/npm), laid into the test's page
// only: the page never ships it. Every rule axe runs by default counts, none
// turned off; each violation is reported with its rule, impact and target.
//
//   node web/testes/acessibilidade.mjs <build folder>
import { test } from 'node:test';
import {
  ESPERA, confere, semViolacao, abre, executa, esperaEstado, esperaTerminal, guardada, semErroDeScript, sessao,
} from './comum.mjs';

const s = sessao();

function dialogo(pag) {
  return pag.getByRole('dialog');
}

async function carregaExemplos(pag) {
  await pag.getByRole('button', { name: 'Carregar exemplos', exact: true }).click();
  await pag.getByRole('alert').filter({ hasText: 'exemplos' }).waitFor({ timeout: ESPERA });
  await pag.getByRole('button', { name: 'Ver dados.txt', exact: true }).waitFor({ timeout: ESPERA });
  await guardada(pag);
}

// cadastro asking for its first name, typed input.
async function cadastroPergunta(pag) {
  await executa(pag, 'cadastro');
  await esperaEstado(pag, 'executando cadastro');
  await esperaTerminal(pag, 'nome?');
}

test('os estados de uma sessão', async (t) => {
  const fora = [];
  const { contexto, pag } = await abre(s.navegador, s.arquivo, fora);
  await semViolacao(t, pag, 'recém-aberta, a pasta vazia');

  await carregaExemplos(pag);
  await semViolacao(t, pag, 'os exemplos carregados');

  await cadastroPergunta(pag);
  await semViolacao(t, pag, 'cadastro esperando a resposta');
  await pag.getByRole('button', { name: 'Parar', exact: true }).click();
  await esperaEstado(pag, 'cadastro parado');
  await semViolacao(t, pag, 'cadastro parado');

  await executa(pag, 'raiz');
  await esperaTerminal(pag, 'valor de x?');
  await pag.locator('#terminal').click();
  await pag.keyboard.type('9\n0,001\n');
  await esperaEstado(pag, 'raiz terminou');
  await semViolacao(t, pag, 'depois de uma execução');

  await pag.getByRole('button', { name: 'Ver dados.txt', exact: true }).click();
  await dialogo(pag).getByRole('heading', { name: 'dados.txt' }).waitFor({ timeout: ESPERA });
  await semViolacao(t, pag, 'Ver aberto');
  await dialogo(pag).getByRole('button', { name: 'Fechar' }).click();
  await dialogo(pag).waitFor({ state: 'hidden', timeout: ESPERA });

  await pag.getByRole('button', { name: 'Renomear dados.txt', exact: true }).click();
  await dialogo(pag).getByLabel('Novo nome').waitFor({ timeout: ESPERA });
  await semViolacao(t, pag, 'Renomear aberto');
  await dialogo(pag).getByLabel('Novo nome').fill('a/b.txt');
  await pag.keyboard.press('Enter');
  await dialogo(pag).getByRole('alert').filter({ hasText: /./ }).waitFor({ timeout: ESPERA });
  await semViolacao(t, pag, 'Renomear recusando um nome');
  await dialogo(pag).getByRole('button', { name: 'Cancelar' }).click();
  await dialogo(pag).waitFor({ state: 'hidden', timeout: ESPERA });

  await pag.getByRole('button', { name: 'Limpar pasta', exact: true }).click();
  await dialogo(pag).getByRole('button', { name: 'Apagar tudo' }).waitFor({ timeout: ESPERA });
  await semViolacao(t, pag, 'Limpar pasta aberto');
  await dialogo(pag).getByRole('button', { name: 'Cancelar' }).click();
  await dialogo(pag).waitFor({ state: 'hidden', timeout: ESPERA });

  await pag.getByRole('button', { name: 'Apagar raiz.txt', exact: true }).click();
  await pag.getByRole('alert').filter({ hasText: 'Apagou raiz.txt' }).getByRole('button', { name: 'Desfazer' })
    .waitFor({ timeout: ESPERA });
  await semViolacao(t, pag, 'Apagar, com Desfazer');
  await pag.getByRole('button', { name: 'Desfazer', exact: true }).click();
  await pag.getByRole('button', { name: 'Ver raiz.txt', exact: true }).waitFor({ timeout: ESPERA });

  // The terminal's accessibility tree, with a dialogue's lines in it.
  await pag.getByLabel('Modo de leitor de tela no terminal').check();
  await pag.locator('.xterm-accessibility').waitFor({ state: 'attached', timeout: ESPERA });
  await cadastroPergunta(pag);
  await semViolacao(t, pag, 'modo de leitor de tela, cadastro esperando');

  await confere(t, 'nada sai da máquina', fora.length === 0, fora.join(' '));
  await semErroDeScript(t);
  await contexto.close();
});

test('o nome próximo oferecido (Pesquisa.txt para obesos), pela rede', async (t) => {
  const fora = [];
  const { contexto, pag } = await abre(s.navegador, s.http, fora);
  await semViolacao(t, pag, 'recém-aberta por http');
  await pag.getByLabel('Enviar arquivos').setInputFiles({
    name: 'Pesquisa.txt', mimeType: 'text/plain', buffer: Buffer.from('1\nM 10 1.40 60\n'),
  });
  await pag.getByRole('button', { name: 'Ver Pesquisa.txt', exact: true }).waitFor({ timeout: ESPERA });
  await executa(pag, 'obesos');
  await esperaEstado(pag, 'obesos terminou com erro');
  await pag.getByRole('alert').filter({ hasText: 'O programa procura pesquisa.txt' })
    .getByRole('button', { name: 'Renomear Pesquisa.txt para pesquisa.txt' }).waitFor({ timeout: ESPERA });
  await semViolacao(t, pag, 'Renomear oferecido');
  await confere(t, 'nada sai da máquina', fora.length === 0, fora.join(' '));
  await semErroDeScript(t);
  await contexto.close();
});

// 200 % zoom: a 1280 by 720 window is 640 by 360 CSS pixels, two device
// pixels each.
test('janelas estreitas e zoom', async (t) => {
  for (const [nome, opcoes] of [
    ['360 pixels', { viewport: { width: 360, height: 700 } }],
    ['200 %', { viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 }],
  ]) {
    const { contexto, pag } = await abre(s.navegador, s.arquivo, [], opcoes);
    await semViolacao(t, pag, `${nome}, recém-aberta`);
    await carregaExemplos(pag);
    await semViolacao(t, pag, `${nome}, os exemplos carregados`);
    await cadastroPergunta(pag);
    await semViolacao(t, pag, `${nome}, cadastro esperando a resposta`);
    await pag.getByRole('button', { name: 'Ver dados.txt', exact: true }).click();
    await dialogo(pag).getByRole('heading', { name: 'dados.txt' }).waitFor({ timeout: ESPERA });
    await semViolacao(t, pag, `${nome}, Ver aberto`);
    await contexto.close();
  }
  await semErroDeScript(t);
});
