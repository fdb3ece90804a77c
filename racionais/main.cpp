// racionais: two fractions typed as four integers, shown with their sum,
// product and quotient, never reduced and with signs left where typed.
//
// The file: the fraction record, its four functions and main; then the
// reading of the answers (copies kept alike with the other programs, see
// .ci/copias) and the wait of a Windows console.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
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

// 64-bit terms hold every product of two 32-bit integers exactly.
struct racional {
    std::int64_t p;
    std::int64_t q;
};

// Reading the answers, after main.
void pulaMarcaUtf8(std::istream& in);
bool leInteiro(std::istream& in, std::int32_t& v);
#ifdef _WIN32
void esperaEnter();
#endif

racional devolveRacional(std::int64_t a, std::int64_t b)
{
    return racional{a, b};
}

// Only the numerator of a sum can leave the 64-bit range: when both of its
// products are 2^62 (all four integers typed as -2147483648).
bool cabeSomaRacional(racional a, racional b)
{
    const std::int64_t x = a.p * b.q;
    const std::int64_t y = a.q * b.p;
    if (x > 0 && y > std::numeric_limits<std::int64_t>::max() - x) {
        return false;
    }
    if (x < 0 && y < std::numeric_limits<std::int64_t>::min() - x) {
        return false;
    }
    return true;
}

racional devolveSomaRacional(racional a, racional b)
{
    return devolveRacional(a.p * b.q + a.q * b.p, a.q * b.q);
}

racional devolveProdutoRacional(racional a, racional b)
{
    return devolveRacional(a.p * b.p, a.q * b.q);
}

racional devolveQuocienteRacional(racional a, racional b)
{
    return devolveRacional(a.p * b.q, a.q * b.p);
}

void mostraRacional(const char* rotulo, racional r)
{
    std::cout << std::endl << rotulo << r.p << "/" << r.q << std::endl;
}

int main()
{
#ifdef _WIN32
    std::atexit(esperaEnter);
#endif
    std::int32_t i1 = 0, j1 = 0, i2 = 0, j2 = 0;

    std::cout << "Entre com 4 numeros inteiros, <> 0 : ";
    pulaMarcaUtf8(std::cin);
    if (!(leInteiro(std::cin, i1) && leInteiro(std::cin, j1) && leInteiro(std::cin, i2)
          && leInteiro(std::cin, j2))) {
        std::cout << "entrada invalida" << std::endl;
        return 0;
    }

    const racional r1 = devolveRacional(i1, j1);
    mostraRacional("Primeiro numero racional : ", r1);
    const racional r2 = devolveRacional(i2, j2);
    mostraRacional("Segundo numero racional : ", r2);

    const char* rotuloSoma = "Soma dos numeros racionais r1 e r2 : ";
    if (cabeSomaRacional(r1, r2)) {
        mostraRacional(rotuloSoma, devolveSomaRacional(r1, r2));
    } else {
        std::cout << std::endl << rotuloSoma << "fora do intervalo" << std::endl;
    }

    const racional pr = devolveProdutoRacional(r1, r2);
    mostraRacional("Produto dos numeros racionais r1 e r2 : ", pr);
    const racional qr = devolveQuocienteRacional(r1, r2);
    mostraRacional("Quociente dos numeros racionais r1 e r2 : ", qr);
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

// >>> copy colheInteiro: cadastro racionais
//     in cadastro: "entrada& e" for "std::istream& in"
//     in cadastro: "pulaBrancos(e);" for "in >> std::ws;"
//     in cadastro: "espia(e)" for "in.peek()"
//     in cadastro: "pega(e);" for "in.get();"
//     in cadastro: "colheInteiro(e, num)" for "colheInteiro(in, num)"
// Takes the characters of an integer: an optional sign and digits; it stops
// before the first that cannot continue it. False when that one is a
// decimal mark, so that 10.5 typed for an integer is refused rather than
// read as two numbers, and for a number longer than TAM_NUMERO. Kept here
// because the libraries' own stream reads differ at the edges.
bool colheInteiro(std::istream& in, std::string& num)
{
    num.clear();
    in >> std::ws;
    for (int c = in.peek();; c = in.peek()) {
        if (c == '+' || c == '-') {
            if (!num.empty()) {
                return true;
            }
        } else if (!(c >= '0' && c <= '9')) {
            return !marca(c);
        }
        if (num.size() == TAM_NUMERO) {
            return false;
        }
        num += static_cast<char>(c);
        in.get();
    }
}

// A 32-bit integer, or a failed read: a number that does not fit fails.
bool leInteiro(std::istream& in, std::int32_t& v)
{
    std::string num;
    const bool isolado = colheInteiro(in, num);
    const bool menos = !num.empty() && num[0] == '-';
    std::size_t i = (!num.empty() && (num[0] == '+' || menos)) ? 1 : 0;
    const bool digitos = i < num.size();
    std::int64_t x = 0;
    const std::int64_t limite = std::int64_t{1} << 31;
    for (; i < num.size() && x <= limite; ++i) {
        x = x * 10 + (num[i] - '0');
    }
    if (menos) {
        x = -x;
    }
    const bool cabe = x >= -limite && x < limite;
    if (!isolado || !digitos || !cabe) {
        return false;
    }
    v = static_cast<std::int32_t>(x);
    return true;
}
// <<< copy colheInteiro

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
