// How a program writes its output file.
#ifndef COMUM_SAIDA_H
#define COMUM_SAIDA_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "console.h" // <windows.h>, on Windows

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// The output file, replaced only by a whole new one: written as a new file
// of this run's own beside it (beside a link's target, so that a link stays
// the link it was), made exclusively, never through a link, with the old
// file's mode and owner, put on disk and renamed over the old one once
// complete, so that a failure, a kill or a power cut leaves the old file or
// the new one whole. Where the folder refuses a new file, or where the old
// file could be written but not replaced, it is written in place.
struct saida {
    std::filesystem::path alvo; // the file replaced: a link's target
    std::filesystem::path nova; // the new file; empty when written in place
    std::FILE* arquivo;         // where the output is written
    bool erro;                  // a step outside the writes failed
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

// What both platforms' abreSaida do first: nothing made yet, and the file
// that is replaced found.
inline bool comecaSaida(const char* nome, saida& s)
{
    s.nova.clear();
    s.arquivo = nullptr;
    s.erro = false;
    return alvoDe(nome, s.alvo);
}

// The name of a new file: the output's, a kind (".novo-", ".parcial-") and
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

#ifdef _WIN32

// A handle as a C stream, in text mode (CR LF line ends) or binary.
inline std::FILE* arquivoDe(HANDLE h, bool binario, const char* modo)
{
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), 0);
    if (fd < 0) {
        CloseHandle(h);
        return nullptr;
    }
    _setmode(fd, binario ? _O_BINARY : _O_TEXT);
    std::FILE* f = _fdopen(fd, modo);
    if (!f) {
        _close(fd);
    }
    return f;
}

// A file of a name no other holds (CREATE_NEW), or INVALID_HANDLE_VALUE
// with the system's error.
inline HANDLE criaNova(const std::filesystem::path& alvo, const char* tipo, DWORD acesso,
                       DWORD opcoes, std::filesystem::path& nome)
{
    for (unsigned i = 0; i < TENTATIVAS; ++i) {
        nome = nomeNovo(alvo, tipo, GetCurrentProcessId(), i);
        const HANDLE h = CreateFileW(nome.c_str(), acesso, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL | opcoes, nullptr);
        const DWORD e = GetLastError();
        if (h != INVALID_HANDLE_VALUE || (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS)) {
            return h;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// Begins the output, before anything is asked or read: false when it cannot
// be written, as one that is not a regular file (a pipe, a device, a folder)
// cannot, nor one that may not be written, nor one whose new file cannot be
// made for any reason but a folder that refuses it. The new file is made
// now, so that a refusal later leaves nothing named like the output.
inline bool abreSaida(const char* nome, saida& s)
{
    if (!comecaSaida(nome, s)) {
        return false;
    }
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(s.alvo, ec);
    const bool existia = st.type() != std::filesystem::file_type::not_found;
    if (existia && (ec || !std::filesystem::is_regular_file(st))) {
        return false;
    }
    HANDLE velho = INVALID_HANDLE_VALUE;
    bool preso = false; // may be written but not replaced
    if (existia) {
        const DWORD todos = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        velho = CreateFileW(s.alvo.c_str(), GENERIC_WRITE, todos, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (velho == INVALID_HANDLE_VALUE) {
            return false;
        }
        // Open in another program that does not share its deletion, it
        // cannot be renamed over.
        const HANDLE apaga =
            CreateFileW(s.alvo.c_str(), DELETE, todos, nullptr, OPEN_EXISTING, 0, nullptr);
        preso = apaga == INVALID_HANDLE_VALUE;
        if (!preso) {
            CloseHandle(apaga);
        }
    }
    if (!preso) {
        const HANDLE h = criaNova(s.alvo, ".novo-", GENERIC_WRITE, 0, s.nova);
        if (h != INVALID_HANDLE_VALUE) {
            if (velho != INVALID_HANDLE_VALUE) {
                CloseHandle(velho);
            }
            s.arquivo = arquivoDe(h, false, "w");
            if (!s.arquivo) {
                DeleteFileW(s.nova.c_str());
            }
            return s.arquivo != nullptr;
        }
        // A fresh name refused: the folder may not be written.
        const bool recusa = GetLastError() == ERROR_ACCESS_DENIED;
        s.nova.clear();
        if (!recusa) {
            if (velho != INVALID_HANDLE_VALUE) {
                CloseHandle(velho);
            }
            return false;
        }
    }
    if (velho == INVALID_HANDLE_VALUE) {
        return false;
    }
    s.arquivo = arquivoDe(velho, false, "w");
    return s.arquivo != nullptr;
}

// Right before the output is written: in place, the old file is emptied
// only now.
inline void preparaSaida(saida& s)
{
    if (s.nova.empty() && (std::fflush(s.arquivo) != 0 || _chsize(_fileno(s.arquivo), 0) != 0)) {
        s.erro = true;
    }
}

// The written bytes on the disk.
inline bool sincroniza(std::FILE* f)
{
    return std::fflush(f) == 0
           && FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))) != 0;
}

inline void apagaNova(const saida& s)
{
    DeleteFileW(s.nova.c_str());
}

inline bool renomeia(const saida& s)
{
    return MoveFileExW(s.nova.c_str(), s.alvo.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The folder's entries are written through by the rename itself.
inline bool sincronizaPasta(const saida&)
{
    return true;
}

// A file for a program's own use beside the new output, opened to write and
// read back, gone from the folder once closed in any way. Null where no new
// file is made.
inline std::FILE* arquivoDeApoio(const saida& s)
{
    if (s.nova.empty()) {
        return nullptr;
    }
    std::filesystem::path nome;
    const HANDLE h = criaNova(s.alvo, ".parcial-", GENERIC_READ | GENERIC_WRITE | DELETE,
                              FILE_FLAG_DELETE_ON_CLOSE, nome);
    return h == INVALID_HANDLE_VALUE ? nullptr : arquivoDe(h, true, "w+b");
}

#else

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
    const std::filesystem::path dir = pastaDe(s.alvo);
    if ((!existia && errno != ENOENT) || (existia && !S_ISREG(velho.st_mode))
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

// Bytes of the output.
inline void escreve(saida& s, const std::string& texto)
{
    if (std::fwrite(texto.data(), 1, texto.size(), s.arquivo) != texto.size()) {
        s.erro = true;
    }
}

// Drops the output: the old file stays as it was, and the new one goes.
inline void descartaSaida(saida& s)
{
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
