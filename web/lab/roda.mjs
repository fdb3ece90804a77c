// Runs the student's version of a program (wasm32-wasi, as the page's
// compiler made it) in a worker of its own, bundled with its WASI (the
// package @bjorn3/browser_wasi_shim) at build time: the folder's files in
// memory, the console's bytes to the page. A read of standard input that
// finds nothing sent waits for the page in one of two ways, as the page
// chose (modo):
//   'jspi'    the module, built without Asyncify, is suspended in its read
//             (WebAssembly.Suspending); the input comes as messages;
//   'sab'     the read blocks in Atomics.wait on a SharedArrayBuffer the
//             page fills (a cross-origin isolated page, where there is no
//             JSPI): a state word, a length, then the bytes of one chunk;
//   'nenhum'  it cannot wait: what was sent before it reads is its input,
//             and a read that would wait ends the run ({ tipo: 'semEspera' }).
// One message starts it:
//   { tipo: 'executa', nome, wasm, arquivos: [{ nome, dados }], modo, canal,
//     entrada: [bytes], acabou }
// with the input sent so far; then, but for 'sab', { tipo: 'entrada', bytes }
// and { tipo: 'fim' } as the page sends them. It answers
// { tipo: 'escreve', fluxo, bytes }, { tipo: 'espera' } (a read finds
// nothing sent), { tipo: 'leu' } ('sab': the buffer is free again) and, last,
// { tipo: 'terminou', status, arquivos }, { tipo: 'semEspera' } or
// { tipo: 'falhou', erro }.
import {
  WASI, WASIProcExit, File, OpenFile, PreopenDirectory, ConsoleStdout,
} from '@bjorn3/browser_wasi_shim';

// The shared buffer's state word, as the page's side (compilador.js) has it.
const VAZIO = 0;
const CHEIO = 1;
const FIM = 2;

const entrada = [];   // chunks sent, not yet read
let acabou = false;   // the page ended the input
let acorda = null;    // the read waiting for input ('jspi')
let canal = null;     // 'sab': { estado: Int32Array, bytes: Uint8Array }

// A read that could not wait: thrown through the module to _start's caller.
class SemEspera extends Error {}

function chega() {
  if (acorda) {
    const a = acorda;
    acorda = null;
    a();
  }
}

// Up to n bytes of the first chunk at hand (an empty answer is the end).
function tira(n) {
  if (entrada.length === 0) {
    return new Uint8Array(0);
  }
  const primeiro = entrada[0];
  if (primeiro.length <= n) {
    entrada.shift();
    return primeiro;
  }
  entrada[0] = primeiro.subarray(n);
  return primeiro.subarray(0, n);
}

// 'jspi': what the read takes, after waiting for some input.
async function leSuspenso(n) {
  while (entrada.length === 0 && !acabou) {
    self.postMessage({ tipo: 'espera' });
    await new Promise((r) => { acorda = r; });
  }
  return tira(n);
}

// 'sab' and 'nenhum': the same, the worker blocked while it waits.
function leBloqueado(n) {
  while (entrada.length === 0 && !acabou) {
    if (!canal) {
      throw new SemEspera();
    }
    const { estado, bytes } = canal;
    const agora = Atomics.load(estado, 0);
    if (agora === CHEIO) {
      entrada.push(bytes.slice(0, estado[1]));
      Atomics.store(estado, 0, VAZIO);
      self.postMessage({ tipo: 'leu' });
    } else if (agora === FIM) {
      acabou = true;
    } else {
      self.postMessage({ tipo: 'espera' });
      Atomics.wait(estado, 0, VAZIO);
    }
  }
  return tira(n);
}

function escreve(fluxo) {
  return new ConsoleStdout((b) => {
    const bytes = new Uint8Array(b);
    self.postMessage({ tipo: 'escreve', fluxo, bytes }, [bytes.buffer]);
  });
}

