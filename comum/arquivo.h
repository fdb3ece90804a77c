// The opening of a file that a program only reads, and what to say when it
// cannot be read.
#ifndef COMUM_ARQUIVO_H
#define COMUM_ARQUIVO_H

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "memoria.h"

// Opened read only: the file is never written, so a read-only one will do.
// Null where it cannot be opened, with falta true only where it is missing:
// a file that is there but cannot be read (no permission, a folder of that
// name, which opens as a file on some systems and not on others) is not a
// missing one. A stream the C library has no memory for is too little
// memory.
inline std::FILE* abreLeitura(const char* nome, bool& falta)
{
    falta = false;
    std::error_code ec;
    if (std::filesystem::is_directory(nome, ec)) {
        return nullptr;
    }
    errno = 0;
    std::FILE* f = std::fopen(nome, "r");
    if (!f && errno == ENOMEM) {
        faltaMemoria();
    }
    falta = !f && errno == ENOENT;
    return f;
}

// The message for an input that is there but could not be read, at its
// opening or part way.
inline std::string naoLido(const char* nome)
{
    return std::string("nao foi possivel ler ") + nome;
}

#endif
