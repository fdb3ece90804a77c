// The working folder as the page shows it: its list of files, each with
// Baixar, Ver, Renomear and Apagar; files sent, dropped anywhere on the page
// or loaded from the samples; Limpar pasta; and the folder's messages
// (#aviso, and #sem-guarda when the browser keeps no folder). The files
// themselves are kept by Pagina.banco.
Pagina.pasta = (() => {
  'use strict';
  const { $, botao, baixa, banco } = Pagina;

  // A file larger than this would leave too little memory for the page
  // and its program (a run holds a copy of the files it may open).
  // Sizes are decimal, as a phone's or Windows' file list gives them in
  // words: 1 MB is 1,000,000 bytes.
  const LIMITE_ARQUIVO = 128 * 1000 * 1000;
  // Ver shows no more than this at once: a whole survey would freeze the tab.
  const LIMITE_VISOR = 64 * 1000;
  const { confereNome, mostraNome, antesEmBytes, utf16, corte } = Nomes;

  // Uploads being read: a run waits for them, a closing tab asks first.
  let lendo = 0;
  let chegada = Promise.resolve();
  let gravando = false;
  function mostraGuardando() {
    $('guardando').hidden = !(gravando || lendo > 0);
  }
  // Closing the page loses what is not stored: files on their way to the
  // store, the whole folder where the browser keeps none, a file the store
  // did not take (offered for download).
  let semGuarda = false;
  const perde = () => gravando || lendo > 0 || (semGuarda && banco.quantos() > 0)
    || naoGuardados.some((x) => x.dados);
  window.addEventListener('beforeunload', (ev) => {
    if (perde()) {
      ev.preventDefault();
      ev.returnValue = '';
    }
  });

  // Who shows what the folder holds elsewhere (the Entrada list of
  // execucao.js, loaded later): told each time the list is drawn.
  let aoMostrarPasta = () => {};

  // Files the store did not take, named together until the next message.
  let naoGuardados = [];
  banco.ouve({
    mudou: mostra,
    guardando: (sim) => { gravando = sim; mostraGuardando(); },
    falhou: (f) => {
      naoGuardados = naoGuardados.filter((x) => x.nome !== f.nome).concat([f]);
      const nomes = naoGuardados.map((x) => x.nome).join(', ');
      const varios = naoGuardados.length > 1;
      const cheio = naoGuardados.some((x) => x.cheio);
      escreveAviso((cheio ? `Sem espaço neste navegador para ${nomes}: não ${varios ? 'ficaram' : 'ficou'} na pasta.`
        : `O navegador não guardou ${nomes}: a pasta ficou como estava.`)
        + (naoGuardados.some((x) => x.dados) ? ` Baixe ${varios ? 'os arquivos' : 'o arquivo'} agora se precisar.` : '')
        + (cheio ? ' Para abrir espaço, apague da pasta o que não usa mais (baixe antes o que quiser manter)'
          + ' ou use os programas no computador.' : ''),
      naoGuardados.filter((x) => x.dados).map((x) => botao('Baixar', `Baixar o que não ficou: ${x.nome}`,
        () => baixa(x.nome, new Blob([x.dados])))));
    },
    recusado: () => {
      semGuarda = true;
      $('sem-guarda').textContent = 'Este navegador não guarda a pasta: baixe os arquivos que quiser'
        + ' manter antes de fechar a página.';
    },
  });

  function tamanho(n) {
    if (n < 1000) {
      return n + (n === 1 ? ' byte' : ' bytes');
    }
    if (n < 999950) {
      return `${(n / 1000).toFixed(1).replace('.', ',')} KB`;
    }
    return `${(n / 1e6).toFixed(1).replace('.', ',')} MB`;
  }

  function mostra() {
    const lista = $('arquivos');
    const ativo = document.activeElement;
    const focado = ativo && lista.contains(ativo) ? ativo.getAttribute('aria-label') : null;
    const linha = focado ? Array.from(lista.children).indexOf(ativo.closest('li')) : -1;
    const coluna = focado ? Array.from(ativo.closest('li').querySelectorAll('button')).indexOf(ativo) : -1;
    lista.textContent = '';
    for (const nome of banco.nomes().sort()) {
      const li = document.createElement('li');
      const n = document.createElement('span');
      n.className = 'nome';
      n.textContent = nome;
      const t = document.createElement('span');
      t.className = 'tamanho';
      t.textContent = tamanho(banco.dados(nome).length);
      li.append(n, t,
        botao('Baixar', `Baixar ${nome}`, () => baixa(nome, new Blob([banco.dados(nome)]))),
        botao('Ver', `Ver ${nome}`, () => mostraArquivo(nome)),
        botao('Renomear', `Renomear ${nome}`, () => pedeNome(nome)),
        botao('Apagar', `Apagar ${nome}`, () => apaga(nome)));
      lista.appendChild(li);
    }
    $('pasta-vazia').hidden = banco.quantos() > 0;
    // A list redrawn under the keyboard's focus keeps it on the same
    // button, or on the same button of the row now in its place.
    if (focado) {
      const b = Array.from(lista.querySelectorAll('button')).find((x) => x.getAttribute('aria-label') === focado);
      const linhas = lista.children;
      const outra = linhas.length > 0 ? linhas[Math.min(linha, linhas.length - 1)].querySelectorAll('button')[coluna] : null;
      (b || outra || $('enviar')).focus();
    }
    aoMostrarPasta();
  }

  function mostraArquivo(nome) {
    const bytes = banco.dados(nome);
    if (!bytes) {
      return;
    }
    const tipo = utf16(bytes);
    const fim = corte(bytes, LIMITE_VISOR, tipo);
    const notas = [];
    let texto;
    try {
      texto = new TextDecoder(tipo || 'utf-8', { fatal: true }).decode(bytes.subarray(0, fim));
    } catch (e) {
      // Not UTF-8: most likely Windows-1252, as Windows' older editors save.
      texto = new TextDecoder(tipo || 'windows-1252').decode(bytes.subarray(0, fim));
      if (!tipo) {
        notas.push('Este arquivo não está em UTF-8 (parece Windows-1252, de um editor antigo): mostrado aqui'
          + ' como Windows-1252, mas os programas leem os acentos trocados. Salve-o como UTF-8.');
      }
    }
    if (tipo) {
      notas.push(`Este arquivo está em ${tipo === 'utf-16le' ? 'UTF-16 LE' : 'UTF-16 BE'}`
        + ', não em UTF-8 nem em ASCII: os programas não o leem como texto. Salve-o como UTF-8.');
    }
    if (fim < bytes.length) {
      notas.push(`Mostrando os primeiros ${tamanho(fim)} de ${tamanho(bytes.length)}`
        + '; baixe o arquivo para ver tudo.');
    }
    $('visor-titulo').textContent = nome;
    $('visor-nota').textContent = notas.join(' ');
    $('visor-texto').textContent = texto === '' ? '(arquivo vazio)' : texto;
    $('visor').showModal();
  }

  // A message of the folder, with buttons when it offers a way back.
  function aviso(texto, botoes) {
    naoGuardados = [];
    escreveAviso(texto, botoes);
  }

  function escreveAviso(texto, botoes) {
    const el = $('aviso');
    el.textContent = '';
    if (!texto) {
      return;
    }
    const p = document.createElement('p');
    p.textContent = `${texto} `;
    for (const b of botoes || []) {
      p.appendChild(b);
    }
    el.appendChild(p);
  }

  function pergunta(texto, sim, acao) {
    $('pergunta-texto').textContent = texto;
    $('pergunta-sim').textContent = sim;
    $('pergunta').returnValue = '';
    $('pergunta').onclose = () => {
      if ($('pergunta').returnValue === 'sim') {
        acao();
      }
    };
    $('pergunta').showModal();
    // What cannot be undone starts on the button that cancels.
    $('pergunta').querySelector('button[value="nao"]').focus();
  }

  // Deleted at once, with a way back; the focus stays in the list.
  function apaga(nome) {
    const dados = banco.dados(nome);
    if (!dados) {
      return;
    }
    banco.remove(nome);
    const desfaz = botao('Desfazer', 'Desfazer', () => {
      banco.poe(nome, dados);
      mostra();
      aviso(`Voltou ${nome}.`);
      const b = $('arquivos').querySelector(`button[aria-label="Apagar ${CSS.escape(nome)}"]`);
      if (b) {
        b.focus();
      }
    });
    aviso(`Apagou ${nome}.`, [desfaz]);
    mostra();
    if (banco.quantos() === 0) {
      desfaz.focus();
    }
  }

  function renomeia(velho, novo) {
    if (!banco.tem(velho) || velho === novo) {
      return;
    }
    banco.renomeia(velho, novo);
    mostra();
  }

  // The file the rename dialogue is for.
  let renomeando = '';

  function pedeNome(nome) {
    const d = $('renomear');
    renomeando = nome;
    $('renomear-titulo').textContent = `Renomear ${nome}`;
    $('novo-nome').value = nome;
    $('renomear-erro').textContent = '';
    d.returnValue = '';
    d.onclose = () => {
      if (d.returnValue === 'sim') {
        renomeia(nome, confereNome($('novo-nome').value).nome);
      }
    };
    d.showModal();
    $('novo-nome').select();
  }

  $('form-renomear').addEventListener('submit', (ev) => {
    const velho = renomeando;
    if (ev.submitter && ev.submitter.value !== 'sim') {
      return;
    }
    const { nome: novo, erro: invalido } = confereNome($('novo-nome').value);
    let erro = invalido || '';
    if (!erro && novo !== velho && banco.tem(novo)) {
      erro = `A pasta já tem um arquivo ${novo}.`;
    }
    if (erro) {
      ev.preventDefault();
      $('renomear-erro').textContent = erro;
    }
  });

  // Files put in the folder; those that replace one of the same name are
  // named, with a way back.
  function guarda(novos, extra) {
    const antigos = [];
    for (const a of novos) {
      if (banco.tem(a.nome)) {
        antigos.push({ nome: a.nome, dados: banco.dados(a.nome) });
      }
      banco.poe(a.nome, a.dados);
    }
    mostra();
    const textos = extra ? [extra] : [];
    if (antigos.length === 0) {
      aviso(textos.join(' '));
      return;
    }
    const nomes = antigos.map((a) => a.nome).join(', ');
    textos.push(`Substituiu ${nomes}, que já estava${antigos.length > 1 ? 'm' : ''} na pasta.`);
    aviso(textos.join(' '), [botao('Desfazer', 'Desfazer', () => {
      for (const a of antigos) {
        banco.poe(a.nome, a.dados);
      }
      mostra();
      aviso(`Voltou ${nomes} como era.`);
    })]);
  }

  // The folder may change while a program runs (as another tab may change
  // it): the run has its own copy of what it may open, and writes back only
  // what it wrote.
  function recebe(arquivos) {
    const grandes = [];
    const nomesRuins = [];
    const novos = [];
    const lidos = Array.from(arquivos).map((f) => {
      const n = confereNome(f.name);
      if (n.erro) {
        nomesRuins.push(`${mostraNome(f.name)}: ${n.erro}`);
        return Promise.resolve();
      }
      if (f.size > LIMITE_ARQUIVO) {
        grandes.push(n.nome);
        return Promise.resolve();
      }
      return f.arrayBuffer().then((b) => { novos.push({ nome: n.nome, dados: new Uint8Array(b) }); },
        () => { grandes.push(n.nome); });
    });
    ++lendo;
    mostraGuardando();
    const feito = Promise.all(lidos).then(() => {
      const textos = [];
      if (grandes.length > 0) {
        textos.push(`${grandes.join(', ')}: grande demais para a página (o limite é de 128 MB por arquivo)`
          + ' ou ilegível; não foi enviado. Use os programas no computador para arquivos assim.');
      }
      if (nomesRuins.length > 0) {
        textos.push(`Não ${nomesRuins.length > 1 ? 'foram enviados' : 'foi enviado'}, pelo nome: ${nomesRuins.join(' ')}`
          + ' Renomeie no computador e envie de novo.');
      }
      guarda(novos.sort((a, b) => antesEmBytes(a.nome, b.nome)), textos.join(' '));
    }).finally(() => {
      --lendo;
      mostraGuardando();
    });
    chegada = Promise.all([chegada, feito]);
  }

  $('enviar').addEventListener('change', () => {
    recebe($('enviar').files);
    $('enviar').value = '';
  });

  // Files dropped anywhere on the page join the folder (a browser would
  // otherwise open the file in place of the page); a text dragged is left
  // to the box it is dropped in.
  const zona = $('pasta');
  const soArquivos = (ev) => !!ev.dataTransfer && Array.from(ev.dataTransfer.types || []).includes('Files');
  for (const tipo of ['dragenter', 'dragover']) {
    window.addEventListener(tipo, (ev) => {
      if (soArquivos(ev)) {
        ev.preventDefault();
        ev.dataTransfer.dropEffect = 'copy';
        zona.classList.add('arrastando');
      }
    }, true);
  }
  window.addEventListener('dragleave', (ev) => {
    if (!ev.relatedTarget) {
      zona.classList.remove('arrastando');
    }
  }, true);
  window.addEventListener('drop', (ev) => {
    zona.classList.remove('arrastando');
    if (soArquivos(ev)) {
      ev.preventDefault();
      recebe(ev.dataTransfer.files);
    }
  }, true);

  $('exemplos').addEventListener('click', () => {
    guarda(Object.keys(Programas.exemplos).map((nome) => {
      const bin = atob(Programas.exemplos[nome]);
      const dados = new Uint8Array(bin.length);
      for (let i = 0; i < bin.length; ++i) {
        dados[i] = bin.charCodeAt(i);
      }
      return { nome, dados };
    }), 'Os exemplos estão na pasta. Um programa que pergunta responde com o seu exemplo,'
      + ' escolhido em Entrada; para digitar no terminal, escolha “digitada no terminal”.');
  });

  $('limpar').addEventListener('click', () => {
    const n = banco.quantos();
    if (n === 0) {
      return;
    }
    pergunta(`Apagar ${n === 1 ? 'o arquivo' : `os ${n} arquivos`} da pasta de trabalho, em todas as abas?`
      + ' Isto não se desfaz.', 'Apagar tudo', () => {
      banco.limpa();
      aviso('');
      mostra();
    });
  });

  return {
    mostra,
    aoMostrar(f) {
      aoMostrarPasta = f;
    },
    aviso,
    renomeia,
    ver: mostraArquivo,
    // Resolves once every upload begun is in the folder.
    prontos: () => chegada,
  };
})();
