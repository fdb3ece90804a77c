// obesos' fast path for the records of the common shape, one a line as a
// survey is typed: "S AGE H W", a letter, an age of plain digits, a height
// and a weight of plain digits with at most one decimal mark, one blank
// between them. bench/obesos asks for at most 0.05 of awk's time: such a
// record is read here without the C library, a block at a time, its height
// and weight valued only for a child, the obesity test exact in integers,
// and a man's line copied from what was typed where the general format
// shows it so. Any other record (a sign, an exponent, a long digit run, a
// tie at 30, one cut by the block's end) is left to the general path in
// main.cpp, which reads it, and the fast path goes on after it. Built with
// OBESOS_GERAL, there is no fast path at all; the test obesos.rapido_e_geral
// compares both builds byte for byte on generated surveys of every shape.
#ifndef OBESOS_RAPIDO_H
#define OBESOS_RAPIDO_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../comum/numero.h"
#include "blocos.h"
#include "homens.h"

// A height or a weight as typed: m / 10^casas, its text [ini, fim), and
// whether the general format writes it as typed.
struct numeroDigitado {
    std::uint64_t m;
    unsigned casas;
    const char* ini;
    const char* fim;
    bool comoDigitado;
};

// Plain digits, at least one, then at most one decimal mark and digits
// after it, of at most maxDigitos digits in all and maxCasas after the mark;
// the text must be followed, within the bytes read, by the byte fim (' ')
// or, when fim is 0, by any blank. Returns the end of the number, or
// nullptr when what follows is not such a number.
//
// The general format writes such a number as typed when it has no
// superfluous leading zero, a point for its mark, no zero ending its
// fraction and no mark left last, and at most six significant digits:
// from 1 up to below 1e6 (six digits), or 0.d to 0.dddddd with d first
// not 0 (0.0d and below are left to poeComoDigitado, which knows where
// fixed notation ends).
inline const char* digitado(const char* p, const char* e, unsigned maxDigitos,
                            unsigned maxCasas, char fim, numeroDigitado& n)
{
    // Locals, not n's fields: a byte read through p might be any of them.
    const char* ini = p;
    std::uint64_t m = 0;
    unsigned casas = 0;
    while (p < e && digito(*p)) {
        m = m * 10 + static_cast<unsigned>(*p - '0');
        ++p;
    }
    const unsigned inteiros = static_cast<unsigned>(p - ini);
    if (inteiros == 0) {
        return nullptr;
    }
    char marca = 0;
    if (p < e && marcaDecimal(*p)) {
        marca = *p++;
        const char* fracao = p;
        while (p < e && digito(*p)) {
            m = m * 10 + static_cast<unsigned>(*p - '0');
            ++p;
        }
        casas = static_cast<unsigned>(p - fracao);
    }
    const unsigned digitos = inteiros + casas;
    if (digitos > maxDigitos || casas > maxCasas || p == e
        || (fim != 0 ? *p != fim : !branco(*p))) {
        return nullptr;
    }
    const bool semFim = marca == 0 || (marca == '.' && casas > 0 && *(p - 1) != '0');
    n.m = m;
    n.casas = casas;
    n.ini = ini;
    n.fim = p;
    n.comoDigitado = semFim && (*ini != '0' ? digitos <= 6
                                            : inteiros == 1 && (marca == 0 || ini[2] != '0'));
    return p;
}

// Powers of ten held exactly by a 64-bit integer, for the obesity test.
const std::uint64_t DEZ[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull,
                             1000000ull, 10000000ull, 100000000ull, 1000000000ull};

// The obesity test, imc = w / (h * h) at least 30, for w = W / 10^b and
// h = H / 10^a, exact in integers: W * 10^(2a) against 30 * H^2 * 10^b.
// Where the right side is at most 2^48 the two sides, unless equal, differ
// by a part in 2^48 at least, far more than the five roundings of the
// general path's doubles (the two values, h * h, the quotient) can move
// its imc (five parts in 2^53): both paths then say the same. 1 obese, 0
// not, -1 for the general path to say (a tie, or sides too large).
inline int obesaExata(const numeroDigitado& h, const numeroDigitado& w)
{
    const std::uint64_t limite = std::uint64_t{1} << 48;
    const std::uint64_t quadrado = h.m * h.m; // h.m < 10^7: below 2^47
    if (quadrado > limite / (30 * DEZ[w.casas])) {
        return -1;
    }
    const std::uint64_t direita = 30 * quadrado * DEZ[w.casas];
    // w.m < 10^9 and 2a <= 8: at most 10^17.
    const std::uint64_t esquerda = w.m * DEZ[2 * h.casas];
    if (esquerda == direita) {
        return -1;
    }
    return esquerda > direita ? 1 : 0;
}

