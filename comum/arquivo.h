// The opening of a file that a program only reads.
#ifndef COMUM_ARQUIVO_H
#define COMUM_ARQUIVO_H

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "memoria.h"

// Opened read only: the file is never written, so a read-only one will do.
// A folder opens as a file on some systems and not on others: either way it
// cannot be read, and is null as a missing file is. A stream the C library
// has no memory for is too little memory, not a missing file.
inline std::FILE* abreLeitura(const char* nome)
{
    std::error_code ec;
    if (std::filesystem::is_directory(nome, ec)) {
        return nullptr;
    }
    errno = 0;
    std::FILE* f = std::fopen(nome, "r");
    if (!f && errno == ENOMEM) {
        faltaMemoria();
    }
    return f;
}

#endif
