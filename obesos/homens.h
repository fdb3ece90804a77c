// obesos at survey scale: the men's lines of homens.txt, each number written
// back by a fast path where it can be. homens.txt is replaced only once the
// whole survey has been checked, so its lines go straight into the new file
// that is to replace it (never seen as homens.txt before its rename), with
// room left at its start for the men's count; where there is no such file
// (homens.txt written in place, a browser's folder that grows a file by
// appends, Windows' text files), they wait in memory.
#ifndef OBESOS_HOMENS_H
#define OBESOS_HOMENS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../comum/numero.h"
#include "../comum/saida.h"
#include "blocos.h"

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__) && !defined(OBESOS_GERAL)
#include <sys/types.h>
#include <unistd.h>
#define OBESOS_DIRETO 1 // the lines straight into the new file
#endif

// The men's lines not yet written, usado bytes of texto, and where the
// others went. None are kept when homens.txt cannot be written. texto's
// bytes past usado are not set: memory a large survey's lines only may
// need is not touched before they do.
struct homensTxt {
    bool guarda;
    std::unique_ptr<char[]> texto;
    std::size_t tamanho; // of texto
    std::size_t usado;
    std::size_t limite;  // usado at which the lines go to the new file
    std::size_t espaco;  // bytes at the file's start left for the count
    bool comecou;        // lines went to the new file, after espaco
};
const std::size_t TAM_HOMENS = 1 << 18;
// The most memory taken at the start for lines that wait in memory.
const std::size_t TETO_HOMENS = std::size_t{1} << 26;

// The longest man's line: "M ", an age of at most 11 characters, two
// numbers of at most 13 in the general format (-1.23457e-308), as typed
// at most 11 (0.000123456), blanks and the line end.
const std::size_t LINHA = 64;

// The characters of n in decimal.
inline std::size_t larguraDe(std::int32_t n)
{
    std::size_t w = (n < 0) ? 2 : 1;
    for (std::int64_t v = (n < 0) ? -std::int64_t{n} : n; v >= 10; v /= 10) {
        ++w;
    }
    return w;
}

// texto, tamanho bytes, keeping its first usado.
inline void dimensiona(homensTxt& h, std::size_t tamanho)
{
    std::unique_ptr<char[]> novo(new char[tamanho]);
    if (h.usado > 0) {
        std::memcpy(novo.get(), h.texto.get(), h.usado);
    }
    h.texto = std::move(novo);
    h.tamanho = tamanho;
}

// The men's lines of a survey of qtd records, previsto bytes long (0 if
// not known), for the output s (open when guarda): no more men than
// records, so the count's line, first in the file, takes no more room than
// qtd's; it is left there, blank. Lines that wait in memory take no more
// bytes than the survey's records when typed as the general format writes
// them, so their memory is taken once for most surveys.
inline homensTxt homensDe(bool guarda, std::int32_t qtd, std::size_t previsto, const saida& s)
{
    homensTxt h{guarda, nullptr, 0, 0, static_cast<std::size_t>(-1),
                larguraDe(qtd < 0 ? 0 : qtd) + 1, false};
    std::size_t tamanho = !guarda ? 0 : previsto < TETO_HOMENS ? previsto : TETO_HOMENS;
#ifdef OBESOS_DIRETO
    if (guarda && !s.nova.empty()) {
        h.limite = TAM_HOMENS;
        tamanho = TAM_HOMENS; // and room for the line that crosses the limit
    }
#else
    (void)s;
#endif
    dimensiona(h, h.espaco + tamanho + LINHA);
    std::memset(h.texto.get(), ' ', h.espaco);
    h.usado = h.espaco;
    return h;
}

// Where the next man's line goes: room for LINHA bytes, the memory's grown
// where the lines wait there.
inline char* abreLinha(homensTxt& h)
{
    if (h.tamanho - h.usado < LINHA) {
        dimensiona(h, 2 * h.tamanho);
    }
    return h.texto.get() + h.usado;
}

// Where the lines in memory reach the limit, or leave no room for a line.
inline char* fimLivre(homensTxt& h)
{
    const std::size_t fim = h.tamanho - LINHA;
    return h.texto.get() + (h.limite < fim ? h.limite : fim);
}

inline char* poe(char* p, const char* texto, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        p[i] = texto[i];
    }
    return p + n;
}

inline char* poeInteiro(char* s, std::int32_t v)
{
    char num[12];
    char* p = num + sizeof num;
    std::uint32_t u = static_cast<std::uint32_t>(v);
    if (v < 0) {
        u = 0u - u;
    }
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) {
        *--p = '-';
    }
    return poe(s, p, static_cast<std::size_t>(num + sizeof num - p));
}

