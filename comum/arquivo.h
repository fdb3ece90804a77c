// The opening of a file that a program only reads.
#ifndef COMUM_ARQUIVO_H
#define COMUM_ARQUIVO_H

#include <cstdio>
#include <filesystem>
#include <system_error>

// Opened read only: the file is never written, so a read-only one will do.
// A folder opens as a file on some systems and not on others: either way it
// cannot be read, and is null as a missing file is.
inline std::FILE* abreLeitura(const char* nome)
{
    std::error_code ec;
    if (std::filesystem::is_directory(nome, ec)) {
        return nullptr;
    }
    return std::fopen(nome, "r");
}

#endif
