// Where an output's name leads on POSIX systems, folder by folder: each
// link read in the folder that holds it, each folder opened without
// following a link, so that the folder found is the one worked in however
// the path is swapped meanwhile; and what that folder allows. saida_posix.h
// includes it.
#ifndef COMUM_PASTA_POSIX_H
#define COMUM_PASTA_POSIX_H

#include <cerrno>
#include <cstddef>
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
// nor be removed again. Read from the folder as held (statx), so that one
// that may be written but not listed (a drop folder, 1733) is told too.
inline bool soAcrescenta(int pasta)
{
#if defined(__linux__) && defined(STATX_ATTR_APPEND)
    struct statx st {};
    if (statx(pasta, "", AT_EMPTY_PATH, 0, &st) == 0
        && (st.stx_attributes_mask & STATX_ATTR_APPEND) != 0) {
        return (st.stx_attributes & STATX_ATTR_APPEND) != 0;
    }
#endif
#if defined(__linux__) && defined(FS_IOC_GETFLAGS) && defined(FS_APPEND_FL)
    // A file system that reports no attributes to statx: asked through an
    // open of the folder, where it may be listed.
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

#endif
