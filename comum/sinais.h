// The signals that end a run, and the console's Ctrl+C and close on
// Windows: the pending new file of an output goes first, so that a student
// who abandons a dialogue, a grader's timeout or a closed terminal leave the
// folder as it was; the run then ends as the signal would have ended it. The
// signals a write would die of silently (a closed pipe, a file-size limit)
// are ignored, so that the write fails and the run says so.
#ifndef COMUM_SINAIS_H
#define COMUM_SINAIS_H

#if defined(_WIN32)
#include <cstring>
#include <cwchar>

#include "console.h" // <windows.h>

// The pending new file's name, copied into a buffer of its own: the
// handler runs in a thread of the system's and reads nothing the run is
// changing. Set once the file is made, cleared once it is gone or renamed.
inline volatile LONG novaMarcada = 0;
inline wchar_t nomeDaNova[32768];

inline void marcaNova(const wchar_t* nome)
{
    const std::size_t n = std::wcslen(nome);
    if (n >= sizeof nomeDaNova / sizeof nomeDaNova[0]) {
        return;
    }
    std::wmemcpy(nomeDaNova, nome, n + 1);
    InterlockedExchange(&novaMarcada, 1);
}

inline void largaNova()
{
    InterlockedExchange(&novaMarcada, 0);
}

// The file is made sharing its deletion, so that this removes it while the
// run still holds it open; it goes as the process ends. FALSE: the
// system's own handling follows, which ends the process.
inline BOOL WINAPI terminaPorEvento(DWORD)
{
    if (InterlockedCompareExchange(&novaMarcada, 0, 1) == 1) {
        DeleteFileW(nomeDaNova);
    }
    return FALSE;
}

inline void preparaSinais()
{
    SetConsoleCtrlHandler(terminaPorEvento, TRUE);
}

#elif !defined(__EMSCRIPTEN__) && !defined(__wasi__)
#include <atomic>
#include <csignal>
#include <cstring>

#include <signal.h>
#include <fcntl.h>
#include <unistd.h>

// The pending new file as the handler sees it: its open folder and its
// name there, copied into a buffer of its own, so that the handler reads
// nothing the run is changing. Set once the file is made; cleared before its
// folder is let go, by then removed or renamed (a name renamed away is one
// the handler can no longer remove).
inline volatile std::sig_atomic_t novaMarcada = 0;
inline int pastaDaNova = -1;
inline char nomeDaNova[4096];

inline void marcaNova(int pasta, const char* nome)
{
    const std::size_t n = std::strlen(nome);
    if (n >= sizeof nomeDaNova) {
        return;
    }
    std::memcpy(nomeDaNova, nome, n + 1);
    pastaDaNova = pasta;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    novaMarcada = 1;
}

inline void largaNova()
{
    novaMarcada = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Async-signal-safe: one unlinkat, then the signal again, now with its
// default action (SA_RESETHAND) and not held back (SA_NODEFER).
inline void terminaPorSinal(int sinal)
{
    if (novaMarcada) {
        unlinkat(pastaDaNova, nomeDaNova, 0);
    }
    raise(sinal);
}

// A signal ignored by the caller (nohup's SIGHUP, a background job's
// SIGINT) stays ignored.
inline void preparaSinais()
{
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    const int fins[] = {SIGINT, SIGTERM, SIGHUP};
    for (const int sinal : fins) {
        struct sigaction antes {};
        if (sigaction(sinal, nullptr, &antes) != 0 || antes.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction acao {};
        acao.sa_handler = terminaPorSinal;
        sigemptyset(&acao.sa_mask);
        acao.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(sinal, &acao, nullptr);
    }
}

#else // a browser's run, or WASI: no signals
inline void marcaNova(int, const char*) {}
inline void largaNova() {}
inline void preparaSinais() {}
#endif

#endif