// The first buffer of a read's list with room in it, if any.
function primeiro(memoria, iovs, quantos) {
  const v = new DataView(memoria.buffer);
  for (let i = 0; i < quantos; ++i) {
    const tam = v.getUint32(iovs + 8 * i + 4, true);
    if (tam > 0) {
      return { pos: v.getUint32(iovs + 8 * i, true), tam };
    }
  }
  return null;
}

// What a read got, put where it asked: one chunk a read, as a console gives
// a line.
function poe(memoria, onde, lidos, b) {
  if (b.length > 0) {
    new Uint8Array(memoria.buffer, onde.pos, b.length).set(b);
  }
  new DataView(memoria.buffer).setUint32(lidos, b.length, true);
  return 0;
}

// fd_read: standard input as the page sends it (with JSPI, a promise the
// module is suspended on); every other read as the WASI has it.
function leitura(jspi, memoria, outra) {
  const le = (fd, iovs, quantos, lidos) => {
    if (fd !== 0) {
      return outra(fd, iovs, quantos, lidos);
    }
    const onde = primeiro(memoria(), iovs, quantos);
    const poeLido = (b) => poe(memoria(), onde, lidos, b);
    if (!onde) {
      return poeLido(new Uint8Array(0));
    }
    return jspi ? leSuspenso(onde.tam).then(poeLido) : poeLido(leBloqueado(onde.tam));
  };
  return jspi ? new WebAssembly.Suspending(le) : le;
}

async function executa(m) {
  entrada.push(...m.entrada);
  acabou = m.acabou;
  const jspi = m.modo === 'jspi';
  if (m.modo === 'sab') {
    canal = { estado: new Int32Array(m.canal, 0, 2), bytes: new Uint8Array(m.canal, 8) };
  }
  const dados = new Map(m.arquivos.map((a) => [a.nome, a.dados]));
  const conteudo = new Map(m.arquivos.map((a) => [a.nome, new File(a.dados)]));
  const pasta = new PreopenDirectory('.', conteudo);
  const wasi = new WASI([m.nome], [], [new OpenFile(new File([])), escreve(1), escreve(2), pasta]);
  let memoria = null;
  const importa = { ...wasi.wasiImport };
  importa.fd_read = leitura(jspi, () => memoria, wasi.wasiImport.fd_read);
  let status;
  try {
    const { instance } = await WebAssembly.instantiate(m.wasm, { wasi_snapshot_preview1: importa });
    memoria = instance.exports.memory;
    wasi.inst = instance;
    try {
      if (jspi) {
        await WebAssembly.promising(instance.exports._start)();
      } else {
        instance.exports._start();
      }
      status = 0;
    } catch (e) {
      if (!(e instanceof WASIProcExit)) {
        throw e;
      }
      status = e.code;
    }
  } catch (e) {
    if (e instanceof SemEspera) {
      self.postMessage({ tipo: 'semEspera' });
      return;
    }
    // A trap (a throw in the library, compiled without exceptions) is a
    // failed run, as a crash is on a console.
    self.postMessage({ tipo: 'falhou', erro: String(e && e.message ? e.message : e) });
    return;
  }
  const arquivos = [];
  for (const [nome, f] of pasta.dir.contents) {
    if (f instanceof File) {
      const antes = dados.get(nome);
      const mesmo = !!antes && antes.length === f.data.length && antes.every((x, i) => x === f.data[i]);
      arquivos.push(mesmo ? { nome, mesmo: true } : { nome, dados: f.data });
    }
  }
  self.postMessage({ tipo: 'terminou', status, arquivos });
}

self.onmessage = (ev) => {
  const m = ev.data;
  if (m.tipo === 'executa') {
    executa(m);
  } else if (m.tipo === 'entrada') {
    entrada.push(m.bytes);
    chega();
  } else if (m.tipo === 'fim') {
    acabou = true;
    chega();
  }
};
