// The Windows console: its header, a line typed read as the characters
// typed, and the wait of a console opened for the program alone. Elsewhere
// there is nothing here.
#ifndef COMUM_CONSOLE_H
#define COMUM_CONSOLE_H

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // no min and max macros
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <iostream>
#include <string>

// Whether standard input is a Windows console: its byte read gives the
// bytes of the console's code page, or drops the letters that it lacks.
inline bool consoleWindows()
{
    DWORD modo = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &modo) != 0;
}

// The next line typed at the console, read as characters and kept as UTF-8
// in linha, its line end as "\n". Ctrl+Z ends the input, as the C runtime
// has it: acabou is then set. False when the line is empty.
inline bool linhaConsole(std::string& linha, bool& acabou)
{
    std::wstring texto;
    wchar_t pedaco[256];
    DWORD n = 0;
    while (ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), pedaco, 256, &n, nullptr) && n > 0) {
        texto.append(pedaco, n);
        if (texto.back() == L'\n') {
            break;
        }
    }
    const std::size_t ctrlZ = texto.find(L'\x1a');
    if (ctrlZ != std::wstring::npos) {
        texto.erase(ctrlZ);
        acabou = true;
    } else if (texto.size() >= 2 && texto.compare(texto.size() - 2, 2, L"\r\n") == 0) {
        texto.replace(texto.size() - 2, 2, L"\n");
    } else if (texto.empty()) {
        acabou = true;
    }
    const int w = static_cast<int>(texto.size());
    const int n8 = WideCharToMultiByte(CP_UTF8, 0, texto.data(), w, nullptr, 0, nullptr, nullptr);
    linha.assign(static_cast<std::size_t>(n8), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texto.data(), w, &linha[0], n8, nullptr, nullptr);
    return n8 > 0;
}

// Started by a double click, a program has a console window of its own,
// which closes as it ends: it waits for Enter, so that what it showed can be
// read. Run from cmd, a terminal, a pipe or a file, it does not.
inline void esperaEnter()
{
    const HANDLE entra = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE sai = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD processos[2];
    DWORD modo = 0;
    if (GetConsoleProcessList(processos, 2) != 1 || !GetConsoleMode(entra, &modo)
        || !GetConsoleMode(sai, &modo)) {
        return;
    }
    std::cout << "\nPressione Enter para sair." << std::flush;
    FlushConsoleInputBuffer(entra); // keys pressed while it ran
    wchar_t tecla[64];
    DWORD n = 0;
    while (ReadConsoleW(entra, tecla, 64, &n, nullptr) && n > 0 && tecla[n - 1] != L'\n') {
    }
}
#endif

#endif
