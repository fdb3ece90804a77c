// saida.h's file calls on Windows, which only saida.h includes.
// Other processes' handles on an output are met in partilha_windows.h.
#ifndef COMUM_SAIDA_WINDOWS_H
#define COMUM_SAIDA_WINDOWS_H

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "console.h" // <windows.h>
#include "partilha_windows.h"
#include "saida_nova.h"
#include "sinais.h"

#include <fcntl.h>
#include <io.h>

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

// Where a name leads (POSIX follows a name a link at a time in folders it
// holds open, saida_posix.h): a symbolic link is followed to its target,
// which need not exist. False for a loop of links, or a link that cannot be
// read.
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

// A file of a name no other holds (CREATE_NEW), with these attributes and
// flags, or INVALID_HANDLE_VALUE with the system's error. Its deletion is
// shared: the console's Ctrl+C removes it while it is open (sinais.h).
inline HANDLE criaNova(const std::filesystem::path& alvo, const char* tipo, DWORD acesso,
                       DWORD atributos, std::filesystem::path& nome)
{
    for (unsigned i = 0; i < TENTATIVAS; ++i) {
        nome = nomeNovo(alvo, tipo, GetCurrentProcessId(), i);
        const HANDLE h = CreateFileW(nome.c_str(), acesso, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                     nullptr, CREATE_NEW, atributos, nullptr);
        const DWORD e = GetLastError();
        if (h != INVALID_HANDLE_VALUE || (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS)) {
            return h;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// The old file's attributes that its replacement keeps: hidden, system, not
// indexed. Read-only is not among them: such a file may not be written and
// is refused. Archive is the system's: a new file is one to back up.
const DWORD ATRIBUTOS_MANTIDOS =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Whether the old file is the run's own input (a hard link, or a link to
// it): written, it would destroy what is read.
inline bool eEntrada(const BY_HANDLE_FILE_INFORMATION& velho, std::FILE* entrada)
{
    if (!entrada) {
        return false;
    }
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(entrada)));
    BY_HANDLE_FILE_INFORMATION e;
    return GetFileInformationByHandle(h, &e) && e.dwVolumeSerialNumber == velho.dwVolumeSerialNumber
           && e.nFileIndexHigh == velho.nFileIndexHigh && e.nFileIndexLow == velho.nFileIndexLow;
}

// Begins the output, before anything is asked or read: false when it cannot
// be written, as one that is not a regular file (a pipe, a device, a folder)
// cannot, nor one that may not be written, nor one whose new file cannot be
// made for any reason but a folder that refuses it, nor the run's own input
// (entrada, where there is one). The new file is made now, so that a
// refusal later leaves nothing named like the output. s comes cleared
// (abreSaida).
inline bool comecaSaida(const char* nome, saida& s, std::FILE* entrada)
{
    if (!alvoDe(nome, s.alvo)) {
        return false;
    }
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(s.alvo, ec);
    const bool existia = st.type() != std::filesystem::file_type::not_found;
    if (existia && (ec || !std::filesystem::is_regular_file(st))) {
        return false;
    }
    const DWORD todos = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE velho = INVALID_HANDLE_VALUE;
    DWORD atributos = FILE_ATTRIBUTE_NORMAL;
    bool preso = false; // may be written but not replaced
    if (existia) {
        // A read-only file may not be written, whoever runs (Wine's root
        // could open it).
        velho = abreExistente(s.alvo, GENERIC_WRITE, todos);
        BY_HANDLE_FILE_INFORMATION info;
        if (velho == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(velho, &info)
            || (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 || eEntrada(info, entrada)) {
            if (velho != INVALID_HANDLE_VALUE) {
                CloseHandle(velho);
            }
            return false;
        }
        if ((info.dwFileAttributes & ATRIBUTOS_MANTIDOS) != 0) {
            atributos = info.dwFileAttributes & ATRIBUTOS_MANTIDOS;
        }
        // Open in another program that does not share its deletion, it
        // cannot be renamed over; where renames are not POSIX ones, open in
        // another program at all, it cannot either. Known now, it is written
        // in place rather than refused after every question.
        const HANDLE apaga = abreExistente(s.alvo, DELETE, todos);
        preso = apaga == INVALID_HANDLE_VALUE;
        if (!preso) {
            CloseHandle(apaga);
            if (!renomeiaComoPosix(velho)) {
                CloseHandle(velho); // its own handle would count
                preso = abertoNoutro(s.alvo);
                velho = abreExistente(s.alvo, GENERIC_WRITE, todos);
                if (velho == INVALID_HANDLE_VALUE) {
                    return false;
                }
            }
        }
    }
    if (!preso) {
        const HANDLE h = criaNova(s.alvo, ".novo-", GENERIC_WRITE, atributos, s.nova);
        if (h != INVALID_HANDLE_VALUE) {
            if (velho != INVALID_HANDLE_VALUE) {
                CloseHandle(velho);
            }
            marcaNova(s.nova.c_str()); // what the console's Ctrl+C removes
            s.arquivo = arquivoDe(h, false, "w");
            if (!s.arquivo) {
                DeleteFileW(s.nova.c_str());
                largaNova();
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

// Room for the output's n bytes, now, so that a full disk is told before
// anything is asked: the new file's allocation, its size left as it is.
// Where the volume takes no such call, the writes tell.
inline bool reservaSaida(saida& s, std::uintmax_t n)
{
    if (s.nova.empty() || n == 0) {
        return true; // in place, the old file's allocation is not to be cut
    }
    FILE_ALLOCATION_INFO a;
    a.AllocationSize.QuadPart = static_cast<LONGLONG>(n);
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(s.arquivo)));
    return SetFileInformationByHandle(h, FileAllocationInfo, &a, sizeof a) != 0
           || GetLastError() != ERROR_DISK_FULL;
}

// Right before the output's bytes are written: in place, the old file is
// emptied only now.
inline void preparaSaida(saida& s, std::uintmax_t)
{
    if (s.nova.empty() && (std::fflush(s.arquivo) != 0 || _chsize(_fileno(s.arquivo), 0) != 0)) {
        s.erro = true;
    }
}

// In place the old file was emptied before the writes: nothing to cut.
inline bool cortaNoLugar(const saida&)
{
    return true;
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
    largaNova();
}

// A POSIX rename where the system has one; elsewhere (before Windows 10
// 1607, FAT, exFAT, Wine) the classic one, which no open handle of the old
// file may meet: each tried again while another's handle is in the way,
// up to a limit, so that of runs at once the last to finish wins.
inline bool renomeia(const saida& s)
{
    const ULONGLONG inicio = GetTickCount64();
    DWORD pausa = 1;
    bool posix = true;
    for (;;) {
        bool ok = posix && renomeiaPosix(s.nova, s.alvo);
        DWORD erro = GetLastError();
        if (!ok && posix && !vezDeOutro(erro)) {
            posix = false; // none here
        }
        if (!ok && !posix) {
            ok = MoveFileExW(s.nova.c_str(), s.alvo.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                 != 0;
            erro = GetLastError();
        }
        if (ok || !vezDeOutro(erro) || !esperaVez(inicio, ESPERA_FIM_MS, pausa)) {
            return ok;
        }
    }
}

// The folder's entries are written through by the rename itself; the new
// file's name, renamed away, is the console's Ctrl+C's no more.
inline bool sincronizaPasta(const saida&)
{
    largaNova();
    return true;
}

#endif
