// vogais: copies the first three lines of dados.txt to sem_vogal.txt with
// every lowercase vowel replaced by an asterisk.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // no min and max macros
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

const int LINHAS = 3;

bool vogal(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Reads one line whole, however long, less its line end; past the end of
// the file, an empty line. False when a read fails: the C library's error
// flag tells that from the end of the file on every system (a C++ file
// buffer may report a failed read as the end).
bool leLinha(std::FILE* arquivo, std::string& linha)
{
    linha.clear();
    for (int c = std::getc(arquivo); c != EOF && c != '\n'; c = std::getc(arquivo)) {
        linha += static_cast<char>(c);
    }
    return !std::ferror(arquivo);
}

void mascara(std::string& linha)
{
    for (char& c : linha) {
        if (vogal(c)) {
            c = '*';
        }
    }
}

#ifdef _WIN32
// Started by a double click, a program has a console window of its own,
// which closes as it ends: it waits for Enter, so that what it showed can be
// read. Run from cmd, a terminal, a pipe or a file, it does not.
void esperaEnter()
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

int main()
{
#ifdef _WIN32
    std::atexit(esperaEnter);
#endif
    // Read only: dados.txt is never written, so a read-only one will do. A
    // folder opens as a file on some systems and not on others: either way
    // it cannot be read.
    std::FILE* arquivo = nullptr;
    std::error_code ec;
    if (!std::filesystem::is_directory("dados.txt", ec)) {
        arquivo = std::fopen("dados.txt", "r");
    }

    // Whole lines, however long; a line past the end of the file is empty.
    std::string linhas[LINHAS];
    bool lido = arquivo != nullptr;
    for (int i = 0; i < LINHAS && lido; ++i) {
        lido = leLinha(arquivo, linhas[i]);
        mascara(linhas[i]);
    }
    if (arquivo) {
        std::fclose(arquivo);
    }
    // A file that cannot be read is as good as no file.
    if (!lido) {
        std::cout << "dados.txt nao existe" << std::endl;
        return 0;
    }

    std::ofstream saida("sem_vogal.txt", std::ios::out | std::ios::trunc);
    for (int i = 0; i < LINHAS; ++i) {
        saida << linhas[i] << std::endl;
    }
    // Fails as well when sem_vogal.txt could not be opened.
    saida.close();
    if (saida.fail()) {
        std::cout << "nao foi possivel gravar sem_vogal.txt" << std::endl;
    }
    return 0;
}
