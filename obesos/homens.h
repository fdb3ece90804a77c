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

// The men's lines not yet written, and where the others went. None are
// kept when homens.txt cannot be written.
struct homensTxt {
    bool guarda;
    std::string texto;
    std::size_t limite;  // texto's size at which it goes to the new file
    std::size_t espaco;  // bytes at the new file's start left for the count
    bool comecou;        // lines went to the new file, after espaco
};
const std::size_t TAM_HOMENS = 1 << 18;

// The characters of n in decimal.
inline std::size_t larguraDe(std::int32_t n)
{
    std::size_t w = (n < 0) ? 2 : 1;
    for (std::int64_t v = (n < 0) ? -std::int64_t{n} : n; v >= 10; v /= 10) {
        ++w;
    }
    return w;
}

// The men's lines of a survey of qtd records, for the output s (open when
// guarda): no more men than records, so the count's line, first in the
// file, takes no more room than qtd's.
inline homensTxt homensDe(bool guarda, std::int32_t qtd, const saida& s)
{
    homensTxt h{guarda, std::string(), static_cast<std::size_t>(-1),
                larguraDe(qtd < 0 ? 0 : qtd) + 1, false};
#ifdef OBESOS_DIRETO
    if (guarda && !s.nova.empty()) {
        h.limite = TAM_HOMENS;
        h.texto.reserve(TAM_HOMENS + 64); // room for the line that crosses the limit
    }
#else
    (void)s;
#endif
    return h;
}

inline void anexaInteiro(std::string& s, std::int32_t v)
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
    s.append(p, static_cast<std::size_t>(num + sizeof num - p));
}

// Fast path: a number typed as a plain decimal (digits and at most one
// mark; no sign, no exponent, no superfluous leading zero) with at most six
// significant digits, valued 0 or from 1e-4 up to below 1e6, is shown by the
// general format as typed, less the zeros that end its fraction and then a
// mark left last, and with a point for its mark: the nearest double rounds
// back to it at six digits. False when the text is not such a number.
inline bool anexaComoDigitado(std::string& s, const char* p, const char* fim)
{
#ifdef OBESOS_GERAL
    (void)s, (void)p, (void)fim;
    return false;
#endif
    const char* q = p;
    while (q < fim && digito(*q)) {
        ++q;
    }
    const std::size_t inteiros = static_cast<std::size_t>(q - p);
    if (inteiros == 0 || (*p == '0' && inteiros > 1)) {
        return false;
    }
    // Significant digits, and the zeros that come before them (0.000d is
    // 1e-4 at the least: the integer zero and three more).
    std::size_t significativos = (*p == '0') ? 0 : inteiros;
    std::size_t zeros = inteiros - significativos;
    const char* mostra = q; // end of what is shown
    if (q < fim && !marcaDecimal(*q++)) {
        return false;
    }
    for (const char* r = q; r < fim; ++r) {
        if (!digito(*r)) {
            return false;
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
        return false;
    }
    const std::size_t inicio = s.size();
    s.append(p, static_cast<std::size_t>(mostra - p));
    if (mostra > p + inteiros) {
        s[inicio + inteiros] = '.'; // the mark typed may be a comma
    }
    return true;
}

// Any other number in the general format, as a stream writes it by default.
inline void anexaReal(std::string& s, const char* ini, const char* fim, double v)
{
    if (anexaComoDigitado(s, ini, fim)) {
        return;
    }
    char num[32];
    const int n = std::snprintf(num, sizeof num, "%.6g", v);
    s.append(num, static_cast<std::size_t>(n));
}


// Moves the men's lines in memory on to the new file, after the room for
// the count at its start.
inline void despeja(homensTxt& h, saida& s)
{
    if (!h.comecou) {
        h.comecou = true;
        escreve(s, std::string(h.espaco, ' '));
    }
    escreve(s, h.texto);
    h.texto.clear();
}

// Reads a height or a weight; a man's goes on his line as it was typed.
inline bool leCampo(leitor& l, bool homem, double& v, std::string& linha)
{
    const char* ini = nullptr;
    const char* fim = nullptr;
    if (!leReal(l, v, ini, fim)) {
        return false;
    }
    if (homem) {
        linha += ' ';
        anexaReal(linha, ini, fim, v);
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

// The men's count, then their lines. Those already in the new file wait
// after the room left for the count, which the count's line fills; a
// narrower count moves them back, through the survey's block (read to its
// end), and the file is cut after them.
inline bool gravaHomens(homensTxt& h, std::int32_t homens, std::vector<char>& bloco, saida& s)
{
    std::string linha;
    anexaInteiro(linha, homens);
    linha += '\n';
    if (!h.comecou) {
        preparaSaida(s);
        escreve(s, linha);
        escreve(s, h.texto);
        return fechaSaida(s);
    }
#ifdef OBESOS_DIRETO
    escreve(s, h.texto);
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
