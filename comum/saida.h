// How a program writes its output file: the record and the names of a new
// file in saida_nova.h, each platform's file calls in its own file
// (saida_windows.h, saida_posix.h), and the begin and end of an output, the
// same on both, here.
#ifndef COMUM_SAIDA_H
#define COMUM_SAIDA_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "memoria.h"
#include "saida_nova.h"

// Each platform's comecaSaida, reservaSaida, preparaSaida, cortaNoLugar,
// sincroniza, apagaNova, renomeia and sincronizaPasta.
#ifdef _WIN32
#include "saida_windows.h"
#else
#include "saida_posix.h"
#endif

// Called where no allocation may be: the pending new file closed and
// removed, so the old file stays as it was.
inline void apagaPendente()
{
    saida* s = saidaPendente;
    saidaPendente = nullptr;
    if (!s || s->nova.empty()) {
        return;
    }
    if (s->arquivo) {
        std::fclose(s->arquivo);
        s->arquivo = nullptr;
    }
    apagaNova(*s);
}

// Begins the output, before anything is asked or read, as each platform's
// comecaSaida says: false when it cannot be written, or when it is the
// file the run reads (entrada, where there is one). Marked pending first,
// so that a run ended for want of memory removes its new file.
inline bool abreSaida(const char* nome, saida& s, std::FILE* entrada = nullptr)
{
    s.nova.clear();
    s.arquivo = nullptr;
    s.erro = false;
    s.pasta = -1;
    saidaPendente = &s;
    desfazAoFaltar = apagaPendente;
    return comecaSaida(nome, s, entrada);
}

// Whether the output is written in place, over the old file's bytes (no
// new file could replace it): what is written must then be known whole
// before the first byte (preparaSaida).
inline bool emLugar(const saida& s)
{
    return s.arquivo && s.nova.empty();
}

// Bytes of the output; none once a step failed (in place, the old file is
// then left as it was).
inline void escreve(saida& s, const char* bytes, std::size_t n)
{
    if (!s.erro && std::fwrite(bytes, 1, n, s.arquivo) != n) {
        s.erro = true;
    }
}

inline void escreve(saida& s, const std::string& texto)
{
    escreve(s, texto.data(), texto.size());
}

// Drops the output: the old file stays as it was, and the new one goes.
inline void descartaSaida(saida& s)
{
    saidaPendente = nullptr;
    if (s.arquivo) { // none when the output could not be opened
        std::fclose(s.arquivo);
    }
    s.arquivo = nullptr;
    if (!s.nova.empty()) {
        apagaNova(s);
    }
}

// Ends the output: the new file, complete and on the disk, takes the old
// one's place. False when any step failed; the old file is untouched unless
// the rename was done and only the folder's sync failed after it.
inline bool fechaSaida(saida& s)
{
    saidaPendente = nullptr; // nothing here allocates before the rename
    bool ok = !s.erro && cortaNoLugar(s) && sincroniza(s.arquivo) && !std::ferror(s.arquivo);
    ok = std::fclose(s.arquivo) == 0 && ok;
    s.arquivo = nullptr;
    if (s.nova.empty()) {
        return ok;
    }
    if (!ok || !renomeia(s)) {
        apagaNova(s);
        return false;
    }
    return sincronizaPasta(s);
}

#endif
