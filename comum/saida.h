// How a program writes its output file.
#ifndef COMUM_SAIDA_H
#define COMUM_SAIDA_H

#include <filesystem>
#include <fstream>
#include <system_error>

// The output file, replaced only by a whole new one: written as a new file
// beside it (beside a link's target, so that a link stays the link it was)
// and renamed over it once complete and closed, so that a failure or a kill
// leaves the old file as it was. Where no file can be made beside it (a
// folder that cannot be written, though the file can), it is written in
// place.
struct saida {
    std::filesystem::path alvo; // the file replaced: a link's target
    std::filesystem::path nova; // the new file; empty when written in place
    bool existia;               // alvo was there
    std::filesystem::perms modo; // alvo's, for the new file
};

// Where a name leads: a symbolic link is followed to its target, which need
// not exist. False for a loop of links, or a link that cannot be read.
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

// Begins the output, before anything is asked or read: false when it cannot
// be written, as one that is not a regular file (a pipe, a device, a folder)
// cannot, nor one that may not be written. The new file is made now, so
// that a refusal later leaves nothing named like the output.
inline bool abreSaida(const char* nome, saida& s, std::ofstream& arquivo)
{
    std::error_code ec;
    if (!alvoDe(nome, s.alvo)) {
        return false;
    }
    const std::filesystem::file_status st = std::filesystem::status(s.alvo, ec);
    s.existia = st.type() != std::filesystem::file_type::not_found;
    s.modo = st.permissions();
    if (s.existia) {
        if (ec || !std::filesystem::is_regular_file(st)) {
            return false;
        }
        // Opened to append, it is not changed: only whether it may be written.
        std::ofstream teste(s.alvo, std::ios::out | std::ios::app);
        if (!teste.is_open()) {
            return false;
        }
    }
    s.nova = s.alvo;
    s.nova += ".novo";
    std::filesystem::remove(s.nova, ec); // left by a run that was stopped
    arquivo.open(s.nova, std::ios::out | std::ios::trunc);
    if (arquivo.is_open()) {
        return true;
    }
    s.nova.clear();
    return s.existia;
}

// Right before the output is written: in place, it is opened only now.
inline void preparaSaida(const saida& s, std::ofstream& arquivo)
{
    if (s.nova.empty()) {
        arquivo.open(s.alvo, std::ios::out | std::ios::trunc);
    }
}

// Drops the output: the old file stays as it was.
inline void descartaSaida(const saida& s, std::ofstream& arquivo)
{
    arquivo.close();
    std::error_code ec;
    if (!s.nova.empty()) {
        std::filesystem::remove(s.nova, ec);
    }
}

// Ends the output: the new file, complete and closed, takes the old one's
// place. False when writing failed: the old file is then untouched.
inline bool fechaSaida(const saida& s, std::ofstream& arquivo)
{
    arquivo.close();
    if (s.nova.empty()) {
        return !arquivo.fail();
    }
    std::error_code ec;
    if (!arquivo.fail()) {
        if (s.existia) {
            std::filesystem::permissions(s.nova, s.modo, ec);
        }
        std::filesystem::rename(s.nova, s.alvo, ec);
        if (!ec) {
            return true;
        }
    }
    std::filesystem::remove(s.nova, ec);
    return false;
}

#endif
