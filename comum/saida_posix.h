// saida.h's file calls on POSIX systems (Linux, macOS, emscripten); saida.h
// includes this file after the record saida, nomeNovo and TENTATIVAS, and
// nothing else includes it.
//
// Every call on the output is made in one folder, opened once: the name is
// followed a link at a time from the working folder, each link read in the
// folder that holds it and each folder opened without following a link, and
// then the checks, the new file, its owner and mode and the rename are all
// relative to that open folder. What was checked is what is replaced,
// whatever another user swaps in the path meanwhile.
#ifndef COMUM_SAIDA_POSIX_H
#define COMUM_SAIDA_POSIX_H

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "atributos_posix.h"
#include "pasta_posix.h"
#include "sinais.h"

// The open folder let go: the output needs it no more, nor a signal's
// handler (sinais.h), its new file by then removed or renamed.
inline void largaPasta(saida& s)
{
    largaNova();
    trocaPasta(s.pasta, -1);
}

// The new file removed from its folder, which is then let go; once only.
inline void apagaNova(saida& s)
{
    if (s.pasta >= 0) {
        unlinkat(s.pasta, s.nova.c_str(), 0);
        largaPasta(s);
    }
}

// A file of a name no other holds in the output's folder, never through a
// link, or -1 with errno.
inline int criaNova(const saida& s, const char* tipo, int acesso, mode_t modo,
                    std::filesystem::path& nome)
{
    for (unsigned i = 0; i < TENTATIVAS; ++i) {
        nome = nomeNovo(s.alvo, tipo, static_cast<std::uint32_t>(getpid()), i);
        const int fd =
            openat(s.pasta, nome.c_str(), acesso | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The old file's owner and group (atributos_posix.h), then its mode, which
// must hold: the new file is no wider than it from the start. The old file
// is one of the same open folder.
inline bool copiaDono(int fd, const struct stat& velho)
{
    struct stat novo {};
    const mode_t modo = velho.st_mode & 07777;
    return mantemDono(fd, velho) && fchmod(fd, modo) == 0 && fstat(fd, &novo) == 0
           && (novo.st_mode & 07777) == modo;
}

// Whether the old file, in a sticky folder (as /tmp), is another user's
// that this one may write but not rename over: only its owner, the
// folder's or root may.
inline bool presoNaPasta(const struct stat& velho, const struct stat& pasta)
{
    const uid_t eu = geteuid();
    return (pasta.st_mode & S_ISVTX) != 0 && eu != 0 && velho.st_uid != eu && pasta.st_uid != eu;
}

inline std::FILE* fluxoDe(int fd, const char* modo)
{
    std::FILE* f = fdopen(fd, modo);
    if (!f) {
        close(fd);
    }
    return f;
}

// The old file looked at and opened to write (not changed), the same one
// both times: fd -1 and existia false where there is none; false where it
// cannot be looked at, is no regular file or may not be written. Another
// run's rename between the look and the open is no fault: looked again.
inline bool abreVelho(const saida& s, struct stat& velho, bool& existia, int& fd)
{
    fd = -1;
    for (unsigned i = 0; i < TENTATIVAS; ++i) {
        existia = fstatat(s.pasta, s.alvo.c_str(), &velho, AT_SYMLINK_NOFOLLOW) == 0;
        if (!existia) {
            return errno == ENOENT; // errno read before any other call
        }
        if (!S_ISREG(velho.st_mode)) {
            return false;
        }
        fd = openat(s.pasta, s.alvo.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT && errno != ELOOP) {
            return false; // not gone nor swapped: it may not be written
        }
        struct stat aberto {};
        if (fd >= 0 && fstat(fd, &aberto) == 0 && aberto.st_dev == velho.st_dev
            && aberto.st_ino == velho.st_ino) {
            return true;
        }
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }
    return false;
}

// The new file, made now with the old one's owner, mode and attributes, as
// the output.
inline bool abreNova(saida& s, bool existia, const struct stat& velho, int fd)
{
    const bool dono =
        !existia || (copiaDono(fd, velho) && copiaAtributos(s.pasta, s.alvo.c_str(), velho, fd));
    if (!dono) {
        close(fd);
    }
    s.arquivo = dono ? fluxoDe(fd, "w") : nullptr;
    if (!s.arquivo) {
        apagaNova(s);
        s.nova.clear();
        return false;
    }
    std::setvbuf(s.arquivo, nullptr, _IOFBF, 1 << 16);
    return true;
}

// Begins the output in its open folder: as abreSaida says.
inline bool comecaNaPasta(saida& s)
{
    struct stat pasta {};
    struct stat velho {};
    bool existia = false;
    int fdVelho = -1;
    if (fstat(s.pasta, &pasta) != 0 || soAcrescenta(s.pasta)
        || !abreVelho(s, velho, existia, fdVelho)) {
        return false;
    }
    if (!existia || !presoNaPasta(velho, pasta)) {
        const mode_t modo = existia ? (velho.st_mode & 0600) : 0666;
        // Read and write: obesos moves its lines back once their count is known.
        const int fd = criaNova(s, ".novo-", O_RDWR, modo, s.nova);
        const int erro = errno;
        if (fd >= 0) {
            marcaNova(s.pasta, s.nova.c_str()); // what a signal that ends the run removes
            if (fdVelho >= 0) {
                close(fdVelho);
            }
            return abreNova(s, existia, velho, fd);
        }
        s.nova.clear();
        // Only a folder that may not be written leaves the file in place.
        if ((erro != EACCES && erro != EPERM) || faccessat(s.pasta, ".", W_OK | X_OK, 0) == 0) {
            if (fdVelho >= 0) {
                close(fdVelho);
            }
            return false;
        }
    }
    if (fdVelho < 0) {
        return false;
    }
    s.arquivo = fluxoDe(fdVelho, "w");
    return s.arquivo != nullptr;
}

// Begins the output, before anything is asked or read: false when it cannot
// be written, as one that is not a regular file (a pipe, a device, a folder)
// cannot, nor one that may not be written, nor one behind a link that may
// not be followed, nor one in a folder that keeps every name (append-only),
// nor one whose new file cannot be made for any reason but a folder that
// refuses it (a full disk, no inode left, a mode that cannot be kept). The
// new file is made now, so that a refusal later leaves nothing named like
// the output. The folder stays open while a new file is pending.
inline bool abreSaida(const char* nome, saida& s)
{
    s.nova.clear();
    s.arquivo = nullptr;
    s.erro = false;
    s.pasta = -1;
    marcaPendente(s);
    std::string alvo;
    if (!achaAlvo(nome, s.pasta, alvo)) {
        return false;
    }
    s.alvo = alvo;
    const bool ok = comecaNaPasta(s);
    if (s.nova.empty()) {
        largaPasta(s); // written in place, or refused
    }
    return ok;
}

// Right before the output is written: in place, the old file is emptied
// only now.
inline void preparaSaida(saida& s)
{
    if (s.nova.empty() && (std::fflush(s.arquivo) != 0 || ftruncate(fileno(s.arquivo), 0) != 0)) {
        s.erro = true;
    }
}

// The written bytes on the disk (a file system with no such sync has
// nothing more to do).
inline bool sincroniza(std::FILE* f)
{
    return std::fflush(f) == 0 && (fsync(fileno(f)) == 0 || errno == EINVAL);
}

inline bool renomeia(const saida& s)
{
    return renameat(s.pasta, s.nova.c_str(), s.pasta, s.alvo.c_str()) == 0;
}

// The rename on the disk too: the folder's entries synced, and the folder
// let go.
inline bool sincronizaPasta(saida& s)
{
#ifdef __EMSCRIPTEN__ // a browser's folder is in memory
    largaPasta(s);
    return true;
#else
    const int fd = openat(s.pasta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && (fsync(fd) == 0 || errno == EINVAL);
    if (fd >= 0) {
        close(fd);
    }
    largaPasta(s);
    return ok;
#endif
}

#endif
