// vogais: copies the first three lines of dados.txt to sem_vogal.txt with
// every lowercase vowel replaced by an asterisk.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // keeps std::numeric_limits<T>::max usable
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

const int LINHAS = 3;

bool vogal(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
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
    std::ifstream arquivo;
    std::error_code ec;
    if (!std::filesystem::is_directory("dados.txt", ec)) {
        arquivo.open("dados.txt", std::ios::in);
    }

    // Whole lines, however long; a line past the end of the file is empty.
    std::string linhas[LINHAS];
    for (int i = 0; i < LINHAS && arquivo.is_open(); ++i) {
        std::getline(arquivo, linhas[i]);
        mascara(linhas[i]);
    }
    // A read error (dados.txt is a folder, say) is as good as no file.
    if (!arquivo.is_open() || arquivo.bad()) {
        std::cout << "dados.txt nao existe" << std::endl;
        return 0;
    }

    std::fstream saida("sem_vogal.txt", std::ios::in | std::ios::out | std::ios::trunc);
    for (int i = 0; i < LINHAS; ++i) {
        saida << linhas[i] << std::endl;
    }
    // Fails as well when sem_vogal.txt could not be opened.
    saida.close();
    if (saida.fail()) {
        std::cout << "nao foi possivel gravar sem_vogal.txt" << std::endl;
    }
    arquivo.close();
    return 0;
}
