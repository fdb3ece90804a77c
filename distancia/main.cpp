// distancia: asks for two points, shows them back and logs both and their
// distance in pontos.txt. pontos.txt is changed only once both are typed.
//
// The file: the point record, the distance and the dialogue, and main; then
// the reading of the answers and the writing of pontos.txt (copies kept alike
// with the other programs, see .ci/copias) and the wait of a Windows console.
#include <cfloat>
#include <cmath>
#include <cstddef>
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

struct ponto {
    float x;
    float y;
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

// Reading the answers and writing pontos.txt, after main.
void pulaMarcaUtf8(std::istream& in);
bool leReal(std::istream& in, float& v);
bool abreSaida(const char* nome, saida& s, std::ofstream& arquivo);
void preparaSaida(const saida& s, std::ofstream& arquivo);
void descartaSaida(const saida& s, std::ofstream& arquivo);
bool fechaSaida(const saida& s, std::ofstream& arquivo);
#ifdef _WIN32
void esperaEnter();
#endif

// Computed in double from the single-precision coordinates, where no step
// can overflow (a difference is below 2^129, its square below 2^258).
double distanciaDupla(const ponto* p1, const ponto* p2)
{
    const double dx = static_cast<double>(p2->x) - static_cast<double>(p1->x);
    const double dy = static_cast<double>(p2->y) - static_cast<double>(p1->y);
    return std::sqrt(dx * dx + dy * dy);
}

// Whether the distance is a single-precision value: two points far apart
// (-3e38 and 3e38) are farther than any.
bool distanciaCabe(const ponto* p1, const ponto* p2)
{
    return distanciaDupla(p1, p2) <= FLT_MAX;
}

// Only the result is rounded to single precision; the caller has checked
// that it fits.
float distanciaPontos(const ponto* p1, const ponto* p2)
{
    return static_cast<float>(distanciaDupla(p1, p2));
}

bool leCoordenada(const char* rotulo, float& v)
{
    std::cout << rotulo;
    return leReal(std::cin, v);
}

bool lePonto(const char* rx, const char* ry, ponto& p)
{
    return leCoordenada(rx, p.x) && leCoordenada(ry, p.y);
}

int main()
{
#ifdef _WIN32
    std::atexit(esperaEnter);
#endif
    saida s{};
    std::ofstream arquivo;
    if (!abreSaida("pontos.txt", s, arquivo)) {
        std::cout << "nao foi possivel gravar pontos.txt" << std::endl;
        return 0;
    }

    ponto a = {0, 0};
    ponto b = {0, 0};
    std::cout << "Entre com o primeiro ponto :" << std::endl << "x1 : ";
    pulaMarcaUtf8(std::cin);
    bool lido = leReal(std::cin, a.x) && leCoordenada("y1 : ", a.y);
    if (lido) {
        std::cout << std::endl << "Entre com o segundo ponto :" << std::endl;
        lido = lePonto("x2 : ", "y2 : ", b);
    }
    if (!lido) {
        descartaSaida(s, arquivo);
        std::cout << "entrada invalida: pontos.txt nao foi alterado" << std::endl;
        return 0;
    }
    std::cout << "\nPonto a: " << "x = " << a.x << "  y = " << a.y;
    std::cout << "\nPonto b: " << "x = " << b.x << "  y = " << b.y;

    if (!distanciaCabe(&a, &b)) {
        descartaSaida(s, arquivo);
        std::cout << std::endl << "distancia grande demais: pontos.txt nao foi alterado" << std::endl;
        return 0;
    }

    preparaSaida(s, arquivo);
    arquivo << a.x << "," << a.y << " - " << b.x << "," << b.y << " - "
            << distanciaPontos(&a, &b) << std::endl;
    if (!fechaSaida(s, arquivo)) {
        std::cout << std::endl << "nao foi possivel gravar pontos.txt" << std::endl;
    }
    return 0;
}

// ===== Reading the answers =====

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
bool colheReal(std::istream& in, std::string& num)
{
    num.clear();
    in >> std::ws;
    bool ponto = false, expoente = false, mantissa = false;
    for (int c = in.peek();; c = in.peek()) {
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
        in.get();
    }
}
// <<< copy colheReal

// A single-precision float, or a failed read: a number too large for it
// fails, one too small becomes the nearest value (0 or a subnormal), as
// strtof rounds it.
bool leReal(std::istream& in, float& v)
{
    std::string num;
    const bool isolado = colheReal(in, num);
    pontoDecimal(num);
    char* fim = nullptr;
    const float x = std::strtof(num.c_str(), &fim);
    if (!isolado || num.empty() || fim != num.c_str() + num.size() || std::isinf(x)) {
        in.setstate(std::ios::failbit);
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

// >>> copy pulaMarcaUtf8: distancia racionais raiz
// Takes the byte-order mark that may start the input. The bytes of a mark
// begun but not finished are no number either, so the first read fails as it
// would.
void pulaMarcaUtf8(std::istream& in)
{
    int i = 0;
    while (i < 3 && in.peek() == static_cast<unsigned char>(MARCA_UTF8[i])) {
        in.get();
        ++i;
    }
    if (i > 0 && i < 3) {
        in.setstate(std::ios::failbit);
    }
}
// <<< copy pulaMarcaUtf8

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
