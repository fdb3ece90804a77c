# Rewrites a package that cpack made so that its bytes follow nothing of
# the builder's: neither the user nor the group who built, nor the order in
# which the file system lists a folder, nor the time zone. Run by
# cmake/depois_de_empacotar.cmake on each package, in place:
#
#   python3 normaliza_pacote.py <package>.tar.gz | <package>.zip | <package>.deb
#
# .tar.gz and .zip: every entry as cpack wrote it (name, type, mode, date,
# contents), sorted by name (a folder's entries by their bytes, each folder
# followed by what it holds, as GNU tar's --sort=name), owned by user and
# group 0 (numeric, no names: root where root unpacks it); the gzip header
# without a name or a time. A zip entry's MS-DOS date is its time in UTC
# (cpack's is the builder's local time); the Unix time beside it stays.
#
# .deb: Installed-Size counted from the files as dpkg-gencontrol counts
# them (each file's size in KiB rounded up, each folder 1 KiB: cpack adds
# up the folders' sizes on disk, which differ between file systems), and the
# ar members' headers with mode 100644 and owner 0 (cpack's follow its own
# files' mode, 0600 under umask 077). data.tar.gz stays as cpack wrote it:
# sorted, owned by root.
import gzip
import io
import math
import os
import re
import struct
import sys
import tarfile
import time
import zipfile

CODIFICACAO = "utf-8"


def chave(nome):
    # A folder before what it holds, and what it holds before a sibling
    # whose name goes on past the folder's ("a/", "a/b", "a-b").
    return [parte.encode(CODIFICACAO, "surrogateescape") for parte in nome.rstrip("/").split("/")]


def gzip_fixo(dados):
    saida = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=saida, mtime=0) as z:
        z.write(dados)
    return saida.getvalue()


def tar_de_novo(origem, ordena, zera_dono, muda=None):
    """The tar archive of origem (a file object) written again: its entries
    sorted where ordena, owned by 0/0 (numeric) where zera_dono; muda(entry,
    contents) may change an entry's contents."""
    saida = io.BytesIO()
    with tarfile.open(fileobj=origem, mode="r:*", encoding=CODIFICACAO) as velho, \
            tarfile.open(fileobj=saida, mode="w", format=tarfile.PAX_FORMAT,
                         encoding=CODIFICACAO) as novo:
        entradas = velho.getmembers()
        if ordena:
            entradas.sort(key=lambda e: chave(e.name))
        for e in entradas:
            dados = velho.extractfile(e).read() if e.isreg() else None
            if muda:
                dados = muda(e, dados)
            # What cpack's pax headers said is in the fields now; tarfile
            # writes one again only where a field cannot hold it.
            e.pax_headers = {}
            if zera_dono:
                e.uid = e.gid = 0
                e.uname = e.gname = ""
            if dados is not None:
                e.size = len(dados)
            novo.addfile(e, io.BytesIO(dados) if dados is not None else None)
    return saida.getvalue()


def grava(caminho, dados):
    novo = caminho + ".novo"
    with open(novo, "wb") as f:
        f.write(dados)
    os.replace(novo, caminho)


def tgz(caminho):
    with open(caminho, "rb") as f:
        grava(caminho, gzip_fixo(tar_de_novo(f, True, True)))


# The zip's extra fields: the Unix time (UT, 0x5455) and the owner (ux,
# 0x7875), as libarchive writes them.
UT, UX = 0x5455, 0x7875


def hora_unix(extra):
    i = 0
    while i + 4 <= len(extra):
        tipo, tamanho = struct.unpack_from("<HH", extra, i)
        if tipo == UT and tamanho >= 5 and extra[i + 4] & 1:
            return struct.unpack_from("<i", extra, i + 5)[0]
        i += 4 + tamanho
    return None


