// The command line of the page's build scripts: --NAME VALUE (a name of
// listas may come again, each value kept), any other argument in programa;
// a required option missing stops the script with status 2.
export function leOpcoes(script, obrigatorias, listas = []) {
  const args = process.argv.slice(2);
  const op = { programa: [] };
  for (const l of listas) {
    op[l] = [];
  }
  while (args.length > 0) {
    const a = args.shift();
    if (!a.startsWith('--')) {
      op.programa.push(a);
    } else if (Array.isArray(op[a.slice(2)])) {
      op[a.slice(2)].push(args.shift());
    } else {
      op[a.slice(2)] = args.shift();
    }
  }
  for (const k of obrigatorias) {
    if (!op[k]) {
      console.error(`${script}: falta --${k}`);
      process.exit(2);
    }
  }
  return op;
}
