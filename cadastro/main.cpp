// cadastro: asks for three employees and archives them in RH.txt, one line
// each. RH.txt is changed only once all three have been typed.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <system_error>

struct funcionario {
    char nome[31];
    char dataN[11];
    std::int32_t idade;
    double salario;
};

const int TOTAL = 3;

// Whether the file can be written, leaving it as it was: an existing file
// keeps its bytes, and one made only for the test is removed again.
bool podeGravar(const char* nome)
{
    std::error_code ec;
    const bool existia = std::filesystem::exists(nome, ec);
    if (ec) {
        return false;
    }
    std::ofstream teste(nome, std::ios::out | std::ios::app);
    const bool pode = teste.is_open();
    teste.close();
    if (pode && !existia) {
        std::remove(nome);
    }
    return pode;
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

// Reads the rest of the line, storing at most tam - 1 bytes, never half a
// UTF-8 character, and a terminator; the rest of a longer line and the line
// end are discarded. A CR right before the line end belongs to the line end
// (a Windows line typed or piped on another system). Fails only at the end
// of the input with nothing taken.
bool leLinha(char* dest, std::size_t tam)
{
    std::size_t n = 0;
    int seguinte = std::char_traits<char>::eof();
    bool algo = false;
    for (;;) {
        const int c = std::cin.get();
        if (c == std::char_traits<char>::eof()) {
            break;
        }
        algo = true;
        if (c == '\n') {
            break;
        }
        if (c == '\r' && std::cin.peek() == '\n') {
            continue; // the line end follows
        }
        if (n + 1 < tam) {
            dest[n++] = static_cast<char>(c);
        } else if (seguinte == std::char_traits<char>::eof()) {
            seguinte = c;
        }
    }
    dest[fimDoCorte(dest, n, seguinte)] = '\0';
    return algo;
}

// Reads one word, storing at most tam - 1 bytes, never half a UTF-8
// character, and a terminator; the rest of a longer word is discarded.
bool lePalavra(char* dest, std::size_t tam)
{
    std::size_t n = 0;
    int seguinte = std::char_traits<char>::eof();
    std::cin >> std::ws;
    for (;;) {
        const int c = std::cin.peek();
        if (c == std::char_traits<char>::eof() || std::isspace(c)) {
            break;
        }
        std::cin.get();
        if (n + 1 < tam) {
            dest[n++] = static_cast<char>(c);
        } else if (seguinte == std::char_traits<char>::eof()) {
            seguinte = c;
        }
    }
    dest[fimDoCorte(dest, n, seguinte)] = '\0';
    return n > 0;
}

// A decimal mark: a point or, as Portuguese writes it, a comma.
bool marca(int c)
{
    return c == '.' || c == ',';
}

// Takes the characters of a number read: an optional sign and digits (for a
// real also one decimal mark, kept as a point, and, after a digit, an
// exponent mark with its own optional sign); it stops before the first that
// cannot continue the number. False when that one is a decimal mark, so that
// 2.500,50 or an age of 10.5 is refused rather than read as two numbers.
// Kept here because the libraries' own stream reads differ at the edges.
bool colheNumero(std::istream& in, bool real, std::string& num)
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
        } else if (real && marca(c) && !ponto && !expoente) {
            ponto = true;
            c = '.';
        } else if (real && (c == 'e' || c == 'E') && mantissa && !expoente) {
            expoente = true;
            c = 'e';
        } else {
            return !marca(c);
        }
        num += static_cast<char>(c);
        in.get();
    }
}

// A 32-bit integer, or a failed read: a number that does not fit fails.
bool leInteiro(std::istream& in, std::int32_t& v)
{
    std::string num;
    const bool isolado = colheNumero(in, false, num);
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
        in.setstate(std::ios::failbit);
        return false;
    }
    v = static_cast<std::int32_t>(x);
    return true;
}

// A double, or a failed read: a number too large for it fails, one too
// small becomes the nearest value (0 or a subnormal), as strtod rounds it.
bool leReal(std::istream& in, double& v)
{
    std::string num;
    const bool isolado = colheNumero(in, true, num);
    char* fim = nullptr;
    const double x = std::strtod(num.c_str(), &fim);
    if (!isolado || num.empty() || fim != num.c_str() + num.size() || std::isinf(x)) {
        in.setstate(std::ios::failbit);
        return false;
    }
    v = x;
    return true;
}

bool leFuncionario(funcionario& f)
{
    std::cout << "nome? ";
    if (!leLinha(f.nome, sizeof f.nome)) {
        return false;
    }
    std::cout << "data nascimento (dd/mm/aaaa)";
    if (!lePalavra(f.dataN, sizeof f.dataN)) {
        return false;
    }
    std::cout << "idade e salario ";
    if (!(leInteiro(std::cin, f.idade) && leReal(std::cin, f.salario))) {
        return false;
    }
    // Whatever follows the salary on its line is not part of the answer.
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return true;
}

int main()
{
    if (!podeGravar("RH.txt")) {
        std::cout << "nao foi possivel gravar RH.txt" << std::endl;
        return 0;
    }

    funcionario p[TOTAL] = {};
    for (int i = 0; i < TOTAL; ++i) {
        if (!leFuncionario(p[i])) {
            std::cout << "entrada invalida: RH.txt nao foi alterado" << std::endl;
            return 0;
        }
    }
    std::cout << "Arquivando em RH :" << std::endl;

    std::fstream arquivo("RH.txt", std::ios::in | std::ios::out | std::ios::trunc);
    for (int i = 0; i < TOTAL; ++i) {
        arquivo << p[i].nome << " - " << p[i].dataN << " - " << p[i].idade << " - "
                << textoSalario(p[i].salario) << std::endl;
    }
    arquivo.close();
    if (arquivo.fail()) {
        std::cout << "nao foi possivel gravar RH.txt" << std::endl;
    }
    return 0;
}
