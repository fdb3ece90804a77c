// Headless Chromium for the page's tests, driven by playwright-core, which
// downloads no browser: the one on PATH (Debian's chromium), or $CHROMIUM.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import path from 'node:path';
import url from 'node:url';

// playwright-core lies in the build folder's npm/, beside pagina/.
export function carregaPlaywright(build) {
  const exige = createRequire(path.join(build, 'npm', 'package.json'));
  return exige('playwright-core');
}

export function achaChromium() {
  if (process.env.CHROMIUM) {
    return process.env.CHROMIUM;
  }
  for (const nome of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${nome}`], { encoding: 'utf8' }).trim();
    } catch (e) {
      // not this one
    }
  }
  throw new Error('nenhum chromium no PATH; diga qual em CHROMIUM');
}

// No network beyond the machine, so Chromium's own connections stay off.
export const argumentosChromium = ['--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

export function opcoesNavegador() {
  return { executablePath: achaChromium(), headless: true, args: argumentosChromium };
}

// Where the run's one browser (servidor.mjs) writes its address.
export function pastaServidor(build) {
  return path.join(build, 'navegador');
}

// The run's browser when ctest started one (its fixture), else one of this
// test's own, as when a test is run by hand. Each test works in contexts of
// its own, which share nothing: a fresh profile each.
export async function abreNavegador(build) {
  const { chromium } = carregaPlaywright(build);
  let endereco;
  try {
    endereco = fs.readFileSync(path.join(pastaServidor(build), 'endereco'), 'utf8');
  } catch (e) {
    return chromium.launch(opcoesNavegador());
  }
  return chromium.connect(endereco, { timeout: 60000 });
}

export function enderecoArquivo(build) {
  return url.pathToFileURL(path.join(build, 'pagina', 'index.html')).href;
}

// The page's folder served over http://127.0.0.1, as a static web space
// serves it (a folder's address is its index.html); fechar also ends the
// connections a browser keeps open, so that the page is offline at once.
export async function servePasta(pasta) {
  const tipos = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
    '.txt': 'text/plain', '.svg': 'image/svg+xml', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm' };
  const pedidos = [];
  const s = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const arquivo = path.join(pasta, rel.endsWith('/') ? `${rel}index.html` : rel);
    pedidos.push(rel);
    if (!arquivo.startsWith(pasta) || !fs.existsSync(arquivo) || !fs.statSync(arquivo).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': tipos[path.extname(arquivo)] || 'application/octet-stream' });
    fs.createReadStream(arquivo).pipe(res);
  });
  await new Promise((resolve) => s.listen(0, '127.0.0.1', resolve));
  return {
    endereco: `http://127.0.0.1:${s.address().port}/`,
    pedidos,
    fechar: () => new Promise((resolve) => {
      s.close(resolve);
      s.closeAllConnections();
    }),
  };
}
