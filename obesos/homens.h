// obesos at survey scale: homens.txt, written from the men's records as main
// hands them over. It is replaced only once the whole survey has been
// checked, so its lines go straight into the new file that is to replace it
// (never seen as homens.txt before its rename), after room left at its
// start for the men's count; where there is no such file (homens.txt
// written in place, a browser's folder that grows a file by appends,
// Windows' text files), they wait in memory.
#ifndef OBESOS_HOMENS_H
#define OBESOS_HOMENS_H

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

// A number written: its bits, its text and, last, the text's length.
struct escrito {
    std::uint64_t bits;
    char texto[16];
};
// Numbers kept written, by their bits: a survey's heights and weights repeat.
const int ESCRITOS_BITS = 12;
const std::size_t ESCRITOS = std::size_t{1} << ESCRITOS_BITS;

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
    std::int32_t qtd;    // the survey's records
    std::int32_t linhas; // the men's lines put so far
    std::unique_ptr<escrito[]> escritos;
};
const std::size_t TAM_HOMENS = 1 << 18;
// The most memory taken at the start for lines that wait in memory.
const std::size_t TETO_HOMENS = std::size_t{1} << 26;

// Room for the longest man's line: "M ", an age of at most 11 characters,
// two numbers of at most 13 (-1.23457e-308), blanks and the line end.
const std::size_t LINHA = 64;

