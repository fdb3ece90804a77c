// saida.h's file calls on POSIX systems (Linux, macOS, emscripten), which
// only saida.h includes.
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
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "atributos_posix.h"
#include "pasta_posix.h"
#include "saida_nova.h"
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

// Whether the old file, in a sticky folder that others may write (as
// /tmp), belongs to neither the runner nor the folder's owner: refused, as
// the kernel's protected_regular refuses a shell's > there (for root too),
// so that the runner's data never goes into a file that user owns and may
// read.
inline bool deOutroNaPasta(const struct stat& velho, const struct stat& pasta)
{
    return (pasta.st_mode & S_ISVTX) != 0 && (pasta.st_mode & (S_IWGRP | S_IWOTH)) != 0
           && velho.st_uid != geteuid() && velho.st_uid != pasta.st_uid;
}

// Whether the old file, in a sticky folder, is the folder owner's, which
// this user may write but not rename over: only its owner, the folder's or
// root may.
inline bool presoNaPasta(const struct stat& velho, const struct stat& pasta)
{
    const uid_t eu = geteuid();
    return (pasta.st_mode & S_ISVTX) != 0 && eu != 0 && velho.st_uid != eu && pasta.st_uid != eu;
}

inline bool mesmoArquivo(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the old file is the run's own input (a hard link, or a link to
// it): written, it would destroy what is read.
inline bool eEntrada(const struct stat& velho, std::FILE* entrada)
{
    struct stat e {};
    return entrada && fstat(fileno(entrada), &e) == 0 && mesmoArquivo(velho, e);
}

inline std::FILE* fluxoDe(int fd, const char* modo)
{
    std::FILE* f = fdopen(fd, modo);
    if (!f) {
        close(fd);
    }
    return f;
}

// The old file looked at, never opened (an open to write would tell a
// watcher it was written, and break a file server's lease): existia false
// where there is none; false where it cannot be looked at, is no regular
// file, or may not be written by this process's ids.
inline bool olhaVelho(const saida& s, struct stat& velho, bool& existia)
{
    existia = fstatat(s.pasta, s.alvo.c_str(), &velho, AT_SYMLINK_NOFOLLOW) == 0;
    if (!existia) {
        return errno == ENOENT; // errno read before any other call
    }
    // By the ids an open would be judged by: the effective ones, asked for
    // only where they differ (a browser's folder takes no such flag).
    const int ids = geteuid() == getuid() && getegid() == getgid() ? 0 : AT_EACCESS;
    return S_ISREG(velho.st_mode) && faccessat(s.pasta, s.alvo.c_str(), W_OK, ids) == 0;
}

// The old file opened to be written in place, the one looked at, or -1.
inline int abreNoLugar(const saida& s, const struct stat& velho)
{
    const int fd = openat(s.pasta, s.alvo.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat aberto {};
    if (fd >= 0 && (fstat(fd, &aberto) != 0 || !mesmoArquivo(aberto, velho))) {
        close(fd);
        return -1;
    }
    return fd;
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

// Begins the output in its open folder: as comecaSaida says.
inline bool comecaNaPasta(saida& s, std::FILE* entrada)
{
    struct stat pasta {};
    struct stat velho {};
    bool existia = false;
    if (fstat(s.pasta, &pasta) != 0 || soAcrescenta(s.pasta) || !olhaVelho(s, velho, existia)
        || (existia && (deOutroNaPasta(velho, pasta) || eEntrada(velho, entrada)))) {
        return false;
    }
    if (!existia || !presoNaPasta(velho, pasta)) {
        const mode_t modo = existia ? (velho.st_mode & 0600) : 0666;
        // Read and write: obesos moves its lines back once their count is known.
        const int fd = criaNova(s, ".novo-", O_RDWR, modo, s.nova);
        const int erro = errno;
        if (fd >= 0) {
            marcaNova(s.pasta, s.nova.c_str()); // what a signal that ends the run removes
            return abreNova(s, existia, velho, fd);
        }
        s.nova.clear();
        // Only a folder that may not be written leaves the file in place.
        if ((erro != EACCES && erro != EPERM) || faccessat(s.pasta, ".", W_OK | X_OK, 0) == 0) {
            return false;
        }
    }
    const int fd = existia ? abreNoLugar(s, velho) : -1;
    s.arquivo = fd >= 0 ? fluxoDe(fd, "w") : nullptr;
    return s.arquivo != nullptr;
}

// Begins the output, before anything is asked or read: false when it cannot
// be written, as one that is not a regular file (a pipe, a device, a folder)
// cannot, nor one that may not be written, nor one behind a link that may
// not be followed, nor one in a folder that keeps every name (append-only),
// nor another user's in a sticky folder, nor the run's own input (entrada,
// where there is one), nor one whose new file cannot be made for any reason
// but a folder that refuses it (a full disk, no inode left, a mode that
// cannot be kept). The new file is made now, so that a refusal later leaves
// nothing named like the output. The folder stays open while a new file is
// pending. s comes cleared, with no folder (abreSaida).
inline bool comecaSaida(const char* nome, saida& s, std::FILE* entrada)
{
    std::string alvo;
    if (!achaAlvo(nome, s.pasta, alvo)) {
        return false;
    }
    s.alvo = alvo;
    const bool ok = comecaNaPasta(s, entrada);
    if (s.nova.empty()) {
        largaPasta(s); // written in place, or refused
    }
    return ok;
}

// Room for n bytes from the file's start, taken where the system can
// (Linux's fallocate, the file's size and bytes left as they are), else
// checked free: a full disk is then told here, not part way through a
// write.
inline bool reserva(int fd, std::uintmax_t n)
{
    if (n == 0) {
        return true;
    }
#ifdef __linux__
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(n)) == 0) {
        return true;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        return false;
    }
#endif
    struct statvfs v {};
    struct stat st {};
    if (fstatvfs(fd, &v) != 0 || fstat(fd, &st) != 0) {
        return true; // nothing known: the writes tell
    }
    const std::uintmax_t tem = static_cast<std::uintmax_t>(st.st_blocks) * 512;
    const std::uintmax_t livre =
        static_cast<std::uintmax_t>(geteuid() == 0 ? v.f_bfree : v.f_bavail) * v.f_frsize;
    return n <= tem || n - tem <= livre;
}

// Room for the output's n bytes, now: false on a full disk.
inline bool reservaSaida(saida& s, std::uintmax_t n)
{
    return reserva(fileno(s.arquivo), n);
}

// Right before the output's n bytes are written: in place, the old file
// locked against runs at once until it is closed, and room for them
// reserved, so that a full disk leaves it as it was; it is cut to what was
// written only at the end (cortaNoLugar). Where that fails, nothing is
// written.
inline void preparaSaida(saida& s, std::uintmax_t n)
{
    if (s.nova.empty()
        && (std::fflush(s.arquivo) != 0 || flock(fileno(s.arquivo), LOCK_EX) != 0
            || !reserva(fileno(s.arquivo), n))) {
        s.erro = true;
    }
}

// In place, once written: the old file's bytes past the new ones cut.
inline bool cortaNoLugar(saida& s)
{
    if (!s.nova.empty()) {
        return true;
    }
    const off_t fim = std::fflush(s.arquivo) == 0 ? ftello(s.arquivo) : -1;
    return fim >= 0 && ftruncate(fileno(s.arquivo), fim) == 0;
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
    // A folder that may be written but not listed (a drop folder, 1733)
    // cannot be opened to be synced: the rename is done all the same.
    const int fd = openat(s.pasta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 ? (fsync(fd) == 0 || errno == EINVAL) : errno == EACCES;
    if (fd >= 0) {
        close(fd);
    }
    largaPasta(s);
    return ok;
#endif
}

#endif
