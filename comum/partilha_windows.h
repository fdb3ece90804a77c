// Windows files that other processes hold open, for saida_windows.h, which
// includes it: the wait for a handle another run holds for a moment,
// whether another program holds a file, and the rename that such handles
// do not stop (POSIX's) or do (the classic one).
#ifndef COMUM_PARTILHA_WINDOWS_H
#define COMUM_PARTILHA_WINDOWS_H

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "console.h" // <windows.h>

// Another run of the programs holds the old file for a moment (from its
// open to its new file made): a step that meets its handle waits, up to a
// limit, for its turn. False once the limit has passed since inicio.
inline bool esperaVez(ULONGLONG inicio, DWORD limite, DWORD& pausa)
{
    if (GetTickCount64() - inicio >= limite) {
        return false;
    }
    Sleep(pausa);
    pausa = pausa < 64 ? pausa * 2 : pausa;
    return true;
}

// How long a run waits for another's handle: at the start, before a file
// is taken as held by another program; at the end, for the rename.
const DWORD ESPERA_INICIO_MS = 2000;
const DWORD ESPERA_FIM_MS = 10000;

// CreateFileW of an existing file, tried again while another's handle
// refuses this sharing.
inline HANDLE abreExistente(const std::filesystem::path& nome, DWORD acesso, DWORD partilha)
{
    const ULONGLONG inicio = GetTickCount64();
    DWORD pausa = 1;
    for (;;) {
        const HANDLE h = CreateFileW(nome.c_str(), acesso, partilha, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION
            || !esperaVez(inicio, ESPERA_INICIO_MS, pausa)) {
            return h;
        }
    }
}

// Whether another program holds the file open, whatever it shares: no
// handle at all lets one that shares nothing be opened.
inline bool abertoNoutro(const std::filesystem::path& nome)
{
    const HANDLE h = abreExistente(nome, GENERIC_WRITE, 0);
    if (h == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION;
    }
    CloseHandle(h);
    return false;
}

// Whether the file's volume renames over a file that others hold open, as
// POSIX does (NTFS since Windows 10 1607); FAT, exFAT and older systems
// refuse while any handle is open, whatever it shares.
const DWORD RENOMEIA_POSIX = 0x400; // FILE_SUPPORTS_POSIX_UNLINK_RENAME

inline bool renomeiaComoPosix(HANDLE h)
{
    DWORD recursos = 0;
    return GetVolumeInformationByHandleW(h, nullptr, 0, nullptr, nullptr, &recursos, nullptr, 0)
           && (recursos & RENOMEIA_POSIX) != 0;
}

const int RENOMEACAO_EX = 22; // FileRenameInfoEx, which older headers lack
const DWORD SUBSTITUI = 0x1;  // FILE_RENAME_FLAG_REPLACE_IF_EXISTS
const DWORD COMO_POSIX = 0x2; // FILE_RENAME_FLAG_POSIX_SEMANTICS

// A new file renamed over an old one through its own handle, as POSIX
// renames: the old one's other handles do not stop it, and keep the old
// file. The whole path is given (a bare name may be taken as one of the
// working folder's, not the old file's), then the rename written through,
// as MOVEFILE_WRITE_THROUGH would. False with the system's error,
// ERROR_INVALID_PARAMETER where there is no such rename.
inline bool renomeiaPosix(const std::filesystem::path& nova, const std::filesystem::path& alvo)
{
    std::error_code ec;
    const std::wstring destino = std::filesystem::absolute(alvo, ec).wstring();
    if (ec) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // FILE_RENAME_INFO and the name after it; its first member is the
    // flags' DWORD, which older headers know only as ReplaceIfExists.
    const std::size_t nome = offsetof(FILE_RENAME_INFO, FileName);
    const std::size_t bytes = destino.size() * sizeof(WCHAR);
    std::vector<unsigned char> info(nome + bytes + sizeof(WCHAR));
    FILE_RENAME_INFO cabeca{};
    cabeca.RootDirectory = nullptr;
    cabeca.FileNameLength = static_cast<DWORD>(bytes);
    std::memcpy(info.data(), &cabeca, nome);
    const DWORD flags = SUBSTITUI | COMO_POSIX;
    std::memcpy(info.data(), &flags, sizeof flags);
    std::memcpy(info.data() + nome, destino.c_str(), bytes + sizeof(WCHAR));

    const HANDLE h = CreateFileW(nova.c_str(), DELETE | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool ok = SetFileInformationByHandle(h, static_cast<FILE_INFO_BY_HANDLE_CLASS>(RENOMEACAO_EX),
                                               info.data(), static_cast<DWORD>(info.size()))
                    && FlushFileBuffers(h);
    const DWORD erro = GetLastError();
    CloseHandle(h);
    SetLastError(erro);
    return ok;
}

// Another's handle in the way: a run at once, or a program that holds the
// file for a moment.
inline bool vezDeOutro(DWORD erro)
{
    return erro == ERROR_ACCESS_DENIED || erro == ERROR_SHARING_VIOLATION;
}

#endif
