// raiz: the Newton approximation of a square root, accepted once its square
// lies strictly within a relative tolerance of the number.
//
// The file: the Newton iteration and main; then the reading of the answers
// (copies kept alike with the other programs, see .ci/copias) and the wait
// of a Windows console.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <string>

// >>> copy windows-cabecalho: obesos cadastro distancia vogais racionais raiz
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // no min and max macros
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif
// <<< copy windows-cabecalho

// Reading the answers, after main.
void pulaMarcaUtf8(std::istream& in);
bool leReal(std::istream& in, double& v);
#ifdef _WIN32
void esperaEnter();
#endif

// Steps allowed once the estimate has stopped going down: enough to pass
// the few doubles next to the root where it then moves.
const int PASSOS_PARADO = 64;

// The estimates of the plain iteration from X / 2, scaled by 2^k: Newton's
// step, the band and the start all scale alike, and a scaling by a power of
// two is exact, so this is the very sequence from X / 2, kept where its
// squares are normal doubles. k is 0 unless X is so large or so small that
// the square of X / 2 (or of 1, which the sequence reaches from a small X)
// would leave them.
int escalaNewton(double X)
{
    int e = 0;
    std::frexp(X, &e); // X = m * 2^e, m in [0.5, 1)
    if (e > 500) {
        return (1000 - 2 * e) / 2;
    }
    if (e < -499) {
        return std::min(500, -499 - e);
    }
    return 0;
}

// The first estimate whose square lies strictly within the band. A band
// that no estimate can meet ends the iteration once the estimate no longer
// improves, with the closest estimate seen.
double newton(double X, double erro)
{
    if (X == 0) {
        return 0;
    }
    const int k = escalaNewton(X);
    const double Xk = std::ldexp(X, 2 * k);
    const double baixo = Xk * (1 - erro);
    const double alto = Xk * (1 + erro);
    double R = std::ldexp(X, k - 1); // X / 2, scaled
    double melhor = R;
    int passo = 0;
    int parado = -1;
    for (;;) {
        const double q = R * R;
        // R > 0, so its square is above a bound of 0 or less even where q,
        // the square of a tiny first estimate, rounds to 0.
        if ((baixo <= 0 || q > baixo) && q < alto) {
            return std::ldexp(R, -k);
        }
        if (std::fabs(std::fma(R, R, -Xk)) < std::fabs(std::fma(melhor, melhor, -Xk))) {
            melhor = R;
        }
        const double novo = R + (q - Xk) / (-2 * R);
        // From the first step on, Newton's estimates only go down until they
        // reach the root; one that does not has got as close as it can.
        if (parado < 0 && passo >= 1 && !(novo < R)) {
            parado = 0;
        }
        if ((parado >= 0 && ++parado > PASSOS_PARADO) || !(novo > 0) || std::isinf(novo)) {
            return std::ldexp(melhor, -k);
        }
        R = novo;
        ++passo;
    }
}

int main()
{
#ifdef _WIN32
    std::atexit(esperaEnter);
#endif
    double x = 0;
    double erro = 0;
    std::cout << "Qual o valor de x? ";
    pulaMarcaUtf8(std::cin);
    if (!leReal(std::cin, x)) {
        std::cout << "entrada invalida" << std::endl;
        return 0;
    }
    std::cout << "Qual a aproximacao? ";
    if (!leReal(std::cin, erro)) {
        std::cout << "entrada invalida" << std::endl;
        return 0;
    }
    if (x < 0) {
        std::cout << "x negativo nao tem raiz real" << std::endl;
    } else if (erro < 0) {
        std::cout << "a aproximacao nao pode ser negativa" << std::endl;
    } else {
        std::cout << "Valor obtido para aproximacao: " << newton(x, erro) << std::endl;
    }
    return 0;
}

// ===== Reading the answers =====

// >>> copy numero: obesos cadastro distancia racionais raiz
// The longest number read, in characters: a longer one is refused where it
// stands rather than held whole.
const std::size_t TAM_NUMERO = 1 << 17;

// A decimal mark: a point or, as Portuguese writes it, a comma.
bool marca(int c)
{
    return c == '.' || c == ',';
}
// <<< copy numero

