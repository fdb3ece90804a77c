// The folder's names: near-miss names and renaming, what a run takes into
// its worker, the status after a run, and the page's own words.
//
//   node web/testes/estudante/pasta.mjs <build folder>
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  fonte, tmp, confere, descricao, esperaEstado, executa, textoTerminal, esperaTerminal, nomesPasta, abre,
  novaAba, semErroDeScript, sessao,
} from '../comum.mjs';

const s = sessao();

// Near-miss names, renaming, what goes into the worker, the status after a
// run, and the page's own words.
async function pasta(t, navegador, endereco) {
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
  await confere(t, 'as palavras da página têm seus acentos', !sem, (sem || []).join(', '));
  await confere(t, 'Baixar saída tem seu nome', (await pag.getByRole('button', { name: 'Baixar saída', exact: true }).count()) === 1);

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
    await confere(t, `${outro}: a página diz o nome certo e o da pasta`, texto.includes('pesquisa.txt') && texto.includes(outro), texto);
    await alerta.getByRole('button', { name: `Renomear ${outro}` }).click();
    await pag.getByRole('button', { name: 'Baixar pesquisa.txt' }).waitFor();
    await executa(pag, 'obesos');
    await esperaEstado(pag, 'obesos terminou');
    const lido = await textoTerminal(pag);
    await confere(t, `${outro}: Renomear ${outro} faz o programa achá-lo`, !lido.includes('nao existe') && (await nomesPasta(pag)).join(' ') === 'homens.txt pesquisa.txt', lido);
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
  await confere(t, 'Renomear muda o nome, e recusa um nome que a pasta já tem',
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
  await confere(t, 'depois de vogais, o estado diz que gravou sem_vogal.txt', estado === 'vogais terminou; gravou sem_vogal.txt', estado);
  const d = descricao('vogais');
  const levados = await pag.evaluate(() => window.levados);
  await confere(t, 'uma execução leva ao programa só os arquivos que ele pode abrir',
    levados.every((n) => d.le.includes(n) || d.grava.includes(n)) && levados.includes('dados.txt'), levados.join(' '));
  await executa(pag, 'raiz');
  await esperaTerminal(pag, 'Qual o valor de x?');
  await confere(t, 'raiz, que não abre arquivos, não leva nenhum', (await pag.evaluate(() => window.levados)).length === 0);
  await pag.getByRole('button', { name: 'Parar' }).click();

  // A failed run says so, by the program's exit status.
  await pag.getByRole('button', { name: 'Apagar dados.txt' }).click();
  const status = await pag.evaluate(() => new Promise((resolve) => {
    Executor.executa({ programa: 'vogais', arquivos: [], aoTerminar: (r) => resolve(r.status) });
  }));
  await executa(pag, 'vogais');
  await esperaEstado(pag, 'vogais terminou');
  const falhou = await pag.getByRole('status').innerText();
  await confere(t, 'o estado diz quando o programa terminou com erro',
    status === 0 ? falhou === 'vogais terminou' : falhou.startsWith('vogais terminou com erro: '), `${status}: ${falhou}`);
  await confere(t, 'nada buscado fora da máquina (pasta)', fora.length === 0, fora.join(' '));
  await contexto.close();
}

test('nomes, renomear e o estado', async (t) => {
  await pasta(t, s.navegador, s.http);
  await semErroDeScript(t);
});
