// cadastro: asks for three employees and archives them in RH.txt, one line
// each. RH.txt is changed only once all three have been typed.
//
// The file: the employee record, the dialogue and main; then the reading of
// what is typed (a byte source, lines and words cut whole at their limits,
// numbers), the writing of RH.txt, and Windows: its console read as UTF-8
// and its wait. The helpers shared with other programs are copies kept alike
// (see .ci/copias).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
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

struct funcionario {
    char nome[31];
    char dataN[11];
    std::int32_t idade;
    double salario;
};

const int TOTAL = 3;

const int FIM = std::char_traits<char>::eof();

// What is typed, read a byte at a time: standard input as it comes or, from
// a Windows console, the characters typed, as UTF-8, a line at a time.
struct entrada {
    std::string adiante; // bytes taken ahead of the reads
    std::size_t pos;     // the next of them
    bool console;
    bool comecou; // the first byte has been asked for
    bool acabou;  // the input has ended, and stays so
};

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

// Reading what is typed, writing RH.txt, Windows: after main.
int pega(entrada& e);
bool leLinha(entrada& e, char* dest, std::size_t tam);
bool lePalavra(entrada& e, char* dest, std::size_t tam);
bool leInteiro(entrada& e, std::int32_t& v);
bool leReal(entrada& e, double& v);
bool abreSaida(const char* nome, saida& s, std::ofstream& arquivo);
void preparaSaida(const saida& s, std::ofstream& arquivo);
void descartaSaida(const saida& s, std::ofstream& arquivo);
bool fechaSaida(const saida& s, std::ofstream& arquivo);
#ifdef _WIN32
bool consoleWindows();
bool recarregaConsole(entrada& e);
void esperaEnter();
#endif

// The salary in the general format, with six significant digits where they
// read back as the salary held, and otherwise with the fewest more that do:
// a salary is kept to the cent, and one of six digits is written as ever.
std::string textoSalario(double salario)
{
    char num[32];
    for (int digitos = 6;; ++digitos) {
        std::snprintf(num, sizeof num, "%.*g", digitos, salario);
        if (digitos == 17 || std::strtod(num, nullptr) == salario) {
            return num;
        }
    }
}

// A prompt, shown before its answer is read.
void pergunta(const char* texto)
{
    std::cout << texto << std::flush;
}

bool leFuncionario(entrada& e, funcionario& f)
{
    pergunta("nome? ");
    if (!leLinha(e, f.nome, sizeof f.nome)) {
        return false;
    }
    pergunta("data nascimento (dd/mm/aaaa)");
    if (!lePalavra(e, f.dataN, sizeof f.dataN)) {
        return false;
    }
    pergunta("idade e salario ");
    if (!(leInteiro(e, f.idade) && leReal(e, f.salario))) {
        return false;
    }
    // Whatever follows the salary on its line is not part of the answer.
    for (int c = pega(e); c != FIM && c != '\n'; c = pega(e)) {
    }
    return true;
}

int main()
{
#ifdef _WIN32
    std::atexit(esperaEnter);
#endif
    saida s{};
    std::ofstream arquivo;
    if (!abreSaida("RH.txt", s, arquivo)) {
        std::cout << "nao foi possivel gravar RH.txt" << std::endl;
        return 0;
    }

    entrada e{std::string(), 0, false, false, false};
#ifdef _WIN32
    e.console = consoleWindows();
#endif
    funcionario p[TOTAL] = {};
    for (int i = 0; i < TOTAL; ++i) {
        if (!leFuncionario(e, p[i])) {
            descartaSaida(s, arquivo);
            std::cout << "entrada invalida: RH.txt nao foi alterado" << std::endl;
            return 0;
        }
    }
    std::cout << "Arquivando em RH :" << std::endl;

    preparaSaida(s, arquivo);
    for (int i = 0; i < TOTAL; ++i) {
        arquivo << p[i].nome << " - " << p[i].dataN << " - " << p[i].idade << " - "
                << textoSalario(p[i].salario) << std::endl;
    }
    if (!fechaSaida(s, arquivo)) {
        std::cout << "nao foi possivel gravar RH.txt" << std::endl;
    }
    return 0;
}

