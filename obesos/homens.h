// obesos at survey scale: the men's lines of homens.txt, each number written
// back by a fast path where it can be, kept in memory and beyond a limit in a
// file of their own beside homens.txt until the whole survey has been checked.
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

// The men's lines: the newest in memory, up to limite, the older ones in a
// file of their own beside homens.txt, which nothing else sees. None are
// kept when homens.txt cannot be written.
struct homensTxt {
    bool guarda;
    std::string texto;
    std::FILE* extra;
    std::size_t limite;
    bool erro; // extra could not be written
};
const std::size_t TAM_HOMENS = 1 << 23;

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

// Moves the men's lines in memory on to their file, made at the first need
// beside the new homens.txt (never in a system folder, which may not be
// writable, as the drive's root that Windows' old C runtime uses is not), of
// this run's own and gone from the folder once made, or once closed on
// Windows, so that a run stopped in any way leaves nothing of it. Where none
// can be made, they stay in memory.
inline void despeja(homensTxt& h, const saida& s)
{
    if (!h.extra) {
        h.extra = arquivoDeApoio(s);
        if (!h.extra) {
            h.limite = static_cast<std::size_t>(-1);
            return;
        }
    }
    if (std::fwrite(h.texto.data(), 1, h.texto.size(), h.extra) != h.texto.size()) {
        h.erro = true;
    }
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
inline void descartaHomens(homensTxt& h, saida& s)
{
    descartaSaida(s);
    if (h.extra) {
        std::fclose(h.extra);
    }
}

// The men's count, then their lines: the older ones from their file, carried
// by the survey's block (read to its end), then the newest from memory.
inline bool gravaHomens(homensTxt& h, std::int32_t homens, std::vector<char>& pedaco, saida& s)
{
    // A men's file that cannot be whole is not begun.
    if (h.erro || (h.extra && std::fflush(h.extra) != 0)) {
        descartaHomens(h, s);
        return false;
    }
    preparaSaida(s);
    std::string linha;
    anexaInteiro(linha, homens);
    linha += '\n';
    escreve(s, linha);
    if (h.extra) {
        std::rewind(h.extra);
        std::size_t n = 0;
        while ((n = std::fread(pedaco.data(), 1, pedaco.size(), h.extra)) > 0) {
            if (std::fwrite(pedaco.data(), 1, n, s.arquivo) != n) {
                s.erro = true;
            }
        }
        if (std::ferror(h.extra)) {
            s.erro = true;
        }
    }
    escreve(s, h.texto);
    if (h.extra) {
        std::fclose(h.extra);
    }
    return fechaSaida(s);
}

#endif
