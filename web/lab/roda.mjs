// Runs the student's version of a program (wasm32-wasi, as the page's
// compiler made it) in a worker of its own, bundled with its WASI (the
// package @bjorn3/browser_wasi_shim) at build time: the folder's files in
// memory, the console's bytes to the page. Standard input waits for the
// page through JSPI (WebAssembly.Suspending): the module, built without
// Asyncify, is suspended in its read. One message starts it:
//   { tipo: 'executa', nome, wasm, arquivos: [{ nome, dados }] }
// then { tipo: 'entrada', bytes } and { tipo: 'fim' } as the page sends them;
// it answers { tipo: 'escreve', fluxo, bytes }, { tipo: 'espera' } (a read
// finds nothing sent) and, last, { tipo: 'terminou', status, arquivos } or
// { tipo: 'falhou', erro }.
import {
  WASI, WASIProcExit, File, OpenFile, PreopenDirectory, ConsoleStdout,
} from '@bjorn3/browser_wasi_shim';

const entrada = [];   // chunks sent, not yet read
let acabou = false;   // the page ended the input
let acorda = null;    // the read waiting for input

function chega() {
  if (acorda) {
    const a = acorda;
    acorda = null;
    a();
  }
}

// What the read takes: up to n bytes of what was sent, after waiting for
// some (an empty answer is the input's end).
async function le(n) {
  while (entrada.length === 0 && !acabou) {
    self.postMessage({ tipo: 'espera' });
    await new Promise((r) => { acorda = r; });
  }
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

function escreve(fluxo) {
  return new ConsoleStdout((b) => {
    const bytes = new Uint8Array(b);
    self.postMessage({ tipo: 'escreve', fluxo, bytes }, [bytes.buffer]);
  });
}

async function executa(m) {
  if (typeof WebAssembly.Suspending !== 'function') {
    self.postMessage({ tipo: 'falhou', erro: 'este navegador não suspende a leitura de um programa WebAssembly (JSPI)' });
    return;
  }
  const dados = new Map(m.arquivos.map((a) => [a.nome, a.dados]));
  const conteudo = new Map(m.arquivos.map((a) => [a.nome, new File(a.dados)]));
  const pasta = new PreopenDirectory('.', conteudo);
  const wasi = new WASI([m.nome], [], [new OpenFile(new File([])), escreve(1), escreve(2), pasta]);
  let memoria = null;
  const importa = { ...wasi.wasiImport };
  const leSincrono = wasi.wasiImport.fd_read;
  // Standard input from the page; every other read as the WASI has it.
  importa.fd_read = new WebAssembly.Suspending(async (fd, iovs, quantos, lidos) => {
    if (fd !== 0) {
      return leSincrono(fd, iovs, quantos, lidos);
    }
    const v = new DataView(memoria.buffer);
    let total = 0;
    for (let i = 0; i < quantos; ++i) {
      const pos = v.getUint32(iovs + 8 * i, true);
      const tam = v.getUint32(iovs + 8 * i + 4, true);
      if (tam === 0) {
        continue;
      }
      const b = await le(tam);
      new Uint8Array(memoria.buffer, pos, b.length).set(b);
      total += b.length;
      break; // one chunk a read, as a console gives a line
    }
    new DataView(memoria.buffer).setUint32(lidos, total, true);
    return 0;
  });
  let status;
  try {
    const { instance } = await WebAssembly.instantiate(m.wasm, { wasi_snapshot_preview1: importa });
    memoria = instance.exports.memory;
    wasi.inst = instance;
    try {
      await WebAssembly.promising(instance.exports._start)();
      status = 0;
    } catch (e) {
      if (!(e instanceof WASIProcExit)) {
        throw e;
      }
      status = e.code;
    }
  } catch (e) {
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
