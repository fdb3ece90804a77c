# What the CI scripts share, said once; sourced from the project's top folder
# (. .ci/comum.sh). The programs' names (PROGRAMAS in the top CMakeLists.txt)
# and the version (its project()) come from what the configure of build/
# wrote, build/programas.sh (configured first where it is missing or older),
# and each program's facts from its programa.json.
projeto=$PWD

if [ ! build/programas.sh -nt CMakeLists.txt ]; then
  cmake -S . -B build > /dev/null || { echo "FAILED: the configure of build/" >&2; exit 1; }
fi
versao=
programas=
. build/programas.sh
if [ -z "$versao" ] || [ -z "$programas" ]; then
  echo "FAILED: build/programas.sh: no version or no programs" >&2
  exit 1
fi

# falha <message>: a check failed; the script stops.
falha() {
  echo "FAILED: $*" >&2
  exit 1
}

# confere <what> <expected file> <file>: the two alike byte for byte, or the
# difference shown and the script stopped.
confere() {
  diff -u -- "$2" "$3" >&2 || falha "$1 differs from what is expected (diff above)"
}

# fato <program> <key>: a fact of programa.json, a value a line (a list one
# item a line, true or false, a string; nothing for an empty one).
fato() {
  node -e '
    const [arquivo, chave] = process.argv.slice(1);
    const valor = JSON.parse(require("node:fs").readFileSync(arquivo, "utf8"))[chave];
    for (const v of Array.isArray(valor) ? valor : [valor]) {
      if (typeof v === "boolean" || v !== "") console.log(String(v));
    }' "$projeto/$1/programa.json" "$2"
}

# crlf <file>: its text with CR LF line ends, as a Windows program writes
# text, on standard output: the one conversion, cmake/crlf.cmake.
crlf() { cmake -DORIGEM="$1" -DCOPIA=/dev/stdout -P "$projeto/cmake/crlf.cmake"; }

# entradaAmostra <program>: the file its sample run reads on standard input
# (examples/<entrada>), or /dev/null.
entradaAmostra() {
  local e
  e=$(fato "$1" entrada)
  if [ -n "$e" ]; then echo "$projeto/examples/$e"; else echo /dev/null; fi
}
