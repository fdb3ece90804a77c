// Running a program: Executar gives it the files it may open and the
// terminal, or a file of the folder as its input (Entrada); once it ends, the
// status says how and the folder holds what it wrote. Around the run: the
// choice of program and what the page says of it, Parar, Fim da entrada and
// Baixar saída.
Pagina.execucao = (() => {
  'use strict';
  const { $, botao, baixa, concatena, banco, terminal, linha, pasta } = Pagina;

  const descricoes = (self.Programas && Programas.descricao) || {};
  let execucoes = 0;     // runs started, so a late status is not the next run's
  let rodando = null;    // the run under way (Executor's), if any
  let saida = [];        // what the last run wrote to its standard output
  let erros = [];        // and to its standard error
  let toque = false;     // Executar was touched: the student types in the plain box
  let entradaEscolhida = false; // the student chose Entrada for this program

  function estado(texto, emCurso) {
    $('estado').textContent = texto;
    $('estado').classList.toggle('rodando', !!emCurso);
  }

  // Where the student types: the plain box on a touch screen, else the terminal.
  function foca() {
    if (toque && !$('linha').disabled) {
      $('linha').focus({ preventScroll: true });
      terminal.mostraCursor(); // the question and the box, together
    } else {
      terminal.foca();
    }
  }

  function descricao(nome) {
    return descricoes[nome] || { dialogo: true, le: [], grava: [], entrada: '', resumo: '', explicacao: [] };
  }

  function executa(ev) {
    toque = !!ev && (ev.pointerType === 'touch' || ev.pointerType === 'pen');
    if (rodando) {
      foca(); // a second click: one run, and the focus stays where one types
      return;
    }
    const nome = $('programa').value;
    const d = descricao(nome);
    const arquivoEntrada = $('entrada').disabled ? '' : $('entrada').value;
    // Only the files the program may open go into its worker, as the
    // shared folder holds them now (another tab may have changed them),
    // once every upload begun is in it.
    const nomes = d.le.concat(d.grava).filter((n, i, t) => t.indexOf(n) === i);
    const lidos = pasta.prontos().then(() => banco.atuais(arquivoEntrada ? nomes.concat([arquivoEntrada]) : nomes));
    const dados = lidos.then((m) => nomes.filter((n) => m.has(n)).map((n) => ({ nome: n, dados: m.get(n) })));
    saida = [];
    erros = [];
    ++execucoes;
    pasta.aviso('');
    mostraGravados([]);
    $('oferta').textContent = '';
    // The student's version, where Versão chose it (the lab, compilador.js).
    const sua = Pagina.compilador && Pagina.compilador.executor(nome);
    const quem = sua ? `sua versão de ${nome}` : nome;
    estado(`executando ${quem}${arquivoEntrada ? ` < ${arquivoEntrada}` : ''}`, true);
    let dadosLidos = [];
    const ex = (sua || Executor).executa({
      programa: nome,
      arquivos: dados.then((a) => { dadosLidos = a; return a; }),
      aoEscrever: (bytes, fluxo) => {
        (fluxo === 1 ? saida : erros).push(bytes);
        terminal.escreve(bytes);
      },
      aoEsperar: () => linha.espera(ex),
      aoTerminar: (res) => terminou(nome, res, dadosLidos, arquivoEntrada, quem),
    });
    rodando = ex;
    linha.recomeca(ex, { entradaAcabou: !!arquivoEntrada, fimDaEntrada: atualizaBotoes });
    if (arquivoEntrada) {
      // As < does in a console: the file is the input, and its end the input's end.
      lidos.then((m) => linha.responde(ex, m.get(arquivoEntrada) || new Uint8Array(0)));
    }
    atualizaBotoes();
    foca();
  }

  // The last line a failed run wrote to its standard error: its message.
  function mensagemDeErro() {
    const texto = new TextDecoder().decode(concatena(erros));
    const linhas = texto.split(/\r?\n/).map((l) => l.trim()).filter((l) => l !== '');
    const ultima = linhas.length > 0 ? Array.from(linhas[linhas.length - 1]) : [];
    return ultima.length > 200 ? `${ultima.slice(0, 200).join('')}…` : ultima.join('');
  }


  function terminou(nome, res, dados, arquivoEntrada, quem) {
    rodando = null;
    // A student who looked at the terminal sees its last rows and the status.
    const olhando = terminal.olhando();
    linha.acaba();
    // The status changes once the terminal shows all the program wrote:
    // written, then drawn (xterm.js draws at the next frame).
    const vez = ++execucoes;
    // Settles once the status is on the screen (or, in a tab not drawn,
    // soon after).
    const diz = (texto) => new Promise((mostrado) => {
      setTimeout(mostrado, 250);
      terminal.escreve('', () => {
        requestAnimationFrame(() => {
          if (vez === execucoes) {
            estado(texto);
            if (olhando) {
              terminal.mostraFim($('estado'));
            }
          }
          setTimeout(mostrado, 0); // once this frame is drawn
        });
      });
    });
    if (res.parado) {
      terminal.escreve('\r\n[parado]\r\n');
      diz(`${quem} parado`);
    } else if (res.erro) {
      diz(`${quem} falhou: ${res.erro}`);
    } else {
      const erro = res.status === 0 ? '' : mensagemDeErro();
      let texto = quem + (res.status === 0 ? ' terminou' : ' terminou com erro') + (erro ? `: ${erro}` : '');
      if (arquivoEntrada) {
        texto += ` (respostas de ${arquivoEntrada})`;
      }
      // The run's end is said at once, and what it wrote is stored after
      // (storing a large file holds the page); then said, once the folder
      // holds it (a file the browser had no room for was not written).
      let dito;
      const guarda = guardaResultado(dados, res.arquivos, new Promise((r) => { dito = r; }));
      if (guarda.guardando.length > 0) {
        diz(`${texto}; guardando ${guarda.guardando.join(', ')}…`).then(dito);
      } else {
        dito();
      }
      guarda.feito.then((mudou) => {
        if (mudou.gravados.length > 0) {
          texto += `; gravou ${mudou.gravados.join(', ')}`;
        }
        if (mudou.semEspaco.length > 0) {
          texto += `; Sem espaço para gravar ${mudou.semEspaco.join(', ')}`;
        }
        if (mudou.falhos.length > 0) {
          texto += `; não guardou ${mudou.falhos.join(', ')}`;
        }
        if (mudou.apagados.length > 0) {
          texto += `; apagou ${mudou.apagados.join(', ')}`;
        }
        diz(texto);
        if (vez === execucoes) {
          mostraGravados(mudou.gravados);
          quaseNomes(descricao(nome).le, dados);
        }
      });
    }
    atualizaBotoes();
  }

  // After a run, the folder holds what the program wrote: the files it left
  // untouched, and those it was not given, are not written back, so no copy
  // taken at the start overwrites what another tab did meanwhile.
  // Gives the names being stored (guardando) and a promise of what became
  // of each (feito); the store begins once depois settles, this tab's copy
  // holds them at once.
  function guardaResultado(dados, arquivos, depois) {
    const r = { gravados: [], semEspaco: [], falhos: [], apagados: [] };
    const feitos = [];
    const guardando = [];
    const deixados = new Set();
    for (const a of arquivos) {
      deixados.add(a.nome);
      if (!a.mesmo && !a.nome.includes('/')) {
        guardando.push(a.nome);
        feitos.push(banco.poe(a.nome, a.dados, depois).then((ok) => {
          r[ok === true ? 'gravados' : ok === 'cheio' ? 'semEspaco' : 'falhos'].push(a.nome);
        }));
      }
    }
    for (const a of dados) {
      if (!deixados.has(a.nome)) {
        banco.remove(a.nome);
        r.apagados.push(a.nome);
      }
    }
    pasta.mostra();
    const feito = Promise.all(feitos).then(() => {
      for (const k of Object.keys(r)) {
        r[k].sort();
      }
      return r;
    });
    return { guardando: guardando.sort(), feito };
  }

  // The files the run wrote, each a Ver beside the status: a result only
  // in a file (vogais, distancia) is one click away. Its name says more
  // than the folder's own Ver of the file.
  function mostraGravados(nomes) {
    const el = $('gravados');
    el.textContent = '';
    for (const n of nomes) {
      el.appendChild(botao(`Ver ${n}`, `Ver ${n}, gravado agora`, () => pasta.ver(n)));
    }
    el.hidden = nomes.length === 0;
  }

  // A file the program reads is missing, and the folder holds one by a name
  // near it (as the console names it): the page names both.
  function quaseNomes(le, dadosRun) {
    const nomes = dadosRun.map((a) => a.nome);
    const partes = [];
    for (const certo of le) {
      if (nomes.includes(certo) || banco.tem(certo)) {
        continue;
      }
      const outro = Nomes.quaseNome(certo, banco.nomes());
      if (outro) {
        partes.push({ certo, outro });
      }
    }
    if (partes.length === 0) {
      return;
    }
    // Beside the status, where the student reads that the file is missing.
    const el = $('oferta');
    el.textContent = '';
    for (const p of partes) {
      const t = document.createElement('p');
      t.textContent = `O programa procura ${p.certo}, que não está na pasta; a pasta tem ${p.outro}. `;
      t.appendChild(botao(`Renomear ${p.outro}`, `Renomear ${p.outro} para ${p.certo}`, () => {
        pasta.renomeia(p.outro, p.certo);
        el.textContent = '';
        pasta.aviso(`${p.outro} agora se chama ${p.certo}.`);
      }));
      el.appendChild(t);
    }
  }

  function para() {
    if (rodando) {
      rodando.para();
    }
  }

  function atualizaBotoes() {
    const emCurso = !!rodando;
    const aberta = linha.aberta();
    // Executar stays focusable while a program runs: a second click or
    // Enter takes the focus back to where the student types.
    $('executar').setAttribute('aria-disabled', emCurso ? 'true' : 'false');
    $('programa').disabled = emCurso;
    $('entrada').disabled = emCurso || !descricao($('programa').value).dialogo;
    // A list disabled says why, beside it.
    const semEntrada = !emCurso && !descricao($('programa').value).dialogo;
    $('troca').hidden = !emCurso;
    $('sem-entrada').hidden = !semEntrada;
    for (const id of ['programa', 'entrada']) {
      if (emCurso) {
        $(id).setAttribute('aria-describedby', 'troca');
      } else if (id === 'entrada' && semEntrada) {
        $(id).setAttribute('aria-describedby', 'sem-entrada');
      } else {
        $(id).removeAttribute('aria-describedby');
      }
    }
    $('parar').disabled = !emCurso;
    $('fim-entrada').disabled = !aberta;
    $('linha').disabled = !aberta;
    $('enviar-linha').disabled = !aberta;
    $('baixar-saida').disabled = emCurso || !saida.some((b) => b.length > 0);
  }

  // What the chosen program does, asks, reads and writes, outside the
  // terminal; its sample input chosen as Entrada when the folder has it.
  function mostraSobre() {
    const nome = $('programa').value;
    const d = descricao(nome);
    const el = $('sobre');
    el.textContent = '';
    const titulo = document.createElement('p');
    titulo.className = 'resumo';
    titulo.textContent = nome + (d.resumo ? `: ${d.resumo}` : '');
    el.appendChild(titulo);
    for (const l of d.explicacao) {
      const p = document.createElement('p');
      p.textContent = l;
      el.appendChild(p);
    }
    const arquivos = [];
    if (d.le.length > 0) {
      arquivos.push(`lê ${d.le.join(', ')}`);
    }
    if (d.grava.length > 0) {
      arquivos.push(`grava ${d.grava.join(', ')}`);
    }
    if (arquivos.length > 0) {
      const a = document.createElement('p');
      a.textContent = `Arquivos da pasta: ${arquivos.join('; ')}.`;
      el.appendChild(a);
    }
  }

  function mostraEntradas() {
    const sel = $('entrada');
    let escolhida = sel.value;
    const d = descricao($('programa').value);
    while (sel.options.length > 1) {
      sel.remove(1);
    }
    for (const n of banco.nomes().sort()) {
      sel.add(new Option(n, n));
    }
    if (!entradaEscolhida) {
      escolhida = d.dialogo && banco.tem(d.entrada) ? d.entrada : '';
    }
    sel.value = banco.tem(escolhida) ? escolhida : '';
    atualizaBotoes();
  }

  // The chosen program's code is loaded, and its worker made, ahead of its
  // run; another, when it is chosen (the service worker keeps them all
  // once the page is ready: web/offline.js).
  Executor.prepara($('programa').value);
  $('programa').addEventListener('change', () => {
    entradaEscolhida = false;
    Executor.prepara($('programa').value);
    mostraSobre();
    mostraEntradas();
  });
  $('entrada').addEventListener('change', () => { entradaEscolhida = true; });

  terminal.ouve({ interrompe: para });
  pasta.aoMostrar(mostraEntradas);

  // A touch seen: the help names the touch controls.
  window.addEventListener('pointerdown', (ev) => {
    if (ev.pointerType === 'touch' || ev.pointerType === 'pen') {
      document.body.classList.add('toque');
    }
  }, true);

  $('executar').addEventListener('click', executa);
  $('parar').addEventListener('click', para);
  $('fim-entrada').addEventListener('click', () => {
    linha.terminaEntrada();
    foca();
  });
  $('baixar-saida').addEventListener('click', () => baixa('saida.txt', new Blob(saida)));

  return { mostraSobre };
})();
