// obesos' fast reader: a record of the common shape, as a survey is typed
// one a line ("M 10 1.40 60": a letter, an age of at most nine digits, a
// height and a weight of digits with at most one decimal mark, one blank
// between them, a blank after), read from a range of bytes straight into
// the record, with no state of its own. bench/obesos asks for it: the
// general reader (blocos.h) takes every field through comum/numero.h and
// the C library. Any other record, and one that may go on past the range,
// is left to the general reader. Built with OBESOS_GERAL, there is no fast
// reader; tests/rapido_e_geral.cmake compares both builds byte for byte, and
// a harness may call leComum and leRegistroGeral (blocos.h) on the same
// bytes in one program.
#ifndef OBESOS_RAPIDO_H
#define OBESOS_RAPIDO_H

#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "../comum/numero.h"

// The functions main calls a record or a man at a time are never made part
// of main: GCC compiles main, run once, for size (a division where a
// multiplication would do), and a browser's engine compiles a function
// better only between two calls of it.
#if defined(__GNUC__) || defined(__clang__)
#define OBESOS_FORA_DE_LINHA __attribute__((noinline))
#elif defined(_MSC_VER)
#define OBESOS_FORA_DE_LINHA __declspec(noinline)
#else
#define OBESOS_FORA_DE_LINHA
#endif

// Every power of ten up to 1e22 is held exactly by a double.
const double POTENCIAS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal from p: digits with at most one decimal mark among or around
// them, at least one digit. Its digits without the mark are an integer m
// and its decimals c, the value m / 10^c: where m is below 2^53 and c at
// most 22 (at most 19 digits make both so), m and 10^c are exact doubles
// and one correctly rounded division gives the correctly rounded value, the
// double strtod gives. Returns the end of its text, or nullptr for any
// other, which is not guessed at.
inline const char* decimalComum(const char* p, const char* fim, double& v)
{
    const char* ini = p;
    std::uint64_t m = 0; // wraps harmlessly past 19 digits, which are refused
    for (; p < fim && digito(*p); ++p) {
        m = m * 10 + static_cast<unsigned>(*p - '0');
    }
    std::ptrdiff_t casas = 0, digitos = p - ini;
    if (p < fim && marcaDecimal(*p)) {
        const char* fracao = ++p;
        for (; p < fim && digito(*p); ++p) {
            m = m * 10 + static_cast<unsigned>(*p - '0');
        }
        casas = p - fracao;
        digitos += casas;
    }
    if (digitos == 0 || digitos > 19 || m >= (std::uint64_t{1} << 53)) {
        return nullptr;
    }
    v = static_cast<double>(static_cast<std::int64_t>(m)) / POTENCIAS[casas];
    return p;
}

// The record of the common shape that begins at p, read into reg (any
// record with the fields sexo, idade, altura and peso), as the general
// reader would read it. Returns the end of its text, or nullptr, reg
// untouched, where the record is of any other shape or is not followed by
// a blank before fim.
template <typename Registro>
const char* leComum(const char* p, const char* fim, Registro& reg)
{
#ifdef OBESOS_GERAL
    (void)p, (void)fim, (void)reg;
    return nullptr;
#else
    // Doubles computed wider than double (x87) would round twice.
    if constexpr (FLT_EVAL_METHOD != 0) {
        return nullptr;
    }
    if (fim - p < 8) { // "M 1 1 1" and the blank after it
        return nullptr;
    }
    const char sexo = p[0];
    const unsigned letra = (static_cast<unsigned char>(sexo) | 0x20u) - 'a';
    if (letra >= 26 || p[1] != ' ') {
        return nullptr;
    }
    p += 2;
    const char* ini = p;
    std::int32_t idade = 0; // nine digits always fit
    for (; p < fim && p - ini < 9 && digito(*p); ++p) {
        idade = idade * 10 + (*p - '0');
    }
    double altura = 0, peso = 0;
    if (p == ini || p == fim || *p != ' ' || !(p = decimalComum(p + 1, fim, altura))
        || p == fim || *p != ' ' || !(p = decimalComum(p + 1, fim, peso)) || p == fim
        || !branco(*p)) {
        return nullptr;
    }
    reg.sexo = sexo;
    reg.idade = idade;
    reg.altura = altura;
    reg.peso = peso;
    return p;
#endif
}

#endif