// >>> copy pontoDecimal: obesos cadastro distancia raiz
// The C library reads a point as the decimal mark; a comma is one too.
void pontoDecimal(std::string& num)
{
    for (char& c : num) {
        if (c == ',') {
            c = '.';
        }
    }
}
// <<< copy pontoDecimal

// >>> copy colheReal: cadastro distancia raiz
//     in cadastro: "entrada& e" for "std::istream& in"
//     in cadastro: "pulaBrancos(e);" for "in >> std::ws;"
//     in cadastro: "espia(e)" for "in.peek()"
//     in cadastro: "pega(e);" for "in.get();"
// Takes the characters of a real: an optional sign, digits, one decimal mark
// (kept as typed) and, after a digit, an exponent mark with its own optional
// sign; it stops before the first that cannot continue the number. False
// when that one is a decimal mark, so that 2.500,50 is refused rather than
// read as two numbers, and for a number longer than TAM_NUMERO. Kept here
// because the libraries' own stream reads differ at the edges.
bool colheReal(std::istream& in, std::string& num)
{
    num.clear();
    in >> std::ws;
    bool ponto = false, expoente = false, mantissa = false;
    for (int c = in.peek();; c = in.peek()) {
        if (c >= '0' && c <= '9') {
            mantissa = true;
        } else if (c == '+' || c == '-') {
            if (!num.empty() && num.back() != 'e') {
                return true;
            }
        } else if (marca(c) && !ponto && !expoente) {
            ponto = true;
        } else if ((c == 'e' || c == 'E') && mantissa && !expoente) {
            expoente = true;
            c = 'e';
        } else {
            return !marca(c);
        }
        if (num.size() == TAM_NUMERO) {
            return false;
        }
        num += static_cast<char>(c);
        in.get();
    }
}
// <<< copy colheReal

// A double, or a failed read: a number too large for it fails, one too
// small becomes the nearest value (0 or a subnormal), as strtod rounds it.
bool leReal(std::istream& in, double& v)
{
    std::string num;
    const bool isolado = colheReal(in, num);
    pontoDecimal(num);
    char* fim = nullptr;
    const double x = std::strtod(num.c_str(), &fim);
    if (!isolado || num.empty() || fim != num.c_str() + num.size() || std::isinf(x)) {
        in.setstate(std::ios::failbit);
        return false;
    }
    v = x;
    return true;
}

// >>> copy MARCA_UTF8: obesos cadastro distancia racionais raiz
// Notepad saves "UTF-8 with BOM": a file so saved starts with the mark
// EF BB BF, which is no part of its text.
const char MARCA_UTF8[] = "\xEF\xBB\xBF";
// <<< copy MARCA_UTF8

// >>> copy pulaMarcaUtf8: distancia racionais raiz
// Takes the byte-order mark that may start the input. The bytes of a mark
// begun but not finished are no number either, so the first read fails as it
// would.
void pulaMarcaUtf8(std::istream& in)
{
    int i = 0;
    while (i < 3 && in.peek() == static_cast<unsigned char>(MARCA_UTF8[i])) {
        in.get();
        ++i;
    }
    if (i > 0 && i < 3) {
        in.setstate(std::ios::failbit);
    }
}
// <<< copy pulaMarcaUtf8

// ===== Windows =====

// >>> copy esperaEnter: obesos cadastro distancia vogais racionais raiz
#ifdef _WIN32
// Started by a double click, a program has a console window of its own,
// which closes as it ends: it waits for Enter, so that what it showed can be
// read. Run from cmd, a terminal, a pipe or a file, it does not.
void esperaEnter()
{
    const HANDLE entra = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE sai = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD processos[2];
    DWORD modo = 0;
    if (GetConsoleProcessList(processos, 2) != 1 || !GetConsoleMode(entra, &modo)
        || !GetConsoleMode(sai, &modo)) {
        return;
    }
    std::cout << "\nPressione Enter para sair." << std::flush;
    FlushConsoleInputBuffer(entra); // keys pressed while it ran
    wchar_t tecla[64];
    DWORD n = 0;
    while (ReadConsoleW(entra, tecla, 64, &n, nullptr) && n > 0 && tecla[n - 1] != L'\n') {
    }
}
#endif
// <<< copy esperaEnter
