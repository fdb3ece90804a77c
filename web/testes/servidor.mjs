// One headless Chromium for a whole ctest run: the fixture's setup starts it
// as a browser server, every web case connects to it (navegador.mjs), and
// the fixture's cleanup ends it. Starting a browser costs far more than a
// case, so one a case made the web suite slow.
//
//   node servidor.mjs inicia <build>   start it; returns once it answers
//   node servidor.mjs encerra <build>  end it and its browser
//
// A run that never reaches its cleanup (a failed setup, ctest killed) still
// leaves nothing: the server ends itself once the ctest that started it is
// gone.
import fs from 'node:fs';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { carregaPlaywright, opcoesNavegador, pastaServidor } from './navegador.mjs';

const [modo, buildArg, donoArg] = process.argv.slice(2);
const build = path.resolve(buildArg || 'build-web');
const pasta = pastaServidor(build);
const endereco = path.join(pasta, 'endereco');
const pidArquivo = path.join(pasta, 'pid');

const vivo = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch (e) {
    return e.code === 'EPERM';
  }
};
const espera = (ms) => new Promise((r) => setTimeout(r, ms));
// The pids of this build's server and of its browser, each while it still
// runs: a pid left behind may since be another process's, never to be
// signalled.
const linha = (pid) => {
  try {
    return fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split('\0');
  } catch (e) {
    return [];
  }
};
const lePids = () => {
  let pids = [];
  try {
    pids = fs.readFileSync(pidArquivo, 'utf8').split(' ').map(Number);
  } catch (e) {
    return { servidor: 0, navegador: 0 };
  }
  const s = linha(pids[0]);
  return {
    servidor: s.includes(fileURLToPath(import.meta.url)) && s.includes(build) ? pids[0] : 0,
    navegador: linha(pids[1]).includes('--remote-debugging-pipe') ? pids[1] : 0,
  };
};

// Ends the server of an earlier run, if one is still there, and waits for it.
async function encerra() {
  const { servidor: pid, navegador } = lePids();
  if (pid) {
    process.kill(pid, 'SIGTERM');
    for (let i = 0; i < 300 && vivo(pid); ++i) {
      await espera(100);
    }
    if (vivo(pid)) {
      // The server's group, and the browser's (a group of its own).
      process.kill(-pid, 'SIGKILL');
      if (navegador && vivo(navegador)) {
        process.kill(-navegador, 'SIGKILL');
      }
    }
  }
  fs.rmSync(pasta, { recursive: true, force: true });
}

async function inicia() {
  await encerra();
  fs.mkdirSync(pasta, { recursive: true });
  const log = fs.openSync(path.join(pasta, 'log'), 'w');
  // Its own process group, and no pipe of ctest's held: ctest waits for a
  // test's output to close, and the server outlives the setup.
  const filho = spawn(process.execPath, [fileURLToPath(import.meta.url), 'serve', build, String(process.ppid)], {
    detached: true, stdio: ['ignore', log, log],
  });
  let saiu = false;
  filho.on('exit', () => { saiu = true; });
  for (let i = 0; i < 600 && !saiu && !fs.existsSync(endereco); ++i) {
    await espera(100);
  }
  if (!fs.existsSync(endereco)) {
    if (!saiu) {
      process.kill(-filho.pid, 'SIGKILL');
    }
    process.stderr.write(`o navegador nao abriu:\n${fs.readFileSync(path.join(pasta, 'log'), 'utf8')}`);
    process.exit(1);
  }
  filho.unref();
  console.log(`navegador aberto: ${fs.readFileSync(endereco, 'utf8')} (processo ${filho.pid})`);
}

// The server itself: the browser, its address written once it answers.
async function serve(dono) {
  const { chromium } = carregaPlaywright(build);
  const servidor = await chromium.launchServer({ ...opcoesNavegador(), handleSIGINT: false, handleSIGTERM: false });
  let fim = false;
  const fecha = async () => {
    if (fim) {
      return;
    }
    fim = true;
    fs.rmSync(endereco, { force: true });
    fs.rmSync(pidArquivo, { force: true });
    await servidor.close().catch(() => servidor.kill());
    process.exit(0);
  };
  process.on('SIGTERM', fecha);
  process.on('SIGINT', fecha);
  fs.writeFileSync(pidArquivo, `${process.pid} ${servidor.process().pid}`);
  fs.writeFileSync(`${endereco}.novo`, servidor.wsEndpoint());
  fs.renameSync(`${endereco}.novo`, endereco);
  setInterval(() => {
    if (!vivo(dono)) {
      fecha();
    }
  }, 1000);
}

if (modo === 'inicia') {
  await inicia();
} else if (modo === 'encerra') {
  await encerra();
} else if (modo === 'serve') {
  await serve(Number(donoArg));
} else {
  process.stderr.write('uso: node servidor.mjs inicia|encerra <build>\n');
  process.exit(2);
}
