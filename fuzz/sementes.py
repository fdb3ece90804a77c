#!/usr/bin/env python3
"""The fuzz harnesses' first inputs, from the samples of examples/ and the
suite's cases (folders and table rows): a folder of files for each harness.

    python3 fuzz/sementes.py FOLDER
"""
import hashlib
import os
import re
import sys

raiz = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
testes = os.path.join(raiz, 'tests')
DIALOGOS = ('cadastro', 'distancia', 'racionais', 'raiz')


def celula(texto, nomes):
    """A table's cell as its bytes: {NAME}s put in, then the escapes."""
    texto = re.sub(r'\{([A-Z_]+)\}', lambda m: nomes.get(m.group(1), m.group(0)), texto)
    saida = bytearray()
    i = 0
    dados = texto.encode('utf-8')
    while i < len(dados):
        if dados[i:i + 1] == b'\\' and i + 1 < len(dados):
            c = dados[i + 1:i + 2]
            if c == b'x':
                saida.append(int(dados[i + 2:i + 4], 16))
                i += 4
                continue
            saida += {b'n': b'\n', b't': b'\t', b'r': b'\r', b'\\': b'\\'}.get(c, b'\\' + c)
            i += 2
            continue
        saida += dados[i:i + 1]
        i += 1
    return bytes(saida)


def linhas(tabela):
    """Each row of a table as {column: bytes}."""
    nomes = {'PROGRAMA': 'programa', 'VERSAO': '0'}
    cabecalho = None
    with open(tabela, encoding='utf-8') as f:
        for linha in f.read().split('\n'):
            if not linha or linha.startswith('#'):
                continue
            cels = linha.split('\t')
            if cabecalho is None and re.fullmatch(r'\{[A-Z_]+\}', cels[0]):
                nomes[cels[0][1:-1]] = cels[1] if len(cels) > 1 else ''
            elif cabecalho is None:
                cabecalho = cels
            else:
                yield {c: celula(v, nomes) for c, v in zip(cabecalho, cels)}


def casos(programa):
    """What each case of a program gives: (entrada, {file before: bytes})."""
    pasta = os.path.join(testes, programa)
    if not os.path.isdir(pasta):
        return
    for nome in sorted(os.listdir(pasta)):
        caso = os.path.join(pasta, nome)
        if nome.endswith('.tsv'):
            for row in linhas(caso):
                antes = {c[6:]: v for c, v in row.items() if c.startswith('antes/') and v != b'~'}
                yield row.get('entrada', b''), antes
        elif os.path.isdir(caso):
            entrada = b''
            if os.path.isfile(os.path.join(caso, 'entrada')):
                with open(os.path.join(caso, 'entrada'), 'rb') as f:
                    entrada = f.read()
            antes = {}
            pastaAntes = os.path.join(caso, 'antes')
            if os.path.isdir(pastaAntes):
                for arq in os.listdir(pastaAntes):
                    caminho = os.path.join(pastaAntes, arq)
                    if os.path.isfile(caminho) and not os.path.islink(caminho):
                        with open(caminho, 'rb') as f:
                            antes[arq] = f.read()
            yield entrada, antes


def exemplo(nome):
    with open(os.path.join(raiz, 'examples', nome), 'rb') as f:
        return f.read()


def main():
    destino = sys.argv[1]
    sementes = {'numero': set(), 'entrada': set(), 'vogais': set(), 'obesos': set()}
    for p in DIALOGOS:
        sementes['entrada'].add(exemplo(p + '.txt'))
        for entrada, _ in casos(p):
            sementes['entrada'].add(entrada)
    for texto in list(sementes['entrada']):
        for palavra in texto.split():
            sementes['numero'].add(bytes([len(palavra) // 2]) + palavra)
    for dados in [exemplo('dados.txt')] + [a['dados.txt'] for _, a in casos('vogais') if 'dados.txt' in a]:
        sementes['vogais'].add(b'\x00\x00' + dados)
        sementes['vogais'].add(b'\x01\x7a' + dados)  # its line ends about the end of a block
    for pesquisa in [exemplo('pesquisa.txt')] + [a['pesquisa.txt'] for _, a in casos('obesos')
                                                  if 'pesquisa.txt' in a]:
        sementes['obesos'].add(b'\x00\x00' + pesquisa)
        sementes['obesos'].add(b'\x01\x7a' + pesquisa)  # its records about the end of a block
        for palavra in pesquisa.split():
            sementes['numero'].add(bytes([len(palavra) // 2]) + palavra)
    for alvo, conjunto in sementes.items():
        pasta = os.path.join(destino, alvo)
        os.makedirs(pasta, exist_ok=True)
        for s in conjunto:
            with open(os.path.join(pasta, hashlib.sha1(s).hexdigest()), 'wb') as f:
                f.write(s)
        print(f'{alvo}: {len(conjunto)} seeds')


main()
