// What is typed on standard input, read a byte at a time: as it comes or,
// from a Windows console read as characters, the characters typed as UTF-8,
// a line at a time; and the numbers in it.
#ifndef COMUM_ENTRADA_H
#define COMUM_ENTRADA_H

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "console.h"
#include "marca.h"
#include "numero.h"

struct entrada {
    std::string adiante; // bytes taken ahead of the reads
    std::size_t pos;     // the next of them
    bool console;        // a Windows console, read as characters
    bool comecou;        // the first byte has been asked for
    bool acabou;         // the input has ended, and stays so
    bool utf16;          // it begins with a UTF-16 mark, and is not read
};

// caracteres: a Windows console is read as the characters typed, kept as
// UTF-8 whatever its code page; otherwise as the bytes its C runtime gives.
inline entrada abreEntrada(bool caracteres)
{
    entrada e{std::string(), 0, false, false, false, false};
#ifdef _WIN32
    e.console = caracteres && consoleWindows();
#else
    static_cast<void>(caracteres);
#endif
    return e;
}

// Takes the UTF-8 mark that may start input redirected from a file; the
// bytes of a mark begun but not finished stay to be read.
inline void pulaMarcaUtf8(entrada& e)
{
    std::streambuf* buf = std::cin.rdbuf();
    while (e.adiante.size() < 3
           && buf->sgetc() == static_cast<unsigned char>(MARCA_UTF8[e.adiante.size()])) {
        e.adiante += static_cast<char>(buf->sbumpc());
    }
    if (marcaUtf8(e.adiante.data(), e.adiante.data() + e.adiante.size())) {
        e.adiante.clear();
    }
}

// Input redirected from a file saved as UTF-16 (Notepad's "Unicode", a
// redirect in Windows PowerShell) begins with its mark: it is then not read
// at all, its end taken as reached, and the dialogue names it (erroEntrada).
// A first byte that may begin a mark is taken ahead, to be read as ever.
inline void recusaUtf16(entrada& e)
{
    std::streambuf* buf = std::cin.rdbuf();
    const int c = buf->sgetc();
    if (c != 0xFF && c != 0xFE) {
        return;
    }
    e.adiante += static_cast<char>(buf->sbumpc());
    const int d = buf->sgetc();
    if (d == FIM) {
        return;
    }
    const char marca[2] = {e.adiante[0], static_cast<char>(d)};
    if (marcaUtf16(marca, marca + 2)) {
        e.adiante.clear();
        e.utf16 = true;
        e.acabou = true;
    }
}

// The message of a dialogue whose answer could not be read: its own, or
// for input saved as UTF-16 what to do.
inline std::string erroEntrada(const entrada& e, const char* texto)
{
    return e.utf16 ? "entrada em UTF-16; salve-a como UTF-8" : texto;
}

// The next byte typed, not taken; FIM at the end of the input. What was
// shown is flushed before the input is waited for, as a stream tied to the
// console's output has it, so that a prompt is seen before its answer.
inline int espia(entrada& e)
{
    if (!e.comecou) {
        e.comecou = true;
        std::cout.flush();
        if (!e.console) {
            recusaUtf16(e);
            if (e.adiante.empty() && !e.utf16) {
                pulaMarcaUtf8(e);
            }
        }
    }
    if (e.pos < e.adiante.size()) {
        return static_cast<unsigned char>(e.adiante[e.pos]);
    }
    if (e.acabou) {
        return FIM;
    }
    std::cout.flush();
#ifdef _WIN32
    if (e.console) {
        e.pos = 0;
        return linhaConsole(e.adiante, e.acabou) ? static_cast<unsigned char>(e.adiante[0]) : FIM;
    }
#endif
    const int c = std::cin.rdbuf()->sgetc();
    e.acabou = c == FIM;
    return c;
}

// The next byte typed, taken; FIM at the end of the input.
inline int pega(entrada& e)
{
    const int c = espia(e);
    if (e.pos < e.adiante.size()) {
        ++e.pos;
    } else if (c != FIM) {
        std::cin.rdbuf()->sbumpc();
    }
    return c;
}

inline void pulaBrancos(entrada& e)
{
    while (branco(espia(e))) {
        pega(e);
    }
}

// Takes the text of the next number into num, after blanks: the characters
// the number rule takes, up to the first that cannot continue it. False
// when that one does not leave the number whole, and for a number longer
// than TAM_NUMERO.
inline bool colheNumero(entrada& e, bool real, std::string& num)
{
    num.clear();
    pulaBrancos(e);
    numeroLido n = numeroNovo(real);
    for (int c = espia(e);; c = espia(e)) {
        const char ch = static_cast<char>(c);
        if (c == FIM || fimNumero(n, &ch, &ch + 1) == &ch) {
            return terminaNumero(c);
        }
        if (num.size() == TAM_NUMERO) {
            return false;
        }
        num += ch;
        pega(e);
    }
}

// A 32-bit integer, or a failed read.
inline bool leInteiro(entrada& e, std::int32_t& v)
{
    std::string num;
    return colheNumero(e, false, num) && numeroInteiro(num.data(), num.data() + num.size(), v);
}

// A double or a single-precision value, or a failed read.
template <typename Real>
bool leReal(entrada& e, Real& v)
{
    std::string num;
    return colheNumero(e, true, num) && numeroReal(num.data(), num.data() + num.size(), v);
}

#endif