// The fast loop is a function of its own, called once a block and never
// made part of main: a browser's engine compiles a function better only
// between two calls of it, and main is called once.
#if defined(__GNUC__) || defined(__clang__)
#define OBESOS_FORA_DE_LINHA __attribute__((noinline))
#elif defined(_MSC_VER)
#define OBESOS_FORA_DE_LINHA __declspec(noinline)
#else
#define OBESOS_FORA_DE_LINHA
#endif

// Reads on from l as many records of the common shape as follow there in
// the bytes read, up to falta, counting the men and the obese children as
// the general path does and putting each man's line in h. Returns how many
// it read; l is left after the last of them (its line ends counted), where
// the general path reads the next record.
OBESOS_FORA_DE_LINHA inline std::int32_t leComuns(leitor& l, std::int32_t falta, std::int32_t& homens,
                             std::int32_t& obesas, homensTxt& h, saida& s)
{
#ifdef OBESOS_GERAL
    (void)l, (void)falta, (void)homens, (void)obesas, (void)h, (void)s;
    return 0;
#else
    if constexpr (FLT_EVAL_METHOD != 0) {
        return 0; // doubles computed wider (x87): obesaExata's bound fails
    }
    // Kept here and given back to l and h once, at the end: a man's line is
    // written a byte at a time, and such writes may reach anything.
    const char* base = l.bloco.data();
    const char* e = base + l.fim;
    const char* fimBloco = base + l.bloco.size();
    const char* p = base + l.pos;  // after the last record read here
    std::size_t linhas = l.linhas; // the line ends before p
    const bool guarda = h.guarda;
    char* w = h.texto.get() + h.usado; // where the next man's line goes
    char* livre = fimLivre(h);          // where it needs proximaLinha
    std::int32_t lidos = 0, h0 = 0, o0 = 0;
    while (lidos < falta) {
        // The blanks before the record, its line ends counted as
        // pulaBrancos counts them; the block's end is the general path's.
        const char* r = p;
        std::size_t n = linhas;
        while (r < e && branco(*r)) {
            const char antes = (r > base) ? *(r - 1) : l.antes;
            n += static_cast<std::size_t>(*r == '\r' || (*r == '\n' && antes != '\r'));
            ++r;
        }
        const char* registro = r;
        if (e - r < 2) {
            break;
        }
        const char sexo = *r;
        if (!((sexo >= 'A' && sexo <= 'Z') || (sexo >= 'a' && sexo <= 'z')) || r[1] != ' ') {
            break;
        }
        r += 2;
        // The age: at most nine digits, which always fit.
        const char* ini = r;
        std::int32_t idade = 0;
        while (r < e && digito(*r) && r - ini < 9) {
            idade = idade * 10 + (*r - '0');
            ++r;
        }
        if (r == ini || r == e || *r != ' ') {
            break;
        }
        const char* fimIdade = r;
        numeroDigitado alt{};
        numeroDigitado pes{};
        r = digitado(r + 1, e, 7, 4, ' ', alt);
        if (!r) {
            break;
        }
        r = digitado(r + 1, e, 9, 4, 0, pes);
        if (!r) {
            break;
        }
        bool obesa = false;
        if (idade < 13) {
            const int grau = obesaExata(alt, pes);
            if (grau < 0) {
                break;
            }
            obesa = grau == 1;
        }
        if (sexo == 'M' && guarda) {
            if (w >= livre) {
                w = proximaLinha(h, w, s);
                livre = fimLivre(h);
            }
            // The typed line as it is, or each field as the general format
            // writes it; the general path writes what the fast one cannot.
            char* q = w;
            if ((*ini != '0' || fimIdade - ini == 1) && alt.comoDigitado && pes.comoDigitado) {
                // At most 31 bytes (9 + 8 + 10 and the rest): copied as 32
                // where the block holds them, room for a line being LINHA.
                const std::size_t t = static_cast<std::size_t>(pes.fim - registro);
                if (fimBloco - registro >= 32) {
                    std::memcpy(q, registro, 32);
                    q += t;
                } else {
                    q = poe(q, registro, t);
                }
            } else {
                *q++ = 'M';
                *q++ = ' ';
                q = poeInteiro(q, idade);
                *q++ = ' ';
                q = poeComoDigitado(q, alt.ini, alt.fim);
                if (!q) {
                    break;
                }
                *q++ = ' ';
                q = poeComoDigitado(q, pes.ini, pes.fim);
                if (!q) {
                    break;
                }
            }
            *q++ = '\n';
            w = q;
        }
        h0 += static_cast<std::int32_t>(sexo == 'M');
        o0 += static_cast<std::int32_t>(obesa);
        ++lidos;
        p = pes.fim;
        linhas = n;
    }
    l.pos = static_cast<std::size_t>(p - base);
    l.linhas = linhas;
    h.usado = static_cast<std::size_t>(w - h.texto.get());
    homens += h0;
    obesas += o0;
    return lidos;
#endif
}

#endif
