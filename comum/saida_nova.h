// An output's record and the name of its new file, which saida.h and each
// platform's file calls (saida_posix.h, saida_windows.h) share.
#ifndef COMUM_SAIDA_NOVA_H
#define COMUM_SAIDA_NOVA_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>

// The output file, replaced only by a whole new one: written as a new file
// of this run's own beside it (beside a link's target, so that a link stays
// the link it was), made exclusively, never through a link, with the old
// file's mode and owner, put on disk and renamed over the old one once
// complete, so that a failure, a kill or a power cut leaves the old file or
// the new one whole. On POSIX every step is taken in the target's folder,
// opened once. Where the folder refuses a new file, or where the old file
// could be written but not replaced, it is written in place.
struct saida {
    std::filesystem::path alvo; // the file replaced: a link's target (POSIX: its name in pasta)
    std::filesystem::path nova; // the new file; empty when written in place
    std::FILE* arquivo;         // where the output is written
    bool erro;                  // a step outside the writes failed
    int pasta;                  // POSIX: alvo's folder, open while a new file is pending, or -1
};

// The output begun last, until it is ended or dropped: the new file that a
// run ended for want of memory removes (memoria.h), after main's reads.
inline saida* saidaPendente = nullptr;

// The names a new file is tried under, at most.
const unsigned TENTATIVAS = 100;

// The name of a new file: the output's, a kind (".novo-") and
// eight hex digits from the process, the clock and the try, so that two
// runs, or a run and a file left by a killed one, do not meet; a name
// already taken is never used, only tried.
inline std::filesystem::path nomeNovo(const std::filesystem::path& alvo, const char* tipo,
                                      std::uint32_t processo, unsigned tentativa)
{
    const auto agora = std::chrono::steady_clock::now().time_since_epoch().count();
    std::uint32_t v = processo * 2654435761u ^ static_cast<std::uint32_t>(agora)
                      ^ static_cast<std::uint32_t>(agora >> 32) ^ tentativa * 40503u;
    char hex[9];
    for (int i = 7; i >= 0; --i) {
        hex[i] = "0123456789abcdef"[v & 15];
        v >>= 4;
    }
    hex[8] = '\0';
    std::filesystem::path nome = alvo;
    nome += tipo;
    nome += hex;
    return nome;
}

#endif