// The characters of n in decimal.
inline std::size_t larguraDe(std::int64_t n)
{
    std::size_t w = (n < 0) ? 2 : 1;
    for (std::int64_t v = (n < 0) ? -n : n; v >= 10; v /= 10) {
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
// bytes than the survey's records, mostly, so their memory is taken once.
inline homensTxt homensDe(bool guarda, std::int32_t qtd, std::size_t previsto, const saida& s)
{
    homensTxt h{guarda, nullptr, 0, 0, static_cast<std::size_t>(-1),
                larguraDe(qtd < 0 ? 0 : qtd) + 1, false, qtd, 0, nullptr};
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
    if (guarda) { // each as 0 is written, which it is
        h.escritos.reset(new escrito[ESCRITOS]);
        for (std::size_t i = 0; i < ESCRITOS; ++i) {
            h.escritos[i] = escrito{0, {'0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
        }
    }
    std::memset(h.texto.get(), ' ', h.espaco);
    h.usado = h.espaco;
    return h;
}

inline char* poeInteiro(char* s, std::int32_t v)
{
    std::uint32_t u = static_cast<std::uint32_t>(v);
    if (v < 0) {
        *s++ = '-';
        u = 0u - u;
    }
    if (u < 100) { // an age: its digits with no branch that ages turn either way
        *s = static_cast<char>('0' + u / 10);
        s += u >= 10;
        *s++ = static_cast<char>('0' + u % 10);
        return s;
    }
    char num[10];
    std::size_t n = 0;
    do { // each digit by itself: a loop of u % 10 and u / 10 may be made a division
        num[9 - n++] = static_cast<char>('0' + u % 10);
    } while ((u /= 10) != 0);
    std::memcpy(s, num + 10 - n, n);
    return s + n;
}

// v in the general format, as a stream writes it by default (printf's
// %.6g). Fast path, from 1e-4 up to below 1e6 (fixed notation): a, v's
// magnitude, times the power of ten that gives it six digits before the
// point is within a part in 2^53 of the exact product, so its nearest
// integer is the six digits the C library rounds to, unless the product
// lies within 1e-6 of a half (a tie, or near one), where it is left to the
// C library as every other value is. Written without a branch that data
// may turn either way: a survey's numbers differ in their digits.
inline char* poeReal(char* s, double v)
{
#ifndef OBESOS_GERAL // the C library alone, for the test that compares both
    const double a = v < 0 ? -v : v;
    if (a >= 1e-4 && a < 1e6) {
        // a's first digit is at 10^e.
        const int e = (a >= 1e1) + (a >= 1e2) + (a >= 1e3) + (a >= 1e4) + (a >= 1e5)
                      - (a < 1) - (a < 1e-1) - (a < 1e-2) - (a < 1e-3);
        const double x = a * POTENCIAS[5 - e];
        const std::uint32_t n = static_cast<std::uint32_t>(x + 0.5);
        const double resto = x - static_cast<std::uint32_t>(x); // exact: x is below 2^20
        const double meio = resto - 0.5; // one test, whichever side of the half
        if ((meio < 0 ? -meio : meio) > 1e-6 && n < 1000000) {
            const char d[6] = {static_cast<char>('0' + n / 100000), static_cast<char>('0' + n / 10000 % 10),
                               static_cast<char>('0' + n / 1000 % 10), static_cast<char>('0' + n / 100 % 10),
                               static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
            // The zeros that end the fraction are not shown.
            int fim = 6 - (n % 10 == 0) - (n % 100 == 0) - (n % 1000 == 0) - (n % 10000 == 0)
                      - (n % 100000 == 0);
            *s = '-';
            s += v < 0;
            if (e < 0) {
                std::memcpy(s, "0.000", 5);
                s += 1 - e;
                for (int i = 0; i < 6; ++i) {
                    s[i] = d[i];
                }
                return s + fim;
            }
            for (int i = 0; i < 6; ++i) {
                s[i + (i > e)] = d[i];
            }
            s[e + 1] = '.';
            // The point and the fraction shown only where the fraction is.
            const int fracao = fim - (e + 1);
            return s + (e + 1) + (fracao > 0) * (fracao + 1);
        }
    }
#endif
    char num[32];
    const int n = std::snprintf(num, sizeof num, "%.6g", v);
    std::memcpy(s, num, static_cast<std::size_t>(n));
    return s + n;
}

// v written at s, as poeReal writes it, copied where it was written before.
inline char* poeNumero(homensTxt& h, char* s, double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    escrito& e = h.escritos[(bits * 0x9E3779B97F4A7C15u) >> (64 - ESCRITOS_BITS)];
#ifdef OBESOS_GERAL
    e.bits = ~bits;
#endif
    if (e.bits != bits) {
        const char* fim = poeReal(e.texto, v); // at most 13 bytes (-1.23457e-308)
        e.bits = bits;
        e.texto[15] = static_cast<char>(fim - e.texto);
    }
    std::memcpy(s, e.texto, 16);
    return s + e.texto[15];
}

// Moves the men's lines in memory on to the new file, the first time after
// the room for the count, which is then made as wide as the count is
// likely to be: as wide as it must be where the records left cannot change
// that, else as wide as the men's share so far, lido of qtd records read,
// gives, so that the lines are seldom moved at the end.
inline void despeja(homensTxt& h, std::int32_t lidos, saida& s)
{
    const char* ini = h.texto.get();
    if (!h.comecou) {
        const std::int64_t teto = std::int64_t{h.linhas} + (h.qtd - lidos);
        std::int64_t provavel = std::int64_t{h.linhas} * h.qtd / lidos;
        provavel = provavel < h.linhas ? h.linhas : provavel > teto ? teto : provavel;
        const std::size_t espaco = larguraDe(provavel) + 1;
        ini += h.espaco - espaco;
        h.espaco = espaco;
        h.comecou = true;
    }
    escreve(s, std::string_view(ini, static_cast<std::size_t>(h.texto.get() + h.usado - ini)));
    h.usado = 0;
}

// The man of record registro (from 0): his line, kept, and the lines gone
// to the new file once they reach the limit.
OBESOS_FORA_DE_LINHA inline void poeHomem(homensTxt& h, std::int32_t registro, std::int32_t idade,
                                          double altura, double peso, saida& s)
{
    if (!h.guarda) {
        return;
    }
    ++h.linhas;
    char* p = h.texto.get() + h.usado;
    *p++ = 'M';
    *p++ = ' ';
    p = poeInteiro(p, idade);
    *p++ = ' ';
    p = poeNumero(h, p, altura);
    *p++ = ' ';
    p = poeNumero(h, p, peso);
    *p++ = '\n';
    h.usado = static_cast<std::size_t>(p - h.texto.get());
    if (h.usado >= h.limite) {
        despeja(h, registro + 1, s);
    } else if (h.tamanho - h.usado < LINHA) {
        dimensiona(h, 2 * h.tamanho);
    }
}

#ifdef OBESOS_DIRETO
// Moves the bytes of the file f from de to its end so that they begin at
// para, and cuts the file after them, through bloco: a block at a time
// from the first when they move back, from the last when they move on.
// False on any failure.
inline bool desloca(std::FILE* f, off_t de, off_t para, std::vector<char>& bloco)
{
    if (std::fflush(f) != 0) {
        return false;
    }
    const int fd = fileno(f);
    const off_t fim = lseek(fd, 0, SEEK_END);
    if (fim < de) {
        return false;
    }
    const off_t n = fim - de;
    const off_t t = static_cast<off_t>(bloco.size());
    for (off_t feito = 0; feito < n;) {
        const off_t parte = (n - feito < t) ? n - feito : t;
        const off_t k = (para < de) ? feito : n - feito - parte;
        const auto lidos = static_cast<std::size_t>(parte);
        if (pread(fd, bloco.data(), lidos, de + k) != parte
            || pwrite(fd, bloco.data(), lidos, para + k) != parte) {
            return false;
        }
        feito += parte;
    }
    return ftruncate(fd, para + n) == 0;
}
#endif

// The men's count, then their lines. Those still in memory follow the room
// left for the count, whose end the count's line takes: the file is then
// written at once (a browser's folder copies a file at each append).
// Those already in the new file wait after that room, which the count's
// line fills; a count of another width moves them, through the survey's
// block (read to its end), and the file is cut after them.
inline bool gravaHomens(homensTxt& h, std::int32_t homens, std::vector<char>& bloco, saida& s)
{
    char num[12];
    const std::string linha(num, poeInteiro(num, homens));
    const std::size_t largura = linha.size() + 1;
    if (!h.comecou) {
        char* ini = h.texto.get() + (h.espaco - largura);
        std::memcpy(ini, linha.data(), linha.size());
        ini[linha.size()] = '\n';
        preparaSaida(s);
        escreve(s, std::string_view(ini, h.usado - (h.espaco - largura)));
        return fechaSaida(s);
    }
#ifdef OBESOS_DIRETO
    escreve(s, std::string_view(h.texto.get(), h.usado));
    if (largura != h.espaco
        && !desloca(s.arquivo, static_cast<off_t>(h.espaco), static_cast<off_t>(largura), bloco)) {
        s.erro = true;
    }
    if (std::fseek(s.arquivo, 0, SEEK_SET) != 0) {
        s.erro = true;
    }
    escreve(s, linha + '\n');
#else
    (void)bloco;
#endif
    return fechaSaida(s);
}

#endif
