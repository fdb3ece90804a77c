// How a program writes its output file: the record and the names of a new
// file here, each platform's file calls in its own file (saida_windows.h,
// saida_posix.h), and the end of an output, the same on both, here again.
#ifndef COMUM_SAIDA_H
#define COMUM_SAIDA_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "memoria.h"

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
// Each platform's abreSaida marks it so first (marcaPendente).
inline saida* saidaPendente = nullptr;
inline void apagaPendente();

inline void marcaPendente(saida& s)
{
    saidaPendente = &s;
    desfazAoFaltar = apagaPendente;
}

// Where a name leads, for Windows (POSIX follows a name a link at a time in
// folders it holds open, saida_posix.h): a symbolic link is followed to its
// target, which need not exist. False for a loop of links, or a link that
// cannot be read.
inline bool alvoDe(const char* nome, std::filesystem::path& alvo)
{
    alvo = nome;
    for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        if (std::filesystem::symlink_status(alvo, ec).type() != std::filesystem::file_type::symlink) {
            return true;
        }
        const std::filesystem::path destino = std::filesystem::read_symlink(alvo, ec);
        if (ec) {
            return false;
        }
        alvo = destino.is_absolute() ? destino : alvo.parent_path() / destino;
    }
    return false;
}

// What Windows' abreSaida does first: nothing made yet, and the file that
// is replaced found.
inline bool comecaSaida(const char* nome, saida& s)
{
    s.nova.clear();
    s.arquivo = nullptr;
    s.erro = false;
    marcaPendente(s);
    return alvoDe(nome, s.alvo);
}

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

const unsigned TENTATIVAS = 100;

// Each platform's abreSaida, preparaSaida, sincroniza, apagaNova, renomeia
// and sincronizaPasta.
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

// Bytes of the output.
inline void escreve(saida& s, std::string_view texto)
{
    if (std::fwrite(texto.data(), 1, texto.size(), s.arquivo) != texto.size()) {
        s.erro = true;
    }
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
    bool ok = !s.erro && sincroniza(s.arquivo) && !std::ferror(s.arquivo);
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