def zip_(caminho):
    saida = io.BytesIO()
    with zipfile.ZipFile(caminho) as velho, zipfile.ZipFile(saida, "w") as novo:
        for e in sorted(velho.infolist(), key=lambda e: chave(e.filename)):
            hora = hora_unix(e.extra)
            if hora is None:
                data = e.date_time
            else:
                data = time.gmtime(max(hora, 315532800))[:6]  # MS-DOS dates start in 1980
            n = zipfile.ZipInfo(e.filename, date_time=data)
            n.create_system = 3  # Unix: the mode is in external_attr
            n.external_attr = e.external_attr
            extra = b""
            if hora is not None:
                extra += struct.pack("<HHBi", UT, 5, 1, hora)
            extra += struct.pack("<HHBBIBI", UX, 11, 1, 4, 0, 4, 0)
            n.extra = extra
            if e.is_dir():
                n.compress_type = zipfile.ZIP_STORED
                novo.writestr(n, b"")
            else:
                n.compress_type = zipfile.ZIP_DEFLATED
                novo.writestr(n, velho.read(e), compresslevel=9)
    grava(caminho, saida.getvalue())


def membros_ar(dados):
    if not dados.startswith(b"!<arch>\n"):
        sys.exit(f"{sys.argv[1]}: not an ar archive")
    i = 8
    while i < len(dados):
        cabecalho = dados[i:i + 60]
        tamanho = cabecalho[48:58].strip()
        if len(cabecalho) < 60 or cabecalho[58:60] != b"`\n" or not tamanho.isdigit():
            sys.exit(f"{sys.argv[1]}: a member without a header at {i}")
        tamanho = int(tamanho)
        yield cabecalho, dados[i + 60:i + 60 + tamanho]
        i += 60 + tamanho + tamanho % 2  # members start at even offsets


def tamanho_instalado(data_tar):
    """Installed-Size, in KiB, as dpkg-gencontrol counts it: a file (or a
    link) its size rounded up, a hard link to one counted already nothing,
    anything else (a folder) 1."""
    kib = 0
    with tarfile.open(fileobj=io.BytesIO(data_tar), mode="r:*", encoding=CODIFICACAO) as t:
        for e in t:
            if e.isreg():
                kib += math.ceil(e.size / 1024)
            elif e.issym():
                kib += math.ceil(len(os.fsencode(e.linkname)) / 1024)
            elif not e.islnk():
                kib += 1
    return kib


def deb(caminho):
    with open(caminho, "rb") as f:
        membros = list(membros_ar(f.read()))
    datas = [d for c, d in membros if c[:16].rstrip().rstrip(b"/").startswith(b"data.tar")]
    controles = [c for c, d in membros if c[:16].rstrip().rstrip(b"/") == b"control.tar.gz"]
    if len(datas) != 1 or len(controles) != 1:
        sys.exit(f"{caminho}: not one data.tar and one control.tar.gz")
    kib = tamanho_instalado(datas[0])

    def controle(e, dados):
        if e.name.lstrip("./") != "control":
            return dados
        novo, n = re.subn(rb"^Installed-Size: [0-9]+$", b"Installed-Size: %d" % kib, dados, flags=re.M)
        if n != 1:
            sys.exit(f"{caminho}: its control has no Installed-Size")
        return novo

    saida = bytearray(b"!<arch>\n")
    for cabecalho, dados in membros:
        if cabecalho[:16].rstrip().rstrip(b"/") == b"control.tar.gz":
            # As cpack wrote it (root's, in its own fixed order), but for
            # the size.
            dados = gzip_fixo(tar_de_novo(io.BytesIO(dados), False, False, controle))
        saida += cabecalho[:28] + b"%-6d%-6d%-8s%-10d`\n" % (0, 0, b"100644", len(dados))
        saida += dados
        if len(dados) % 2:
            saida += b"\n"
    grava(caminho, bytes(saida))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: normaliza_pacote.py <package>")
    caminho = sys.argv[1]
    if caminho.endswith(".tar.gz"):
        tgz(caminho)
    elif caminho.endswith(".zip"):
        zip_(caminho)
    elif caminho.endswith(".deb"):
        deb(caminho)
    else:
        sys.exit(f"{caminho}: not a .tar.gz, .zip or .deb")


main()