// Fast path: a number typed as a plain decimal (digits and at most one
// mark; no sign, no exponent, no superfluous leading zero) with at most six
// significant digits, valued 0 or from 1e-4 up to below 1e6, is shown by the
// general format as typed, less the zeros that end its fraction and then a
// mark left last, and with a point for its mark: the nearest double rounds
// back to it at six digits. Returns the end of what it wrote at s, or
// nullptr when the text is not such a number.
inline char* poeComoDigitado(char* s, const char* p, const char* fim)
{
#ifdef OBESOS_GERAL
    (void)s, (void)p, (void)fim;
    return nullptr;
#endif
    const char* q = p;
    while (q < fim && digito(*q)) {
        ++q;
    }
    const std::size_t inteiros = static_cast<std::size_t>(q - p);
    if (inteiros == 0 || (*p == '0' && inteiros > 1)) {
        return nullptr;
    }
    // Significant digits, and the zeros that come before them (0.000d is
    // 1e-4 at the least: the integer zero and three more).
    std::size_t significativos = (*p == '0') ? 0 : inteiros;
    std::size_t zeros = inteiros - significativos;
    const char* mostra = q; // end of what is shown
    if (q < fim && !marcaDecimal(*q++)) {
        return nullptr;
    }
    for (const char* r = q; r < fim; ++r) {
        if (!digito(*r)) {
            return nullptr;
        }
        if (*r != '0') {
            mostra = r + 1;
        }
    }
    for (; q < mostra; ++q) {
        if (significativos == 0 && *q == '0') {
            ++zeros;
        } else {
            ++significativos;
        }
    }
    if (significativos > 6 || (significativos > 0 && zeros > 4)) {
        return nullptr;
    }
    char* e = poe(s, p, static_cast<std::size_t>(mostra - p));
    if (mostra > p + inteiros) {
        s[inteiros] = '.'; // the mark typed may be a comma
    }
    return e;
}

// Any other number in the general format, as a stream writes it by default.
inline char* poeReal(char* s, const char* ini, const char* fim, double v)
{
    if (char* e = poeComoDigitado(s, ini, fim)) {
        return e;
    }
    char num[32];
    const int n = std::snprintf(num, sizeof num, "%.6g", v);
    return poe(s, num, static_cast<std::size_t>(n));
}


inline void escreveBytes(saida& s, const char* p, std::size_t n)
{
    escreve(s, p, n);
}

// Moves the men's lines in memory on to the new file, the first time
// with the room for the count at its start.
inline void despeja(homensTxt& h, saida& s)
{
    h.comecou = true;
    escreveBytes(s, h.texto.get(), h.usado);
    h.usado = 0;
}

// The lines written up to w kept, and where the next one goes.
inline char* proximaLinha(homensTxt& h, char* w, saida& s)
{
    h.usado = static_cast<std::size_t>(w - h.texto.get());
    if (h.usado >= h.limite) {
        despeja(h, s);
    }
    return abreLinha(h);
}

// A man's line written up to fim: it is kept, and the lines go to the new
// file once they reach the limit.
inline void fechaLinha(homensTxt& h, char* fim, saida& s)
{
    h.usado = static_cast<std::size_t>(fim - h.texto.get());
    if (h.usado >= h.limite) {
        despeja(h, s);
    }
}

// Reads a height or a weight; a man's goes on his line, at linha, as the
// general format writes it.
inline bool leCampo(leitor& l, bool homem, double& v, char*& linha)
{
    const char* ini = nullptr;
    const char* fim = nullptr;
    if (!leReal(l, v, ini, fim)) {
        return false;
    }
    if (homem) {
        *linha++ = ' ';
        linha = poeReal(linha, ini, fim, v);
    }
    return true;
}

// Drops the men's lines and the output.
inline void descartaHomens(homensTxt&, saida& s)
{
    descartaSaida(s);
}

#ifdef OBESOS_DIRETO
// Moves the bytes of the file f from de on back to para (para < de), and
// cuts the file after them, through bloco; false on any failure.
inline bool recua(std::FILE* f, off_t de, off_t para, std::vector<char>& bloco)
{
    if (std::fflush(f) != 0) {
        return false;
    }
    const int fd = fileno(f);
    for (;;) {
        const ssize_t n = pread(fd, bloco.data(), bloco.size(), de);
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        if (pwrite(fd, bloco.data(), static_cast<std::size_t>(n), para) != n) {
            return false;
        }
        de += n;
        para += n;
    }
    return ftruncate(fd, para) == 0;
}
#endif

// The men's count, then their lines. Those still in memory follow the room
// left for the count, whose end the count's line takes: the file is then
// written at once (a browser's folder copies a file at each append).
// Those already in the new file wait after that room, which the count's
// line fills; a narrower count moves them back, through the survey's
// block (read to its end), and the file is cut after them.
inline bool gravaHomens(homensTxt& h, std::int32_t homens, std::vector<char>& bloco, saida& s)
{
    char num[12];
    const std::string linha(num, poe(poeInteiro(num, homens), "\n", 1));
    if (!h.comecou) {
        char* ini = h.texto.get() + (h.espaco - linha.size());
        std::memcpy(ini, linha.data(), linha.size());
        const std::size_t n = h.usado - (h.espaco - linha.size());
        preparaSaida(s, n);
        escreveBytes(s, ini, n);
        return fechaSaida(s);
    }
#ifdef OBESOS_DIRETO
    escreveBytes(s, h.texto.get(), h.usado);
    if (linha.size() < h.espaco
        && !recua(s.arquivo, static_cast<off_t>(h.espaco), static_cast<off_t>(linha.size()), bloco)) {
        s.erro = true;
    }
    if (std::fseek(s.arquivo, 0, SEEK_SET) != 0) {
        s.erro = true;
    }
    escreve(s, linha);
#else
    (void)bloco;
#endif
    return fechaSaida(s);
}

#endif
