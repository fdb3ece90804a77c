// homens.txt, from the men's records main hands over. It replaces the old file
// once the whole survey is checked, so the lines go straight into the new one,
// after room for the count; where there is none (homens.txt written in place,
// a browser's folder, Windows' text files), they wait in memory.
#ifndef OBESOS_HOMENS_H
#define OBESOS_HOMENS_H

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../comum/saida.h"
#include "rapido.h"

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__) && !defined(OBESOS_GERAL)
#include <sys/types.h>
#include <unistd.h>
#define OBESOS_DIRETO 1 // the lines straight into the new file
#endif

// A number kept as written, by its bits (a survey's numbers repeat): its
// text and, in the last byte, its length.
struct escrito {
    std::uint64_t bits;
    char texto[16];
};
const int ESCRITOS_BITS = 12;

// The men's lines not yet written, usado bytes of texto (the rest not
// touched before it is needed), and where the others went; none are kept
// when homens.txt cannot be written.
struct homensTxt {
    bool guarda;
    std::unique_ptr<char[]> texto;
    std::size_t tamanho; // of texto
    std::size_t usado;
    std::size_t limite;  // usado at which the lines go to the new file
    std::size_t espaco;  // bytes at the file's start left for the count
    bool comecou;        // lines went to the new file, after espaco
    std::int32_t qtd;    // the survey's records
    std::int32_t linhas; // the men's lines put so far
    std::unique_ptr<escrito[]> escritos;
};
const std::size_t TAM_HOMENS = 1 << 18;
// The most memory taken at the start for lines that wait in memory.
const std::size_t TETO_HOMENS = std::size_t{1} << 26;
// Room for a man's line: an age of 11 bytes, two numbers of 13 copied as 16.
const std::size_t LINHA = 64;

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

// The men's lines of a survey of qtd records, previsto bytes (0 if not known),
// for s (open when guarda): room for a count as wide as qtd left blank first;
// lines that wait in memory mostly take no more bytes than the survey.
inline homensTxt homensDe(bool guarda, std::int32_t qtd, std::size_t previsto, const saida& s)
{
    homensTxt h{guarda, nullptr, 0, 0, static_cast<std::size_t>(-1),
                std::to_string(qtd < 0 ? 0 : qtd).size() + 1, false, qtd, 0, nullptr};
    std::size_t tamanho = !guarda ? 0 : previsto < TETO_HOMENS ? previsto : TETO_HOMENS;
    (void)s;
#ifdef OBESOS_DIRETO
    if (guarda && !s.nova.empty()) {
        h.limite = TAM_HOMENS;
        tamanho = TAM_HOMENS; // and room for the line that crosses the limit
    }
#endif
    dimensiona(h, h.espaco + tamanho + LINHA);
    std::memset(h.texto.get(), ' ', h.espaco);
    h.usado = h.espaco;
    h.escritos.reset(new escrito[std::size_t{1} << ESCRITOS_BITS]());
    for (std::size_t i = 0; i < std::size_t{1} << ESCRITOS_BITS; ++i) {
        std::memcpy(h.escritos[i].texto, "0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\1", 16); // bits 0: 0
    }
    return h;
}

