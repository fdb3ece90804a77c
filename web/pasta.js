// The working folder as the page shows it: its list of files, each with
// Baixar, Ver, Renomear and Apagar; files sent, dropped or loaded from the
// samples; Limpar pasta; and the folder's messages (#aviso). The files
// themselves are kept by Pagina.banco.
Pagina.pasta = (() => {
  'use strict';
  const { $, botao, baixa, banco } = Pagina;

  // A file larger than this would leave too little memory for the page
  // and its program (a run holds a copy of the files it may open).
  const LIMITE_ARQUIVO = 128 * 1024 * 1024;
  // Ver shows no more than this at once: a whole survey would freeze the tab.
  const LIMITE_VISOR = 64 * 1024;

  banco.ouve({
    mudou: mostra,
    guardando: (sim) => { $('guardando').hidden = !sim; },
    falhou: () => aviso('O navegador não guardou a pasta; ela se perde ao recarregar a página.'),
  });

  function tamanho(n) {
    if (n < 1024) {
      return n + (n === 1 ? ' byte' : ' bytes');
    }
    if (n < 1024 * 1024) {
      return `${(n / 1024).toFixed(1).replace('.', ',')} KB`;
    }
    return `${(n / (1024 * 1024)).toFixed(1).replace('.', ',')} MB`;
  }

  function mostra() {
    const lista = $('arquivos');
    const focado = document.activeElement && lista.contains(document.activeElement)
      ? document.activeElement.getAttribute('aria-label') : null;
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
    // A list redrawn under the keyboard's focus keeps it on the same button.
    if (focado) {
      const b = Array.from(lista.querySelectorAll('button')).find((x) => x.getAttribute('aria-label') === focado);
      (b || $('titulo-pasta')).focus();
    }
    Pagina.execucao.mostraEntradas();
  }

  // Where to cut a file's first bytes without halving a character.
  function corte(bytes, max, tipo) {
    if (bytes.length <= max) {
      return bytes.length;
    }
    if (tipo) {
      const c = max - (max % 2);
      const u = tipo === 'utf-16be' ? (bytes[c - 2] << 8) | bytes[c - 1] : (bytes[c - 1] << 8) | bytes[c - 2];
      return u >= 0xd800 && u < 0xdc00 ? c - 2 : c; // not half a surrogate pair
    }
    let i = max;
    while (i > max - 4 && i > 0 && (bytes[i] & 0xc0) === 0x80) {
      --i;
    }
    return i;
  }

  // UTF-16 by its byte order mark, or by the zero bytes of mostly ASCII text.
  function utf16(bytes) {
    if (bytes.length >= 2 && bytes[0] === 0xff && bytes[1] === 0xfe) {
      return 'utf-16le';
    }
    if (bytes.length >= 2 && bytes[0] === 0xfe && bytes[1] === 0xff) {
      return 'utf-16be';
    }
    const n = Math.min(bytes.length, 4096) & ~1;
    let zerosPares = 0;
    let zerosImpares = 0;
    for (let i = 0; i < n; i += 2) {
      zerosPares += bytes[i] === 0 ? 1 : 0;
      zerosImpares += bytes[i + 1] === 0 ? 1 : 0;
    }
    if (n >= 4 && zerosImpares > n / 4 && zerosPares === 0) {
      return 'utf-16le';
    }
    if (n >= 4 && zerosPares > n / 4 && zerosImpares === 0) {
      return 'utf-16be';
    }
    return '';
  }

  function mostraArquivo(nome) {
    const bytes = banco.dados(nome);
    if (!bytes) {
      return;
    }
    const tipo = utf16(bytes);
    const fim = corte(bytes, LIMITE_VISOR, tipo);
    const texto = new TextDecoder(tipo || 'utf-8').decode(bytes.subarray(0, fim));
    const notas = [];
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
  }

  function apaga(nome) {
    banco.remove(nome);
    mostra();
  }

  function renomeia(velho, novo) {
    const dados = banco.dados(velho);
    if (!dados || velho === novo) {
      return;
    }
    banco.poe(novo, dados);
    banco.remove(velho);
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
        renomeia(nome, $('novo-nome').value);
      }
    };
    d.showModal();
    $('novo-nome').select();
  }

  $('form-renomear').addEventListener('submit', (ev) => {
    const novo = $('novo-nome').value;
    const velho = renomeando;
    if (ev.submitter && ev.submitter.value !== 'sim') {
      return;
    }
    let erro = '';
    if (novo === '' || novo === '.' || novo === '..' || /[\/\\\x00-\x1f]/.test(novo)) {
      erro = 'Um nome de arquivo, sem / nem \\.';
    } else if (novo !== velho && banco.tem(novo)) {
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
    const recusados = [];
    const novos = [];
    const lidos = Array.from(arquivos).map((f) => {
      if (f.size > LIMITE_ARQUIVO) {
        recusados.push(f.name);
        return Promise.resolve();
      }
      return f.arrayBuffer().then((b) => { novos.push({ nome: f.name, dados: new Uint8Array(b) }); },
        () => { recusados.push(f.name); });
    });
    Promise.all(lidos).then(() => {
      guarda(novos, recusados.length === 0 ? '' : recusados.join(', ')
        + ': grande demais para a página (o limite é de 128 MB por arquivo) ou ilegível;'
        + ' não foi enviado. Use os programas no computador para arquivos assim.');
    });
  }

  $('enviar').addEventListener('change', () => {
    recebe($('enviar').files);
    $('enviar').value = '';
  });

  const zona = $('pasta');
  zona.addEventListener('dragover', (ev) => {
    ev.preventDefault();
    zona.classList.add('arrastando');
  });
  zona.addEventListener('dragleave', () => zona.classList.remove('arrastando'));
  zona.addEventListener('drop', (ev) => {
    ev.preventDefault();
    zona.classList.remove('arrastando');
    recebe(ev.dataTransfer.files);
  });

  $('exemplos').addEventListener('click', () => {
    guarda(Object.keys(Programas.exemplos).map((nome) => {
      const bin = atob(Programas.exemplos[nome]);
      const dados = new Uint8Array(bin.length);
      for (let i = 0; i < bin.length; ++i) {
        dados[i] = bin.charCodeAt(i);
      }
      return { nome, dados };
    }));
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

  return { mostra, aviso, renomeia };
})();