// ===== Reading what is typed =====

void pulaMarcaUtf8(entrada& e);

// The next byte typed, not taken; FIM at the end of the input.
int espia(entrada& e)
{
    if (!e.comecou) {
        e.comecou = true;
        if (!e.console) {
            pulaMarcaUtf8(e);
        }
    }
    if (e.pos < e.adiante.size()) {
        return static_cast<unsigned char>(e.adiante[e.pos]);
    }
    if (e.acabou) {
        return FIM;
    }
#ifdef _WIN32
    if (e.console) {
        return recarregaConsole(e) ? static_cast<unsigned char>(e.adiante[0]) : FIM;
    }
#endif
    const int c = std::cin.rdbuf()->sgetc();
    e.acabou = c == FIM;
    return c;
}

// The next byte typed, taken; FIM at the end of the input.
int pega(entrada& e)
{
    const int c = espia(e);
    if (e.pos < e.adiante.size()) {
        ++e.pos;
    } else if (c != FIM) {
        std::cin.rdbuf()->sbumpc();
    }
    return c;
}

// Blank, tab, line end, vertical tab, form feed or carriage return.
bool branco(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void pulaBrancos(entrada& e)
{
    while (branco(espia(e))) {
        pega(e);
    }
}

bool continuacaoUtf8(int c)
{
    return c >= 0x80 && c <= 0xBF;
}

// Continuation bytes that a UTF-8 lead byte needs; 0 for any other byte.
int continuacoesUtf8(unsigned char c)
{
    if (c >= 0xC2 && c <= 0xDF) {
        return 1;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        return 2;
    }
    return (c >= 0xF0 && c <= 0xF4) ? 3 : 0;
}

// Where to end a field cut at n bytes, seguinte being the first byte left
// out (EOF if none): a UTF-8 character begun in the last kept bytes and
// continued by seguinte is dropped whole rather than kept in half. Text that
// is not UTF-8 is cut as it comes.
std::size_t fimDoCorte(const char* texto, std::size_t n, int seguinte)
{
    if (!continuacaoUtf8(seguinte)) {
        return n;
    }
    std::size_t i = n;
    int seguidas = 0;
    while (i > 0 && seguidas < 3 && continuacaoUtf8(static_cast<unsigned char>(texto[i - 1]))) {
        --i;
        ++seguidas;
    }
    if (i > 0 && seguidas < continuacoesUtf8(static_cast<unsigned char>(texto[i - 1]))) {
        return i - 1;
    }
    return n;
}

// Keeps byte c of a field of at most tam - 1 bytes; the first byte past the
// limit is kept aside in seguinte, to tell where the field may be cut. False
// for a byte left out.
bool guarda(char* dest, std::size_t tam, std::size_t& n, int& seguinte, int c)
{
    if (n + 1 < tam) {
        dest[n++] = static_cast<char>(c);
        return true;
    }
    if (seguinte == FIM) {
        seguinte = c;
    }
    return false;
}

// Reads the rest of the line, storing at most tam - 1 bytes, never half a
// UTF-8 character, and a terminator; the rest of a longer line and the line
// end are discarded. A CR right before the line end belongs to the line end
// (a Windows line typed or piped on another system). Fails at the end of the
// input with nothing taken, and for a line with a NUL byte among the bytes
// kept, which the field could not hold.
bool leLinha(entrada& e, char* dest, std::size_t tam)
{
    std::size_t n = 0;
    int seguinte = FIM;
    bool algo = false, nulo = false;
    for (;;) {
        const int c = pega(e);
        if (c == FIM) {
            break;
        }
        algo = true;
        if (c == '\n') {
            break;
        }
        if (c == '\r' && espia(e) == '\n') {
            continue; // the line end follows
        }
        // A NUL byte kept would end the field early; one past the limit
        // is left out with the rest.
        nulo = (guarda(dest, tam, n, seguinte, c) && c == '\0') || nulo;
    }
    dest[fimDoCorte(dest, n, seguinte)] = '\0';
    return algo && !nulo;
}

// Reads one word, storing at most tam - 1 bytes, never half a UTF-8
// character, and a terminator; the rest of a longer word is discarded.
// Fails for a word with a NUL byte among the bytes kept, which the field
// could not hold.
bool lePalavra(entrada& e, char* dest, std::size_t tam)
{
    std::size_t n = 0;
    int seguinte = FIM;
    bool nulo = false;
    pulaBrancos(e);
    for (int c = espia(e); c != FIM && !branco(c); c = espia(e)) {
        pega(e);
        nulo = (guarda(dest, tam, n, seguinte, c) && c == '\0') || nulo;
    }
    dest[fimDoCorte(dest, n, seguinte)] = '\0';
    return n > 0 && !nulo;
}

// >>> copy numero: obesos cadastro distancia racionais raiz
// The longest number read, in characters: a longer one is refused where it
// stands rather than held whole.
const std::size_t TAM_NUMERO = 1 << 17;

// A decimal mark: a point or, as Portuguese writes it, a comma.
bool marca(int c)
{
    return c == '.' || c == ',';
}
// <<< copy numero

// >>> copy pontoDecimal: obesos cadastro distancia raiz
// The C library reads a point as the decimal mark; a comma is one too.
void pontoDecimal(std::string& num)
{
    for (char& c : num) {
        if (c == ',') {
            c = '.';
        }
    }
}
// <<< copy pontoDecimal

// >>> copy colheInteiro: cadastro racionais
//     in cadastro: "entrada& e" for "std::istream& in"
//     in cadastro: "pulaBrancos(e);" for "in >> std::ws;"
//     in cadastro: "espia(e)" for "in.peek()"
//     in cadastro: "pega(e);" for "in.get();"
//     in cadastro: "colheInteiro(e, num)" for "colheInteiro(in, num)"
// Takes the characters of an integer: an optional sign and digits; it stops
// before the first that cannot continue it. False when that one is a
// decimal mark, so that 10.5 typed for an integer is refused rather than
// read as two numbers, and for a number longer than TAM_NUMERO. Kept here
// because the libraries' own stream reads differ at the edges.
bool colheInteiro(entrada& e, std::string& num)
{
    num.clear();
    pulaBrancos(e);
    for (int c = espia(e);; c = espia(e)) {
        if (c == '+' || c == '-') {
            if (!num.empty()) {
                return true;
            }
        } else if (!(c >= '0' && c <= '9')) {
            return !marca(c);
        }
        if (num.size() == TAM_NUMERO) {
            return false;
        }
        num += static_cast<char>(c);
        pega(e);
    }
}

// A 32-bit integer, or a failed read: a number that does not fit fails.
bool leInteiro(entrada& e, std::int32_t& v)
{
    std::string num;
    const bool isolado = colheInteiro(e, num);
    const bool menos = !num.empty() && num[0] == '-';
    std::size_t i = (!num.empty() && (num[0] == '+' || menos)) ? 1 : 0;
    const bool digitos = i < num.size();
    std::int64_t x = 0;
    const std::int64_t limite = std::int64_t{1} << 31;
    for (; i < num.size() && x <= limite; ++i) {
        x = x * 10 + (num[i] - '0');
    }
    if (menos) {
        x = -x;
    }
    const bool cabe = x >= -limite && x < limite;
    if (!isolado || !digitos || !cabe) {
        return false;
    }
    v = static_cast<std::int32_t>(x);
    return true;
}
// <<< copy colheInteiro

// >>> copy colheReal: cadastro distancia raiz
//     in cadastro: "entrada& e" for "std::istream& in"
//     in cadastro: "pulaBrancos(e);" for "in >> std::ws;"
//     in cadastro: "espia(e)" for "in.peek()"
//     in cadastro: "pega(e);" for "in.get();"
// Takes the characters of a real: an optional sign, digits, one decimal mark
// (kept as typed) and, after a digit, an exponent mark with its own optional
// sign; it stops before the first that cannot continue the number. False
// when that one is a decimal mark, so that 2.500,50 is refused rather than
// read as two numbers, and for a number longer than TAM_NUMERO. Kept here
// because the libraries' own stream reads differ at the edges.
bool colheReal(entrada& e, std::string& num)
{
    num.clear();
    pulaBrancos(e);
    bool ponto = false, expoente = false, mantissa = false;
    for (int c = espia(e);; c = espia(e)) {
        if (c >= '0' && c <= '9') {
            mantissa = true;
        } else if (c == '+' || c == '-') {
            if (!num.empty() && num.back() != 'e') {
                return true;
            }
        } else if (marca(c) && !ponto && !expoente) {
            ponto = true;
        } else if ((c == 'e' || c == 'E') && mantissa && !expoente) {
            expoente = true;
            c = 'e';
        } else {
            return !marca(c);
        }
        if (num.size() == TAM_NUMERO) {
            return false;
        }
        num += static_cast<char>(c);
        pega(e);
    }
}
// <<< copy colheReal

// Money is written in Portuguese with a point between thousands: 2.500 is
// two and a half thousand, not 2.5. A salary written so (one to three
// digits, the first not 0, a point and exactly three digits, and nothing
// more) is refused rather than read as another amount.
bool milhar(const std::string& num)
{
    const std::size_t i = (!num.empty() && (num[0] == '+' || num[0] == '-')) ? 1 : 0;
    const std::size_t ponto = num.find('.');
    if (ponto == std::string::npos || ponto - i < 1 || ponto - i > 3 || num[i] == '0'
        || num.size() - ponto != 4) {
        return false;
    }
    for (std::size_t j = i; j < num.size(); ++j) {
        if (j != ponto && !(num[j] >= '0' && num[j] <= '9')) {
            return false;
        }
    }
    return true;
}

// A double, or a failed read: a number too large for it fails, one too
// small becomes the nearest value (0 or a subnormal), as strtod rounds it.
// The only real read is the salary, so a thousands point fails too.
bool leReal(entrada& e, double& v)
{
    std::string num;
    const bool isolado = colheReal(e, num) && !milhar(num);
    pontoDecimal(num);
    char* fim = nullptr;
    const double x = std::strtod(num.c_str(), &fim);
    if (!isolado || num.empty() || fim != num.c_str() + num.size() || std::isinf(x)) {
        return false;
    }
    v = x;
    return true;
}

// >>> copy MARCA_UTF8: obesos cadastro distancia racionais raiz
// Notepad saves "UTF-8 with BOM": a file so saved starts with the mark
// EF BB BF, which is no part of its text.
const char MARCA_UTF8[] = "\xEF\xBB\xBF";
// <<< copy MARCA_UTF8

// Takes the byte-order mark that may start input redirected from a file;
// the bytes of a mark begun but not finished stay to be read.
void pulaMarcaUtf8(entrada& e)
{
    std::streambuf* buf = std::cin.rdbuf();
    while (e.adiante.size() < 3
           && buf->sgetc() == static_cast<unsigned char>(MARCA_UTF8[e.adiante.size()])) {
        e.adiante += static_cast<char>(buf->sbumpc());
    }
    if (e.adiante == MARCA_UTF8) {
        e.adiante.clear();
    }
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

#ifdef _WIN32
// Whether standard input is a Windows console: its byte read gives the
// bytes of the console's code page, or drops the letters that it lacks.
bool consoleWindows()
{
    DWORD modo = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &modo) != 0;
}

// The next line typed at the console, read as characters and kept as UTF-8,
// its line end as "\n". Ctrl+Z ends the input, as the C runtime has it.
bool recarregaConsole(entrada& e)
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
        e.acabou = true;
    } else if (texto.size() >= 2 && texto.compare(texto.size() - 2, 2, L"\r\n") == 0) {
        texto.replace(texto.size() - 2, 2, L"\n");
    } else if (texto.empty()) {
        e.acabou = true;
    }
    const int w = static_cast<int>(texto.size());
    const int n8 = WideCharToMultiByte(CP_UTF8, 0, texto.data(), w, nullptr, 0, nullptr, nullptr);
    e.adiante.assign(static_cast<std::size_t>(n8), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texto.data(), w, &e.adiante[0], n8, nullptr, nullptr);
    e.pos = 0;
    return n8 > 0;
}
#endif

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
