// The working folder kept in the browser (IndexedDB), one for every tab: this
// tab's copy of it, each change stored in order and told to the other tabs
// (BroadcastChannel), and their changes read back into the copy. It shows
// nothing itself: the page hears of it through ouve().
Pagina.banco = (() => {
  'use strict';

  let pasta = new Map(); // file name -> Uint8Array, as the shared folder holds it
  const ouvintes = {
    mudou: () => {},     // another tab changed the folder: this tab's copy too
    guardando: () => {}, // (sim) writes are pending, or all done
    falhou: () => {},    // the browser did not store a change
  };

  const canal = typeof BroadcastChannel === 'function' ? new BroadcastChannel('programas-pasta') : null;
  const aberto = new Promise((resolve) => {
    let pedido;
    try {
      pedido = indexedDB.open('programas', 1);
    } catch (e) {
      resolve(null);
      return;
    }
    pedido.onupgradeneeded = () => { pedido.result.createObjectStore('pasta'); };
    pedido.onsuccess = () => resolve(pedido.result);
    pedido.onerror = () => resolve(null);
  });

  // What IndexedDB gives back is already a copy of its own.
  const bytes = (v) => (v instanceof Uint8Array ? v : new Uint8Array(v));

  // The named files as this tab's copy holds them.
  function daCopia(nomes) {
    const meus = new Map();
    for (const n of nomes) {
      if (pasta.has(n)) {
        meus.set(n, pasta.get(n));
      }
    }
    return meus;
  }

  // Writes are made in order, each telling the other tabs once done.
  // A write not yet done is lost if the tab is closed: the page says so
  // while any is pending.
  let pendentes = 0;
  // The count of the folder's changes, kept beside the files under a key
  // no file name is, and the count this tab's copy holds all of (-1:
  // unknown): a run started with the two equal may take this tab's copy
  // as the folder, without reading it again.
  const CONTA = 0;
  let visto = -1;
  const aplicados = new Set();
  function aplicado(c) {
    aplicados.add(c);
    while (visto >= 0 && aplicados.has(visto + 1)) {
      aplicados.delete(++visto);
    }
  }
  // Files the browser would not store (full, say): this tab holds them alone.
  const soAqui = new Set();
  function pendente(n) {
    pendentes += n;
    ouvintes.guardando(pendentes > 0);
  }

  function faz(modo, acao, mudou) {
    if (mudou) {
      pendente(1);
    }
    return aberto.then((db) => {
      if (!db) {
        return null;
      }
      return new Promise((resolve) => {
        const tr = db.transaction('pasta', modo);
        const loja = tr.objectStore('pasta');
        let res;
        if (mudou) {
          // Each change counts one, in its own transaction (a clear
          // keeps the count).
          loja.get(CONTA).onsuccess = (ev) => {
            mudou.conta = (ev.target.result || 0) + 1;
            res = acao(loja);
            loja.put(mudou.conta, CONTA);
          };
        } else {
          res = acao(loja);
        }
        tr.oncomplete = () => {
          if (mudou && mudou.limpa) {
            soAqui.clear();
          } else if (mudou) {
            soAqui.delete(mudou.nome);
          }
          if (mudou) {
            aplicado(mudou.conta);
          }
          if (mudou && canal) {
            canal.postMessage(mudou);
          }
          resolve(res && res.result);
        };
        tr.onerror = tr.onabort = () => {
          if (mudou && mudou.nome) {
            soAqui.add(mudou.nome);
          }
          ouvintes.falhou();
          resolve(null);
        };
      });
    }).then((r) => {
      if (mudou) {
        pendente(-1);
      }
      return r;
    });
  }

  function leVarios(nomes) {
    return faz('readonly', (s) => {
      const todos = new Map();
      for (const n of nomes) {
        s.get(n).onsuccess = (ev) => {
          if (ev.target.result !== undefined) {
            todos.set(n, bytes(ev.target.result));
          }
        };
      }
      return { get result() { return todos; } };
    }).then((m) => {
      if (!m) {
        return daCopia(nomes); // no shared folder: this tab's own is the folder
      }
      for (const n of soAqui) {
        if (nomes.includes(n) && pasta.has(n)) {
          m.set(n, pasta.get(n));
        }
      }
      return m;
    });
  }

  if (canal) {
    canal.onmessage = (ev) => {
      const m = ev.data;
      if (m.limpa) {
        pasta = new Map();
        aplicado(m.conta);
        ouvintes.mudou();
        return;
      }
      leVarios([m.nome]).then((lidos) => {
        if (lidos.has(m.nome)) {
          pasta.set(m.nome, lidos.get(m.nome));
        } else {
          pasta.delete(m.nome);
        }
        aplicado(m.conta);
        ouvintes.mudou();
      });
    };
  }

  // The whole folder, and the count of changes it holds.
  function leTudo() {
    return faz('readonly', (s) => {
      const todos = new Map();
      s.openCursor().onsuccess = (ev) => {
        const c = ev.target.result;
        if (c) {
          if (typeof c.key === 'string') {
            todos.set(c.key, bytes(c.value));
          } else if (c.key === CONTA) {
            todos.conta = c.value;
          }
          c.continue();
        }
      };
      return { get result() { return todos; } };
    });
  }

  function conhece(conta) {
    visto = conta || 0;
    for (const c of aplicados) {
      if (c <= visto) {
        aplicados.delete(c);
      }
    }
    while (aplicados.has(visto + 1)) {
      aplicados.delete(++visto);
    }
  }

  return {
    // This tab's copy, as it stands.
    tem: (nome) => pasta.has(nome),
    dados: (nome) => pasta.get(nome),
    nomes: () => Array.from(pasta.keys()),
    quantos: () => pasta.size,
    // Changes, to this tab's copy at once and to the shared folder in order.
    poe(nome, dados) {
      pasta.set(nome, dados);
      return faz('readwrite', (s) => { s.put(dados, nome); }, { nome });
    },
    remove(nome) {
      pasta.delete(nome);
      return faz('readwrite', (s) => { s.delete(nome); }, { nome });
    },
    limpa() {
      pasta = new Map();
      return faz('readwrite', (s) => { s.clear(); }, { limpa: true });
    },
    // The files a run may open, as the folder holds them now: this tab's
    // copy when it holds every change made, else read again.
    atuais(nomes) {
      return faz('readonly', (s) => {
        const r = { result: -2 };
        s.get(CONTA).onsuccess = (ev) => { r.result = ev.target.result || 0; };
        return r;
      }).then((conta) => (conta === null || (conta === visto && visto >= 0) ? daCopia(nomes) : leVarios(nomes)));
    },
    // At the page's start: the folder this browser keeps becomes this tab's
    // copy, unless files were put in it meanwhile; true when it did.
    carrega() {
      return leTudo().then((guardados) => {
        if (!guardados || pasta.size > 0) {
          return false;
        }
        conhece(guardados.conta);
        pasta = guardados;
        return true;
      });
    },
    ouve(o) {
      Object.assign(ouvintes, o);
    },
  };
})();
