// The working folder kept in the browser (IndexedDB), one for every tab: this
// tab's copy of it, each change stored in order and told to the other tabs
// (BroadcastChannel), and their changes read back into the copy. It shows
// nothing itself: the page hears of it through ouve().
//
// Every change the store takes counts one, under the key CONTA (no file name
// is a number), in the change's own transaction, so the counts order the
// changes of every tab. The copy knows, for each name, the count its file
// reflects; a file read back from the store replaces it only when read at a
// count as new, and never over a change of this tab not yet stored. So
// every tab ends with the store's newest, whatever order the messages and
// reads finish in.
Pagina.banco = (() => {
  'use strict';

  let pasta = new Map(); // file name -> Uint8Array, as the shared folder holds it
  const ouvintes = {
    mudou: () => {},     // the copy changed by what another tab did, or by a read back
    guardando: () => {}, // (sim) writes are pending, or all done
    falhou: () => {},    // ({ nome, dados, cheio }) the store did not take a file
    recusado: () => {},  // the browser keeps no folder (site data blocked)
  };

  let recusou = false; // heard by a part that listens later too
  let canal = null;
  try {
    canal = typeof BroadcastChannel === 'function' ? new BroadcastChannel('programas-pasta') : null;
  } catch (e) {
    canal = null; // an opaque origin (a sandboxed frame) may have none
  }
  const aberto = new Promise((resolve) => {
    let pedido;
    try {
      pedido = indexedDB.open('programas', 1);
    } catch (e) {
      resolve(null); // no IndexedDB here (a sandboxed frame, site data blocked)
      return;
    }
    pedido.onupgradeneeded = () => { pedido.result.createObjectStore('pasta'); };
    pedido.onsuccess = () => resolve(pedido.result);
    pedido.onerror = () => resolve(null);
  }).then((db) => {
    if (!db) {
      recusou = true;
      ouvintes.recusado();
    }
    return db;
  });

  const CONTA = 0;
  const versao = new Map();   // name -> the count its file in the copy reflects
  const locais = new Map();   // name -> this tab's changes to it not yet stored
  let limpando = 0;           // this tab's clears not yet stored
  let pendentes = 0;          // this tab's changes not yet stored
  const relerDepois = new Set(); // names to read back once this tab's changes are stored
  let relerTudo = false;
  // The store's count at which this tab's whole copy is known to be what
  // the store holds (-1: not known): a full read back sets it, and so does
  // this tab's own change when nobody else changed the store between.
  let visto = -1;
  let fila = aberto; // settles once the last change's transaction may begin

  // What IndexedDB gives back is already a copy of its own.
  const bytes = (v) => (v instanceof Uint8Array ? v : new Uint8Array(v));

  function pendente(n) {
    pendentes += n;
    ouvintes.guardando(pendentes > 0);
    if (pendentes === 0 && (relerTudo || relerDepois.size > 0)) {
      const nomes = relerTudo ? null : Array.from(relerDepois);
      relerTudo = false;
      relerDepois.clear();
      rele(nomes);
    }
  }

  // The named files (null: all) as the store holds them, read with the
  // count they are read at, in one transaction: begun after every change
  // this tab made before, so that it reads them.
  function le(nomes) {
    return fila.then((db) => {
      if (!db) {
        return null;
      }
      return new Promise((resolve) => {
        let tr;
        try {
          tr = db.transaction('pasta', 'readonly');
        } catch (e) {
          resolve(null);
          return;
        }
        const s = tr.objectStore('pasta');
        const lidos = new Map();
        lidos.conta = 0;
        s.get(CONTA).onsuccess = (ev) => { lidos.conta = ev.target.result || 0; };
        if (nomes) {
          for (const n of nomes) {
            s.get(n).onsuccess = (ev) => {
              if (ev.target.result !== undefined) {
                lidos.set(n, bytes(ev.target.result));
              }
            };
          }
        } else {
          s.openCursor().onsuccess = (ev) => {
            const c = ev.target.result;
            if (c) {
              if (typeof c.key === 'string') {
                lidos.set(c.key, bytes(c.value));
              }
              c.continue();
            }
          };
        }
        tr.oncomplete = () => resolve(lidos);
        tr.onabort = () => resolve(null);
      });
    });
  }

  function iguais(a, b) {
    if (a === b) {
      return true;
    }
    if (!a || !b || a.length !== b.length) {
      return false;
    }
    for (let i = 0; i < a.length; ++i) {
      if (a[i] !== b[i]) {
        return false;
      }
    }
    return true;
  }

  // The store's count of changes alone, -1 where it cannot be read.
  function conta() {
    return fila.then((db) => new Promise((resolve) => {
      try {
        const g = db.transaction('pasta', 'readonly').objectStore('pasta').get(CONTA);
        g.onsuccess = () => resolve(g.result || 0);
        g.onerror = () => resolve(-1);
      } catch (e) {
        resolve(-1);
      }
    }));
  }

  // The copy takes what was read where it holds nothing newer.
  function rele(nomes) {
    return le(nomes).then((lidos) => {
      if (!lidos) {
        return false;
      }
      const todos = nomes || Array.from(new Set([...pasta.keys(), ...lidos.keys()]));
      let mudou = false;
      let inteira = !nomes;
      for (const n of todos) {
        if (limpando > 0 || locais.has(n)) {
          relerDepois.add(n); // this tab's own change comes after what was read
          inteira = false;
          continue;
        }
        if (versao.has(n) && versao.get(n) > lidos.conta) {
          inteira = false;
          continue;
        }
        versao.set(n, lidos.conta);
        if (lidos.has(n)) {
          if (!iguais(pasta.get(n), lidos.get(n))) {
            pasta.set(n, lidos.get(n));
            mudou = true;
          }
        } else if (pasta.has(n)) {
          pasta.delete(n);
          mudou = true;
        }
      }
      if (inteira) {
        visto = lidos.conta;
      }
      if (mudou) {
        ouvintes.mudou();
      }
      return true;
    });
  }

  // Asked once, at the first change: the browser may then keep the folder
  // when space runs short (some ask the student, most decide alone).
  let pediuPersistencia = false;
  function pedePersistencia() {
    if (pediuPersistencia) {
      return;
    }
    pediuPersistencia = true;
    try {
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persisted().then((sim) => sim || navigator.storage.persist()).catch(() => {});
      }
    } catch (e) {
      // not offered here
    }
  }

  // One change of this tab: files put (poe: [[name, bytes]]), removed
  // (tira: [names]) or all cleared (limpa), made in the copy at once and
  // in the store in one transaction, in order, once the promise depois (if
  // any) is settled: storing a large file holds the page for a moment.
  // Resolves to true once stored (or when there is no store), 'cheio' when
  // the store had no room, false when it refused otherwise; the copy then
  // takes back what the store holds, so every tab lists the same files.
  function muda(m) {
    const nomes = (m.poe || []).map((p) => p[0]).concat(m.tira || []);
    if (m.limpa) {
      ++limpando;
      pasta = new Map();
    }
    for (const [n, d] of m.poe || []) {
      pasta.set(n, d);
    }
    for (const n of m.tira || []) {
      pasta.delete(n);
    }
    for (const n of nomes) {
      locais.set(n, (locais.get(n) || 0) + 1);
    }
    pendente(1);
    // Each change's transaction is begun in the order the changes were
    // made, a change that waits (depois) holding back the ones after it.
    const vez = fila = Promise.all([fila, m.depois]).then((r) => r[0]);
    return vez.then((db) => {
      if (!db) {
        return { ok: true };
      }
      pedePersistencia();
      return new Promise((resolve) => {
        let tr;
        try {
          tr = db.transaction('pasta', 'readwrite');
        } catch (e) {
          resolve({ erro: e });
          return;
        }
        const s = tr.objectStore('pasta');
        let conta = 0;
        let antes = 0;
        s.get(CONTA).onsuccess = (ev) => {
          antes = ev.target.result || 0;
          conta = antes + 1;
          if (m.limpa) {
            s.clear();
          }
          for (const [n, d] of m.poe || []) {
            s.put(d, n);
          }
          for (const n of m.tira || []) {
            s.delete(n);
          }
          s.put(conta, CONTA);
        };
        tr.oncomplete = () => resolve({ ok: true, conta, antes });
        tr.onabort = () => resolve({ erro: tr.error });
      });
    }).then((r) => {
      if (m.limpa) {
        --limpando;
      }
      for (const n of nomes) {
        const k = locais.get(n) - 1;
        if (k > 0) {
          locais.set(n, k);
        } else {
          locais.delete(n);
        }
      }
      if (r.conta) {
        // Nobody else changed the store since the copy was whole: the copy
        // is the store once this tab's changes still on their way are
        // stored too (they come in the order they were made).
        visto = visto === r.antes ? r.conta : -1;
        const feitos = m.limpa ? new Set([...versao.keys(), ...pasta.keys(), ...nomes]) : nomes;
        for (const n of feitos) {
          if (!locais.has(n) && limpando === 0 && !(versao.get(n) > r.conta)) {
            versao.set(n, r.conta);
          }
        }
        if (canal) {
          canal.postMessage({ nomes, limpa: !!m.limpa, conta: r.conta });
        }
      }
      let res = true;
      if (r.erro !== undefined) {
        visto = -1;
        res = r.erro && r.erro.name === 'QuotaExceededError' ? 'cheio' : false;
        if (m.limpa) {
          relerTudo = true;
        }
        for (const n of nomes) {
          relerDepois.add(n);
        }
        for (const [n, d] of m.poe || []) {
          ouvintes.falhou({ nome: n, dados: d, cheio: res === 'cheio' });
        }
        if (!m.poe || m.poe.length === 0) {
          ouvintes.falhou({ nome: nomes.join(', '), dados: null, cheio: false });
        }
      }
      pendente(-1);
      return res;
    });
  }

  if (canal) {
    canal.onmessage = (ev) => {
      const m = ev.data;
      if (m.limpa) {
        rele(null);
        return;
      }
      // Only what this tab does not hold already.
      const nomes = (m.nomes || []).filter((n) => !(versao.get(n) >= m.conta));
      if (nomes.length > 0) {
        rele(nomes);
      }
    };
  }

  return {
    // This tab's copy, as it stands.
    tem: (nome) => pasta.has(nome),
    dados: (nome) => pasta.get(nome),
    nomes: () => Array.from(pasta.keys()),
    quantos: () => pasta.size,
    // Changes, to this tab's copy at once and to the shared folder in order.
    poe: (nome, dados, depois) => muda({ poe: [[nome, dados]], depois }),
    remove: (nome) => muda({ tira: [nome] }),
    renomeia: (velho, novo) => muda({ poe: [[novo, pasta.get(velho)]], tira: [velho] }),
    limpa: () => muda({ limpa: true }),
    // The files a run may open, as the store holds them now (with every
    // change this tab made before); this tab's copy when there is no store.
    atuais(nomes) {
      const copia = () => {
        const meus = new Map();
        for (const n of nomes) {
          if (pasta.has(n)) {
            meus.set(n, pasta.get(n));
          }
        }
        return meus;
      };
      // The count alone first: a copy that is the store's spares reading a
      // large survey again at every run.
      return (pendentes === 0 && visto >= 0 ? conta() : Promise.resolve(-1)).then((c) => {
        if (visto >= 0 && c === visto && pendentes === 0) {
          return copia();
        }
        return le(nomes).then((lidos) => lidos || copia());
      });
    },
    // At the page's start: the folder this browser keeps joins this tab's
    // copy; false when there is none to read.
    carrega: () => rele(null),
    ouve(o) {
      Object.assign(ouvintes, o);
      if (recusou && o.recusado) {
        o.recusado();
      }
    },
  };
})();
