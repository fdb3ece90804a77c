// obesos' fast reader, leComum, for bench/obesos: a record of the common
// shape ("M 10 1.40 60", one a line) read into the record from bytes that end
// in a NUL (a std::string's, the survey's block), with no state of its own.
// Any other record, and one that may go on past them, is left to the general
// reader (blocos.h), which takes each field through comum/numero.h. Built
// with OBESOS_GERAL there is no fast path (tests/rapido_e_geral.cmake compares
// both builds byte for byte); a harness may call leComum and leRegistroGeral.
#ifndef OBESOS_RAPIDO_H
#define OBESOS_RAPIDO_H

#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "../comum/numero.h"

// What main calls a record or a man at a time is not made part of main, run
// once: GCC compiles it for size, a browser's engine only before its call.
#ifdef __GNUC__ // and clang
#define OBESOS_FORA_DE_LINHA __attribute__((noinline, flatten))
#else
#define OBESOS_FORA_DE_LINHA
#endif

#ifdef OBESOS_GERAL
const bool RAPIDO = false; // the general path alone, for the test that compares
#else
const bool RAPIDO = true;
#endif

// Every power of ten up to 1e22 is held exactly by a double.
const double POTENCIAS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal from p: digits, at least one, and at most one decimal mark, m / 10^c.
// Where m is below 2^53 and c at most 22 (at most 19 digits make both so), m and
// 10^c are exact doubles, and one correctly rounded division gives the double
// strtod gives. Returns the end of its text, or nullptr for any other.
inline const char* decimalComum(const char* p, double& v)
{
    const char* ini = p;
    std::uint64_t m = 0; // wraps harmlessly past 19 digits, which are refused
    for (; digito(*p); ++p) {
        m = m * 10 + static_cast<unsigned>(*p - '0');
    }
    std::ptrdiff_t casas = 0, digitos = p - ini;
    if (marcaDecimal(*p)) {
        const char* fracao = ++p;
        for (; digito(*p); ++p) {
            m = m * 10 + static_cast<unsigned>(*p - '0');
        }
        digitos += casas = p - fracao;
    }
    if (digitos == 0 || digitos > 19 || (m >> 53) != 0) {
        return nullptr;
    }
    v = static_cast<double>(static_cast<std::int64_t>(m)) / POTENCIAS[casas];
    return p;
}

// The record at p of the common shape (a letter, an age of at most nine
// digits, two such decimals, one blank between them and one after; the NUL
// that ends the bytes is none) read into reg, a record of sexo, idade,
// altura and peso, as the general reader reads it. Returns its end, or
// nullptr, reg untouched.
template <typename Registro>
inline const char* leComum(const char* p, Registro& reg)
{
    // Doubles computed wider than double (x87) would round twice.
    if (!RAPIDO || FLT_EVAL_METHOD != 0 || (static_cast<unsigned char>(*p) | 0x20u) - 'a' >= 26
        || p[1] != ' ') {
        return nullptr;
    }
    const char* q = p + 2;
    std::int32_t idade = 0; // nine digits always fit
    for (; q - p < 11 && digito(*q); ++q) {
        idade = idade * 10 + (*q - '0');
    }
    double altura = 0, peso = 0;
    if (q == p + 2 || *q != ' ' || !(q = decimalComum(q + 1, altura)) || *q != ' '
        || !(q = decimalComum(q + 1, peso)) || !branco(*q)) {
        return nullptr;
    }
    reg = Registro{*p, idade, altura, peso};
    return q;
}

#endif
