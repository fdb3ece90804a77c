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

#ifdef __linux__ // the folder's append-only attribute
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

// A folder passed through or worked in, never listed: O_PATH where the
// system has it, so that a folder one may enter but not list will do.
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
const int PASTA_SO = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
const int PASTA_SO = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The links followed from the output's name, at most, as the kernel's 40.
const int LINKS = 40;

inline void trocaPasta(int& pasta, int nova)
{
    if (pasta >= 0) {
        close(pasta);
    }
    pasta = nova;
}

// Whether a link found in a folder may be followed: in a sticky folder that
// anyone may write (as /tmp), only a link of the runner's or of the folder's
// owner, as the kernel's protected links allow a shell's > (for root too).
inline bool podeSeguir(int pasta, const struct stat& link)
{
    struct stat p {};
    if (fstat(pasta, &p) != 0) {
        return false;
    }
    const bool publica = (p.st_mode & S_ISVTX) != 0 && (p.st_mode & S_IWOTH) != 0;
    return !publica || link.st_uid == geteuid() || link.st_uid == p.st_uid;
}

// A link's text, read in the folder that holds it.
inline bool leLink(int pasta, const std::string& nome, std::string& texto)
{
    char buf[4096];
    const ssize_t n = readlinkat(pasta, nome.c_str(), buf, sizeof buf);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf) {
        return false;
    }
    texto.assign(buf, static_cast<std::size_t>(n));
    return true;
}

// Where the output's name leads: the folder that holds the file replaced,
// opened (pasta), and its name there (alvo), which need not exist. False,
// with nothing left open, for a loop of links, a link that may not be
// followed, a name that ends in a slash, or a folder on the way that cannot
// be opened.
inline bool achaAlvo(const char* nome, int& pasta, std::string& alvo)
{
    pasta = open(".", PASTA_SO);
    std::string resto = nome;
    int links = 0;
    while (pasta >= 0 && !resto.empty()) {
        if (resto[0] == '/') {
            trocaPasta(pasta, open("/", PASTA_SO));
            resto.erase(0, resto.find_first_not_of('/'));
            continue;
        }
        const std::size_t barra = resto.find('/');
        const bool ultimo = barra == std::string::npos;
        const std::string parte = resto.substr(0, barra);
        const std::size_t seguinte = ultimo ? barra : resto.find_first_not_of('/', barra);
        const std::string depois = seguinte == std::string::npos ? "" : resto.substr(seguinte);
        if (!ultimo && depois.empty()) {
            break; // a folder's name
        }
        struct stat st {};
        if (fstatat(pasta, parte.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (ultimo && errno == ENOENT) {
                alvo = parte;
                return true;
            }
            break;
        }
        if (S_ISLNK(st.st_mode)) {
            std::string texto;
            if (++links > LINKS || !podeSeguir(pasta, st) || !leLink(pasta, parte, texto)) {
                break;
            }
            resto = ultimo ? texto : texto + "/" + depois;
            continue;
        }
        if (ultimo) {
            alvo = parte;
            return true;
        }
        const int fd = openat(pasta, parte.c_str(), PASTA_SO | O_NOFOLLOW);
        if (fd < 0 && (errno == ELOOP || errno == ENOTDIR) && ++links <= LINKS) {
            continue; // swapped for a link since it was looked at: looked at again
        }
        trocaPasta(pasta, fd);
        resto = depois;
    }
    trocaPasta(pasta, -1);
    return false;
}

// Whether the folder keeps every name made in it (Linux's append-only
// attribute, chattr +a): a new file there could neither replace the output
// nor be removed again.
inline bool soAcrescenta(int pasta)
{
#if defined(__linux__) && defined(FS_IOC_GETFLAGS) && defined(FS_APPEND_FL)
    const int fd = openat(pasta, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false; // not listable: no attribute to read, none assumed
    }
    int marcas = 0;
    const bool sim = ioctl(fd, FS_IOC_GETFLAGS, &marcas) == 0 && (marcas & FS_APPEND_FL) != 0;
    close(fd);
    return sim;
#else
    (void)pasta;
    return false;
#endif
}

// The open folder let go: the output needs it no more.
inline void largaPasta(saida& s)
{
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

// The old file's owner and group, where the process may give them (root
// keeps a student's file the student's; a user may give a group of its
// own), then its mode, which must hold: the new file is no wider than it
// from the start. The old file is one of the same open folder.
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

// The new file, made now with the old one's owner and mode, as the output.
inline bool abreNova(saida& s, bool existia, const struct stat& velho, int fd)
{
    const bool dono = !existia || copiaDono(fd, velho);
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
        const int fd = criaNova(s, ".novo-", O_WRONLY, modo, s.nova);
        const int erro = errno;
        if (fd >= 0) {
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

// A file for a program's own use beside the new output, opened to write and
// read back, gone from the folder as soon as it is made. Null where no new
// file is made.
inline std::FILE* arquivoDeApoio(const saida& s)
{
    if (s.nova.empty()) {
        return nullptr;
    }
    std::filesystem::path nome;
    const int fd = criaNova(s, ".parcial-", O_RDWR, 0600, nome);
    if (fd < 0) {
        return nullptr;
    }
    if (unlinkat(s.pasta, nome.c_str(), 0) != 0) {
        close(fd); // it would stay in the folder
        return nullptr;
    }
    return fluxoDe(fd, "w+b");
}

#endif
