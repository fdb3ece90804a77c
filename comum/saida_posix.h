// saida.h's file calls on POSIX systems (Linux, macOS, emscripten); saida.h
// includes this file after the record saida, nomeNovo and TENTATIVAS, and
// nothing else includes it.
#ifndef COMUM_SAIDA_POSIX_H
#define COMUM_SAIDA_POSIX_H

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A file of a name no other holds, never through a link, or -1 with errno.
inline int criaNova(const std::filesystem::path& alvo, const char* tipo, int acesso, mode_t modo,
                    std::filesystem::path& nome)
{
    for (unsigned i = 0; i < TENTATIVAS; ++i) {
        nome = nomeNovo(alvo, tipo, static_cast<std::uint32_t>(getpid()), i);
        const int fd = open(nome.c_str(), acesso | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The old file's owner and group, where the process may give them (root
// keeps a student's file the student's; a user may give a group of its
// own), then its mode, which must hold: the new file is no wider than it
// from the start.
inline bool copiaDono(int fd, const struct stat& velho)
{
    struct stat novo {};
    if (fstat(fd, &novo) != 0) {
        return false;
    }
#ifndef __EMSCRIPTEN__ // a browser's folder has no owners
    // The owner and group, else the group alone; neither is a failure.
    if ((novo.st_uid != velho.st_uid || novo.st_gid != velho.st_gid)
        && fchown(fd, velho.st_uid, velho.st_gid) != 0
        && fchown(fd, static_cast<uid_t>(-1), velho.st_gid) != 0) {
        errno = 0; // not ours to give
    }
#endif
    const mode_t modo = velho.st_mode & 07777;
    return fchmod(fd, modo) == 0 && fstat(fd, &novo) == 0 && (novo.st_mode & 07777) == modo;
}

inline std::filesystem::path pastaDe(const std::filesystem::path& p)
{
    const std::filesystem::path d = p.parent_path();
    return d.empty() ? std::filesystem::path(".") : d;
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

// Begins the output, before anything is asked or read: false when it cannot
// be written, as one that is not a regular file (a pipe, a device, a folder)
// cannot, nor one that may not be written, nor one whose new file cannot be
// made for any reason but a folder that refuses it (a full disk, no inode
// left, a mode that cannot be kept). The new file is made now, so that a
// refusal later leaves nothing named like the output.
inline bool abreSaida(const char* nome, saida& s)
{
    if (!comecaSaida(nome, s)) {
        return false;
    }
    struct stat velho {};
    struct stat pasta {};
    const bool existia = lstat(s.alvo.c_str(), &velho) == 0;
    const bool ausente = !existia && errno == ENOENT; // errno read before any other call
    const std::filesystem::path dir = pastaDe(s.alvo);
    if ((!existia && !ausente) || (existia && !S_ISREG(velho.st_mode))
        || stat(dir.c_str(), &pasta) != 0) {
        return false;
    }
    int fdVelho = -1;
    if (existia) {
        // Opened, not changed: whether it may be written (kept for a write
        // in place). The same file that was looked at, or none.
        struct stat aberto {};
        fdVelho = open(s.alvo.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fdVelho < 0 || fstat(fdVelho, &aberto) != 0 || aberto.st_dev != velho.st_dev
            || aberto.st_ino != velho.st_ino) {
            if (fdVelho >= 0) {
                close(fdVelho);
            }
            return false;
        }
    }
    if (!existia || !presoNaPasta(velho, pasta)) {
        const mode_t modo = existia ? (velho.st_mode & 0600) : 0666;
        const int fd = criaNova(s.alvo, ".novo-", O_WRONLY, modo, s.nova);
        const int erro = errno;
        if (fd >= 0) {
            if (fdVelho >= 0) {
                close(fdVelho);
            }
            const bool dono = !existia || copiaDono(fd, velho);
            if (!dono) {
                close(fd);
            }
            s.arquivo = dono ? fluxoDe(fd, "w") : nullptr;
            if (!s.arquivo) {
                unlink(s.nova.c_str());
                s.nova.clear();
                return false;
            }
            std::setvbuf(s.arquivo, nullptr, _IOFBF, 1 << 16);
            return true;
        }
        s.nova.clear();
        // Only a folder that may not be written leaves the file in place.
        if ((erro != EACCES && erro != EPERM) || access(dir.c_str(), W_OK | X_OK) == 0) {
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

inline void apagaNova(const saida& s)
{
    unlink(s.nova.c_str());
}

inline bool renomeia(const saida& s)
{
    return rename(s.nova.c_str(), s.alvo.c_str()) == 0;
}

// The rename on the disk too: the folder's entries synced.
inline bool sincronizaPasta(const saida& s)
{
#ifdef __EMSCRIPTEN__ // a browser's folder is in memory
    (void)s;
    return true;
#else
    const int fd = open(pastaDe(s.alvo).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
#endif
}

// A file for a program's own use beside the new output, opened to write and
// read back, gone from the folder as soon as it is made. Null where no new
// file is made.
inline std::FILE* arquivoDeApoio(const saida& s)
{
    if (s.nova.empty()) {
        return nullptr;
    }
    std::filesystem::path nome;
    const int fd = criaNova(s.alvo, ".parcial-", O_RDWR, 0600, nome);
    if (fd < 0) {
        return nullptr;
    }
    if (unlink(nome.c_str()) != 0) {
        close(fd); // it would stay in the folder
        return nullptr;
    }
    return fluxoDe(fd, "w+b");
}

#endif
