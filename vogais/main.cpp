// vogais: copies the first three lines of dados.txt to sem_vogal.txt with
// every lowercase vowel replaced by an asterisk.
//
// The file: the masking of a line and main; then the writing of
// sem_vogal.txt (copies kept alike with the other programs, see .ci/copias)
// and the wait of a Windows console.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

// >>> copy windows-cabecalho: obesos cadastro distancia vogais racionais raiz
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // no min and max macros
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif
// <<< copy windows-cabecalho

const int LINHAS = 3;

// >>> copy registroSaida: obesos cadastro distancia vogais
// The output file, replaced only by a whole new one: written as a new file
// beside it (beside a link's target, so that a link stays the link it was)
// and renamed over it once complete and closed, so that a failure or a kill
// leaves the old file as it was. Where no file can be made beside it (a
// folder that cannot be written, though the file can), it is written in
// place.
struct saida {
    std::filesystem::path alvo; // the file replaced: a link's target
    std::filesystem::path nova; // the new file; empty when written in place
    bool existia;               // alvo was there
    std::filesystem::perms modo; // alvo's, for the new file
};
// <<< copy registroSaida

// Writing sem_vogal.txt, after main.
bool abreSaida(const char* nome, saida& s, std::ofstream& arquivo);
void preparaSaida(const saida& s, std::ofstream& arquivo);
void descartaSaida(const saida& s, std::ofstream& arquivo);
bool fechaSaida(const saida& s, std::ofstream& arquivo);
#ifdef _WIN32
void esperaEnter();
#endif

bool vogal(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Copies one line, less its line end, masking its vowels as it goes, so
// that a line of any length costs no memory; past the end of the file, an
// empty line. False when a read fails: the C library's error flag tells that
// from the end of the file on every system (a C++ file buffer may report a
// failed read as the end).
bool copiaLinha(std::FILE* arquivo, std::ofstream& saida)
{
    for (int c = std::getc(arquivo); c != EOF && c != '\n'; c = std::getc(arquivo)) {
        saida.put(vogal(static_cast<char>(c)) ? '*' : static_cast<char>(c));
    }
    saida.put('\n');
    return !std::ferror(arquivo);
}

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
    if (!arquivo) {
        std::cout << "dados.txt nao existe" << std::endl;
        return 0;
    }
    saida s{};
    std::ofstream texto;
    if (!abreSaida("sem_vogal.txt", s, texto)) {
        std::fclose(arquivo);
        std::cout << "nao foi possivel gravar sem_vogal.txt" << std::endl;
        return 0;
    }
    preparaSaida(s, texto);

    // A line past the end of the file is written empty.
    bool lido = true;
    for (int i = 0; i < LINHAS && lido; ++i) {
        lido = copiaLinha(arquivo, texto);
    }
    std::fclose(arquivo);
    // A file that cannot be read is as good as no file.
    if (!lido) {
        descartaSaida(s, texto);
        std::cout << "dados.txt nao existe" << std::endl;
        return 0;
    }
    if (!fechaSaida(s, texto)) {
        std::cout << "nao foi possivel gravar sem_vogal.txt" << std::endl;
    }
    return 0;
}

// ===== Writing the output =====

// >>> copy saida: obesos cadastro distancia vogais
// Where a name leads: a symbolic link is followed to its target, which need
// not exist. False for a loop of links, or a link that cannot be read.
bool alvoDe(const char* nome, std::filesystem::path& alvo)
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

// Begins the output, before anything is asked or read: false when it cannot
// be written, as one that is not a regular file (a pipe, a device, a folder)
// cannot, nor one that may not be written. The new file is made now, so
// that a refusal later leaves nothing named like the output.
bool abreSaida(const char* nome, saida& s, std::ofstream& arquivo)
{
    std::error_code ec;
    if (!alvoDe(nome, s.alvo)) {
        return false;
    }
    const std::filesystem::file_status st = std::filesystem::status(s.alvo, ec);
    s.existia = st.type() != std::filesystem::file_type::not_found;
    s.modo = st.permissions();
    if (s.existia) {
        if (ec || !std::filesystem::is_regular_file(st)) {
            return false;
        }
        // Opened to append, it is not changed: only whether it may be written.
        std::ofstream teste(s.alvo, std::ios::out | std::ios::app);
        if (!teste.is_open()) {
            return false;
        }
    }
    s.nova = s.alvo;
    s.nova += ".novo";
    std::filesystem::remove(s.nova, ec); // left by a run that was stopped
    arquivo.open(s.nova, std::ios::out | std::ios::trunc);
    if (arquivo.is_open()) {
        return true;
    }
    s.nova.clear();
    return s.existia;
}

// Right before the output is written: in place, it is opened only now.
void preparaSaida(const saida& s, std::ofstream& arquivo)
{
    if (s.nova.empty()) {
        arquivo.open(s.alvo, std::ios::out | std::ios::trunc);
    }
}

// Drops the output: the old file stays as it was.
void descartaSaida(const saida& s, std::ofstream& arquivo)
{
    arquivo.close();
    std::error_code ec;
    if (!s.nova.empty()) {
        std::filesystem::remove(s.nova, ec);
    }
}

// Ends the output: the new file, complete and closed, takes the old one's
// place. False when writing failed: the old file is then untouched.
bool fechaSaida(const saida& s, std::ofstream& arquivo)
{
    arquivo.close();
    if (s.nova.empty()) {
        return !arquivo.fail();
    }
    std::error_code ec;
    if (!arquivo.fail()) {
        if (s.existia) {
            std::filesystem::permissions(s.nova, s.modo, ec);
        }
        std::filesystem::rename(s.nova, s.alvo, ec);
        if (!ec) {
            return true;
        }
    }
    std::filesystem::remove(s.nova, ec);
    return false;
}
// <<< copy saida

// ===== Windows =====

// >>> copy esperaEnter: obesos cadastro distancia vogais racionais raiz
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
// <<< copy esperaEnter
