// What a replaced file carries besides its bytes and mode, on POSIX
// systems: its owner and group, and on Linux its access ACL and its user's
// extended attributes, given to the new file so that nobody gains or loses
// access by the replacement. saida_posix.h includes it.
#ifndef COMUM_ATRIBUTOS_POSIX_H
#define COMUM_ATRIBUTOS_POSIX_H

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/xattr.h>
#endif

// The old file's owner and group given to the new one (fd). A group the
// runner may not give (one it is not in) would leave the runner's own,
// opening the file to that group and closing it to its own: refused, unless
// the mode gives a group nothing. Root keeps a student's file the
// student's, or refuses where the system will not let it (it would
// become root's). A user who is not root makes the file its own, as any
// editor that saves by renaming does.
inline bool mantemDono(int fd, const struct stat& velho)
{
#if defined(__EMSCRIPTEN__) || defined(__wasi__) // a browser's folder has no owners
    (void)fd;
    (void)velho;
    return true;
#else
    struct stat novo {};
    if (fstat(fd, &novo) != 0) {
        return false;
    }
    // The owner and group, else the group alone; what was given is then
    // looked at.
    if ((novo.st_uid != velho.st_uid || novo.st_gid != velho.st_gid)
        && fchown(fd, velho.st_uid, velho.st_gid) != 0
        && fchown(fd, static_cast<uid_t>(-1), velho.st_gid) != 0) {
        errno = 0;
    }
    return fstat(fd, &novo) == 0 && (novo.st_gid == velho.st_gid || (velho.st_mode & 070) == 0)
           && (geteuid() != 0 || novo.st_uid == velho.st_uid);
#endif
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The access ACL, kept as this attribute, and the user's own attributes
// are copied; the others are the system's (security.*, set by its policy)
// or root's (trusted.*). A folder's default ACL is no file's.
const char ACL_ACESSO[] = "system.posix_acl_access";

inline bool copiado(const char* nome)
{
    return std::strcmp(nome, ACL_ACESSO) == 0 || std::strncmp(nome, "user.", 5) == 0;
}

// A list of names or a value, read whole, however it grows meanwhile; an
// empty one where the file system keeps none.
template <typename Le>
bool leTudo(std::vector<char>& buf, Le le)
{
    for (int i = 0; i < 10; ++i) {
        const ssize_t n = le(nullptr, 0);
        if (n < 0) {
            buf.clear();
            return errno == ENOTSUP;
        }
        buf.resize(static_cast<std::size_t>(n));
        const ssize_t m = le(buf.data(), buf.size());
        if (m >= 0) {
            buf.resize(static_cast<std::size_t>(m));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
    return false;
}

// The attributes of the old file (in the open folder) given to the new one
// (fd), and the new file's ACL dropped where the old one has none (the new
// file may have taken the folder's default). The old file is opened as a
// path only, neither read nor written, and its attributes read through
// /proc (a system without it: nothing known, nothing copied). Another
// run's rename since the look at it is no fault: the file there now, that
// run's, carries what it carried. Where one cannot be given, the new file would open or
// close the output to someone: false. The mode is checked again, since an
// ACL sets the group's bits.
inline bool copiaAtributos(int pasta, const char* alvo, const struct stat& velho, int fd)
{
    const int v = openat(pasta, alvo, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (v < 0) {
        return errno == ENOENT; // gone meanwhile: nothing to carry
    }
    struct stat st {};
    if (fstat(v, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(v);
        return false;
    }
    const std::string caminho = "/proc/self/fd/" + std::to_string(v);
    std::vector<char> nomes;
    bool ok = leTudo(nomes, [&](char* b, std::size_t n) { return listxattr(caminho.c_str(), b, n); });
    if (!ok && errno == ENOENT) { // no /proc
        close(v);
        return true;
    }
    bool temAcl = false;
    std::vector<char> valor;
    for (std::size_t i = 0; ok && i < nomes.size(); i += std::strlen(&nomes[i]) + 1) {
        const char* nome = &nomes[i];
        if (!copiado(nome)) {
            continue;
        }
        temAcl = temAcl || std::strcmp(nome, ACL_ACESSO) == 0;
        ok = leTudo(valor, [&](char* b, std::size_t n) { return getxattr(caminho.c_str(), nome, b, n); })
             && fsetxattr(fd, nome, valor.data(), valor.size(), 0) == 0;
    }
    close(v);
    if (ok && !temAcl && fremovexattr(fd, ACL_ACESSO) != 0 && errno != ENODATA
        && errno != ENOTSUP) {
        ok = false;
    }
    struct stat novo {};
    return ok && fstat(fd, &novo) == 0 && (novo.st_mode & 07777) == (velho.st_mode & 07777);
}
#else
inline bool copiaAtributos(int, const char*, const struct stat&, int)
{
    return true;
}
#endif

#endif
