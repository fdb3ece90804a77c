// The page's compiler, a module worker: clang and lld built to WebAssembly
// (compilador/, the package @yowasp/clang as the build vendored it), loaded
// on the first message. Each message is one of
//   { tipo: 'carrega' }                      the compiler fetched and ready
//   { tipo: 'compila', arvore, argumentos }  one compile of that file tree
// answered by { tipo: 'progresso', feito, total } while the compiler is
// fetched, then { tipo: 'pronto' } or { tipo: 'compilado', ok, wasm, mensagens },
// or { tipo: 'falha', texto } where the compiler could not be loaded.
let clang = null;
let pch = null; // the page's precompiled header of the standard headers

function carrega() {
  if (!clang) {
    clang = import('./compilador/bundle.js');
    pch = fetch('./compilador/padrao.h.pch').then((r) => {
      if (!r.ok) {
        throw new Error(`padrao.h.pch: ${r.status}`);
      }
      return r.arrayBuffer();
    }).then((b) => new Uint8Array(b));
    clang.catch(() => { clang = null; });
  }
  return Promise.all([clang, pch]).then(([c]) => c);
}

const progresso = (ev) => {
  self.postMessage({ tipo: 'progresso', feito: ev.doneLength, total: ev.totalLength });
};

async function compila(arvore, argumentos) {
  const { runClang } = await carrega();
  const tudo = { ...arvore, 'padrao.h.pch': await pch };
  let mensagens = '';
  const texto = new TextDecoder();
  const stderr = (b) => {
    if (b) {
      mensagens += texto.decode(b, { stream: true });
    }
  };
  try {
    const saida = await runClang(['clang++', ...argumentos], tudo, { stdout: stderr, stderr });
    return { ok: true, saida, mensagens };
  } catch (e) {
    // A failed compile is an Exit with the status; anything else is ours.
    if (typeof e.code !== 'number') {
      mensagens += String(e && e.message ? e.message : e);
    }
    return { ok: false, saida: null, mensagens };
  }
}

self.onmessage = async (ev) => {
  const m = ev.data;
  try {
    if (m.tipo === 'carrega') {
      // No arguments: the compiler's parts fetched, nothing run.
      const { runClang } = await carrega();
      await runClang(null, {}, { fetchProgress: progresso });
      self.postMessage({ tipo: 'pronto' });
    } else if (m.tipo === 'compila') {
      const r = await compila(m.arvore, m.argumentos);
      const wasm = r.ok ? r.saida[m.destino] : null;
      self.postMessage({ tipo: 'compilado', ok: r.ok && !!wasm, wasm, mensagens: r.mensagens },
        wasm ? [wasm.buffer] : []);
    }
  } catch (e) {
    self.postMessage({ tipo: 'falha', texto: String(e && e.message ? e.message : e) });
  }
};
