// Two tabs of one browser: one folder, each change shown in the other
// without a reload, a run beside a change in the other tab, and the way
// back from a replacement; over http and as a file.
//
//   node web/testes/estudante/abas.mjs <build folder>
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  fonte, tmp, ESPERA, confere, confereBytes, amostra, baixa, esperaEstado, executa, textoTerminal,
  esperaTerminal, guardada, nomesPasta, abre, novaAba, semErroDeScript, sessao,
} from '../comum.mjs';

const s = sessao();

// Two tabs of one browser: one folder, each change shown in the other
// without a reload; a run takes the folder as it is when it starts and
// writes back only what it wrote.
async function abas(t, navegador, endereco, modo) {
  const fora = [];
  const { contexto, pag: a } = await abre(navegador, endereco, fora);
  const b = await novaAba(contexto, endereco, fora);
  const pesquisa = fs.readFileSync(path.join(fonte, 'examples', 'pesquisa.txt'));
  await a.getByLabel('Enviar arquivos').setInputFiles(path.join(fonte, 'examples', 'pesquisa.txt'));
  await b.getByRole('button', { name: 'Baixar pesquisa.txt' }).waitFor({ timeout: ESPERA });
  await confere(t, `${modo}: um arquivo enviado numa aba aparece na outra`, true);

  await executa(b, 'obesos');
  await esperaEstado(b, 'obesos terminou');
  const estadoB = await b.getByRole('status').innerText();
  await confere(t, `${modo}: a outra aba roda obesos com o arquivo enviado, e diz o que gravou`,
    !(await textoTerminal(b)).includes('nao existe') && estadoB.includes('gravou homens.txt'), estadoB);
  await a.getByRole('button', { name: 'Baixar homens.txt' }).waitFor({ timeout: ESPERA });
  await confereBytes(t, `${modo}: o que uma aba gravou a outra baixa`, (await baixa(a, 'Baixar homens.txt')).dados,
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
  await confereBytes(t, `${modo}: uma execução não grava de volta uma cópia velha`, (await baixa(a, 'Baixar pesquisa.txt')).dados, nova);
  await confereBytes(t, `${modo}: a outra aba tem o arquivo novo`, (await baixa(b, 'Baixar pesquisa.txt')).dados, nova);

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
  await confereBytes(t, `${modo}: uma execução lê a pasta como ela está, mesmo sem aviso da outra aba`,
    (await baixa(b, 'Baixar homens.txt')).dados, Buffer.from('1\nM 10 1.4 60\n'));
  await a.getByRole('button', { name: 'Baixar homens.txt' }).waitFor({ timeout: ESPERA });

  // The way back, seen in both tabs.
  await a.getByRole('button', { name: 'Desfazer' }).click();
  await b.locator('#arquivos li').filter({ hasText: `${pesquisa.length} bytes` }).waitFor({ timeout: ESPERA });
  await confereBytes(t, `${modo}: Desfazer volta o arquivo substituído, nas duas abas`,
    (await baixa(b, 'Baixar pesquisa.txt')).dados, pesquisa);

  await a.getByRole('button', { name: 'Apagar homens.txt' }).click();
  await b.getByRole('button', { name: 'Baixar homens.txt' }).waitFor({ state: 'detached', timeout: ESPERA });
  await confere(t, `${modo}: um arquivo apagado numa aba some da outra`, true);
  await a.getByRole('button', { name: 'Limpar pasta' }).click();
  await a.getByRole('dialog').getByRole('button', { name: 'Apagar tudo' }).click();
  await b.getByText('A pasta está vazia.').waitFor({ timeout: ESPERA });
  await confere(t, `${modo}: Limpar pasta numa aba esvazia a outra`, (await nomesPasta(b)).length === 0);
  await confere(t, `${modo}: nada buscado fora da máquina (abas)`, fora.length === 0, fora.join(' '));
  await contexto.close();
}

test('http', async (t) => {
  await abas(t, s.navegador, s.http, 'http');
  await semErroDeScript(t);
});
test('arquivo', async (t) => {
  await abas(t, s.navegador, s.arquivo, 'arquivo');
  await semErroDeScript(t);
});
