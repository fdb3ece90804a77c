// The number rule, one for every program: where a number typed or read
// from a file ends, what may follow it, and its value. Functions of the
// characters alone; each program feeds them from its own source. Kept here,
// and converted with the C library in the C locale, because the standard
// libraries' own stream reads differ at the edges.
#ifndef COMUM_NUMERO_H
#define COMUM_NUMERO_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>

// The end of the input, where a character was asked for.
const int FIM = std::char_traits<char>::eof();

// The longest number read, in characters: a longer one is refused where it
// stands rather than held whole.
const std::size_t TAM_NUMERO = 1 << 17;

// A decimal mark: a point or, as Portuguese writes it, a comma.
inline bool marcaDecimal(int c)
{
    return c == '.' || c == ',';
}

// Blank, tab, line end, vertical tab, form feed or carriage return: what
// comes between the fields.
inline bool branco(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool digito(int c)
{
    return c >= '0' && c <= '9';
}

// What a number has taken so far, for a scan that goes on where it stopped
// (a source read a character at a time, or a block that ends mid-number).
struct numeroLido {
    bool real;     // a decimal mark and an exponent may come
    bool ponto;    // its decimal mark is taken
    bool expoente; // its exponent mark is taken
    bool mantissa; // a digit is taken
    char ultimo;   // the last character taken; 0 before the first
};

inline numeroLido numeroNovo(bool real)
{
    return numeroLido{real, false, false, false, '\0'};
}

// Scans [p, fim) on from n: an optional sign and digits (for a real also one
// decimal mark and, after a digit, an exponent mark with its own optional
// sign). Returns the first character that cannot continue the number, or
// fim when all of them did (it may go on after them).
inline const char* fimNumero(numeroLido& n, const char* p, const char* fim)
{
    for (; p < fim; ++p) {
        const char c = *p;
        if (digito(c)) {
            n.mantissa = true;
        } else if (c == '+' || c == '-') {
            if (n.ultimo != '\0' && n.ultimo != 'e' && n.ultimo != 'E') {
                break;
            }
        } else if (n.real && marcaDecimal(c) && !n.ponto && !n.expoente) {
            n.ponto = true;
        } else if (n.real && (c == 'e' || c == 'E') && n.mantissa && !n.expoente) {
            n.expoente = true;
        } else {
            break;
        }
        n.ultimo = c;
    }
    return p;
}

// Whether seguinte, the byte right after a number (FIM at the end of the
// input), leaves it whole: only a blank or the end does, so that anything
// glued on is refused where it stands rather than read as the next field
// (60kg, 1.75m, 1/2, 0x10), as a second decimal mark is (2.500,50, an age
// of 10.5).
inline bool terminaNumero(int seguinte)
{
    return branco(seguinte) || seguinte == FIM;
}

// A 32-bit integer, the whole of [p, fim) (a sign and digits, as the scan
// takes them): false with no digit, or for a number that does not fit.
inline bool numeroInteiro(const char* p, const char* fim, std::int32_t& v)
{
    const bool menos = p < fim && *p == '-';
    if (p < fim && (*p == '+' || menos)) {
        ++p;
    }
    if (p == fim) {
        return false;
    }
    const std::int64_t limite = std::int64_t{1} << 31;
    std::int64_t x = 0;
    for (; p < fim; ++p) {
        x = x * 10 + (*p - '0');
        if (x > limite) {
            return false;
        }
    }
    if (!menos && x == limite) {
        return false;
    }
    v = static_cast<std::int32_t>(menos ? -x : x);
    return true;
}

// The text [p, fim) for the C library, which reads a point as the decimal
// mark: a comma is one too.
inline std::string comPonto(const char* p, const char* fim)
{
    std::string num(p, fim);
    for (char& c : num) {
        if (c == ',') {
            c = '.';
        }
    }
    return num;
}

// The C library's conversion to Real: strtof for a single-precision value,
// strtod for a double.
template <typename Real>
Real converte(const char* texto, char** resto)
{
    static_assert(std::is_same<Real, float>::value || std::is_same<Real, double>::value,
                  "a float or a double");
    if constexpr (std::is_same<Real, float>::value) {
        return std::strtof(texto, resto);
    } else {
        return std::strtod(texto, resto);
    }
}

// A double or a single-precision value, the whole of [p, fim): a number too
// large for its type fails, one too small becomes the nearest value (0 or a
// subnormal), as strtod and strtof round it.
template <typename Real>
bool numeroReal(const char* p, const char* fim, Real& v)
{
    const std::string num = comPonto(p, fim);
    char* resto = nullptr;
    const Real x = converte<Real>(num.c_str(), &resto);
    if (num.empty() || resto != num.c_str() + num.size() || std::isinf(x)) {
        return false;
    }
    v = x;
    return true;
}

#endif
