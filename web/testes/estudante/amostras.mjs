// The samples as a student runs them: uploaded through "Enviar arquivos",
// typed into the terminal key by key and, for the dialogues, given through
// "Entrada", the results taken through the download buttons and compared
// byte for byte with the samples' own cases (tests/<program>/amostra/);
// once over http://127.0.0.1 and once opened as a file.
//
//   node web/testes/estudante/amostras.mjs <build folder>
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  fonte, confere, confereBytes, exemplos, descricao, amostra, baixa, esperaEstado, esperaTerminal, abre,
  semErroDeScript, sessao,
} from '../comum.mjs';

const s = sessao();

async function amostras(t, navegador, endereco, modo) {
  const fora = [];
  const { contexto, pag } = await abre(navegador, endereco, fora);
  const linhas = pag.getByRole('list', { name: 'Pasta de trabalho' }).getByRole('listitem');
  await confere(t, `${modo}: a pasta começa vazia`, (await linhas.count()) === 0);

  await pag.getByLabel('Enviar arquivos').setInputFiles(exemplos());
  await pag.getByRole('button', { name: 'Baixar pesquisa.txt' }).waitFor();
  await confere(t, `${modo}: os exemplos enviados estão na pasta`, (await linhas.count()) === exemplos().length);

  // The programs the page offers, each with its sample, typed.
  const programas = await pag.locator('#programa option').evaluateAll((os) => os.map((o) => o.value));
  await confere(t, `${modo}: a página oferece os programas que têm exemplo`,
    programas.length > 0 && programas.every((p) => fs.existsSync(path.join(fonte, 'tests', p, 'amostra'))),
    programas.join(' '));
  for (const programa of programas) {
    const a = amostra(programa);
    const d = descricao(programa);
    await pag.getByLabel('Programa', { exact: true }).selectOption(programa);
    const sobre = await pag.locator('#sobre').innerText();
    await confere(t, `${modo}: ${programa}: a página diz o que ele faz e que arquivos lê e grava`,
      [d.resumo, ...d.explicacao, ...d.le, ...d.grava].every((t) => sobre.includes(t)), sobre);
    // Typed, not given: the sample input goes key by key.
    if (d.dialogo) {
      await pag.getByLabel('Entrada', { exact: true }).selectOption('');
    }
    await pag.getByRole('button', { name: 'Executar', exact: true }).click();
    const foco = await pag.evaluate(() => document.activeElement.getAttribute('aria-label'));
    await confere(t, `${modo}: ${programa}: Executar dá o foco ao Terminal`, foco === 'Terminal', foco);
    if (programa === 'cadastro') {
      // Answers typed only once asked; the others are typed ahead.
      await esperaTerminal(pag, 'nome?');
    }
    await pag.keyboard.type(a.entrada);
    await esperaEstado(pag, `${programa} terminou`);
    if (a.saida.length === 0) {
      await confere(t, `${modo}: ${programa}: sem saída, Baixar saída não baixa nada`,
        await pag.getByRole('button', { name: 'Baixar saída', exact: true }).isDisabled());
    } else {
      const s = await baixa(pag, 'Baixar saída');
      await confere(t, `${modo}: ${programa}: Baixar saída baixa saida.txt`, s.nome === 'saida.txt', s.nome);
      await confereBytes(t, `${modo}: ${programa}: saida.txt são os bytes do console`, s.dados, a.saida);
    }
    for (const nome of a.arquivos) {
      const f = await baixa(pag, `Baixar ${nome}`);
      await confereBytes(t, `${modo}: ${programa}: ${nome}`, f.dados, fs.readFileSync(path.join(a.depois, nome)));
    }
    // Given: its sample input chosen as Entrada, as < in a console.
    if (d.dialogo && d.entrada) {
      await pag.getByLabel('Programa', { exact: true }).selectOption(programa);
      const escolhida = await pag.getByLabel('Entrada', { exact: true }).inputValue();
      await confere(t, `${modo}: ${programa}: Entrada já traz ${d.entrada}`, escolhida === d.entrada, escolhida);
      await pag.getByLabel('Entrada', { exact: true }).selectOption(d.entrada);
      await pag.getByRole('button', { name: 'Executar', exact: true }).click();
      await esperaEstado(pag, `${programa} terminou`);
      await confereBytes(t, `${modo}: ${programa} < ${d.entrada}: a saída da amostra`,
        (await baixa(pag, 'Baixar saída')).dados, a.saida);
      for (const nome of a.arquivos) {
        const f = await baixa(pag, `Baixar ${nome}`);
        await confereBytes(t, `${modo}: ${programa} < ${d.entrada}: ${nome}`, f.dados,
          fs.readFileSync(path.join(a.depois, nome)));
      }
    }
  }
  await confere(t, `${modo}: nada buscado fora da máquina`, fora.length === 0, fora.join(' '));
  await contexto.close();
}

test('http', async (t) => {
  await amostras(t, s.navegador, s.http, 'http');
  await semErroDeScript(t);
});
test('arquivo', async (t) => {
  await amostras(t, s.navegador, s.arquivo, 'arquivo');
  await semErroDeScript(t);
});