// v in the general format, as a stream writes it (%.6g). Fast path, from 1 to
// below 1e6: |v| times the power of ten giving six digits before the point is
// within a part in 2^53 of the exact product, so its nearest integer is the C
// library's digits, unless it lies within 1e-6 of a half, left to it as all else.
inline char* poeReal(char* s, double v)
{
    const double a = v < 0 ? -v : v;
    // a's first digit at 10^e, with no branch that the data turn either way.
    const int e = (a >= 1e1) + (a >= 1e2) + (a >= 1e3) + (a >= 1e4) + (a >= 1e5);
    const double x = a * POTENCIAS[5 - e];
    const bool fixa = a >= 1 && a < 1e6; // and x below 2^20
    const auto n = fixa ? static_cast<std::uint32_t>(x + 0.5) : 0;
    const double meio = fixa ? x - static_cast<std::uint32_t>(x) - 0.5 : 0; // exact
    if (RAPIDO && fixa && (meio < 0 ? -meio : meio) > 1e-6 && n < 1000000) {
        const char d[6] = {static_cast<char>('0' + n / 100000), static_cast<char>('0' + n / 10000 % 10),
                           static_cast<char>('0' + n / 1000 % 10), static_cast<char>('0' + n / 100 % 10),
                           static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
        // The digits shown: the zeros that end the fraction are not.
        const int fim = 6 - (n % 10 == 0) - (n % 100 == 0) - (n % 1000 == 0) - (n % 10000 == 0)
                        - (n % 100000 == 0);
        *s = '-';
        s += v < 0;
        for (int i = 0; i < 6; ++i) {
            s[i + (i > e)] = d[i];
        }
        s[e + 1] = '.'; // and shown only before a fraction
        const int fracao = fim - (e + 1);
        return s + (e + 1) + (fracao > 0) * (fracao + 1);
    }
    char num[32];
    const int k = std::snprintf(num, sizeof num, "%.6g", v);
    std::memcpy(s, num, static_cast<std::size_t>(k));
    return s + k;
}

// v as poeReal writes it, copied where it was written before.
inline char* poeNumero(homensTxt& h, char* s, double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    escrito& e = h.escritos[(bits * 0x9E3779B97F4A7C15u) >> (64 - ESCRITOS_BITS)];
    if (e.bits != bits || !RAPIDO) {
        e.bits = bits;
        e.texto[15] = static_cast<char>(poeReal(e.texto, v) - e.texto); // at most 13
    }
    std::memcpy(s, e.texto, 16);
    return s + e.texto[15];
}

// The lines in memory on to the new file; the first time after room for a count
// as the men's share of the lidos records read foresees, within what is left.
inline void despeja(homensTxt& h, std::int32_t lidos, saida& s)
{
    const char* ini = h.texto.get();
    if (!h.comecou) {
        const std::int64_t teto = std::int64_t{h.linhas} + (h.qtd - lidos);
        std::int64_t provavel = std::int64_t{h.linhas} * h.qtd / lidos;
        provavel = provavel < h.linhas ? h.linhas : provavel > teto ? teto : provavel;
        const std::size_t espaco = std::to_string(provavel).size() + 1;
        ini += h.espaco - espaco;
        h.espaco = espaco;
        h.comecou = true;
    }
    escreve(s, ini, static_cast<std::size_t>(h.texto.get() + h.usado - ini));
    h.usado = 0;
}

// The man of record registro (from 0): his line, kept, and the lines to the
// new file once they reach the limit.
OBESOS_FORA_DE_LINHA inline void poeHomem(homensTxt& h, std::int32_t registro, std::int32_t idade,
                                          double altura, double peso, saida& s)
{
    if (!h.guarda) {
        return;
    }
    ++h.linhas;
    char* p = h.texto.get() + h.usado;
    std::memcpy(p, "M ", 2);
    p = std::to_chars(p + 2, p + 13, idade).ptr;
    *p = ' ';
    p = poeNumero(h, p + 1, altura);
    *p = ' ';
    p = poeNumero(h, p + 1, peso);
    *p++ = '\n';
    h.usado = static_cast<std::size_t>(p - h.texto.get());
    if (h.usado >= h.limite) {
        despeja(h, registro + 1, s);
    } else if (h.tamanho - h.usado < LINHA) {
        dimensiona(h, 2 * h.tamanho);
    }
}

#ifdef OBESOS_DIRETO
// f's bytes from de on moved to para, the file cut after them, through
// bloco a block at a time: from the first back, from the last on.
inline bool desloca(std::FILE* f, off_t de, off_t para, std::vector<char>& bloco)
{
    const int fd = fileno(f);
    const off_t fim = std::fflush(f) == 0 ? lseek(fd, 0, SEEK_END) : -1;
    if (fim < de) {
        return false;
    }
    const off_t n = fim - de, t = static_cast<off_t>(bloco.size());
    for (off_t feito = 0; feito < n;) {
        const off_t parte = (n - feito < t) ? n - feito : t;
        const off_t k = (para < de) ? feito : n - feito - parte;
        const auto bytes = static_cast<std::size_t>(parte);
        if (pread(fd, bloco.data(), bytes, de + k) != parte
            || pwrite(fd, bloco.data(), bytes, para + k) != parte) {
            return false;
        }
        feito += parte;
    }
    return ftruncate(fd, para + n) == 0;
}
#endif

// The men's count, then their lines. Those in memory follow the room left for
// the count, whose end it takes, in one write (a browser's folder copies a file
// at each append); those in the new file follow the room there, moved through
// the survey's block (read to its end) by a count of another width.
inline bool gravaHomens(homensTxt& h, std::int32_t homens, std::vector<char>& bloco, saida& s)
{
    char num[12];
    const std::string linha = std::string(num, std::to_chars(num, num + 11, homens).ptr) + '\n';
    if (!h.comecou) {
        char* ini = h.texto.get() + (h.espaco - linha.size());
        std::memcpy(ini, linha.data(), linha.size());
        const std::size_t n = h.usado - (h.espaco - linha.size());
        preparaSaida(s, n);
        escreve(s, ini, n);
        return fechaSaida(s);
    }
#ifdef OBESOS_DIRETO
    escreve(s, h.texto.get(), h.usado);
    const bool movidas = linha.size() == h.espaco
        || desloca(s.arquivo, static_cast<off_t>(h.espaco), static_cast<off_t>(linha.size()), bloco);
    s.erro = s.erro || !movidas || std::fseek(s.arquivo, 0, SEEK_SET) != 0;
    escreve(s, linha);
#endif
    (void)bloco;
    return fechaSaida(s);
}

#endif
