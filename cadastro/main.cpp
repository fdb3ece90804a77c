// cadastro: asks for three employees and archives them in RH.txt, one line
// each. RH.txt is changed only once all three have been typed. After main:
// the fields typed, cut whole at their limits, and the salary.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "../comum/entrada.h"
#include "../comum/inicio.h"
#include "../comum/mensagem.h"
#include "../comum/saida.h"

struct funcionario {
    char nome[31];
    char dataN[11];
    std::int32_t idade;
    double salario;
};

const int TOTAL = 3;

// RH.txt at its longest: each line its fields at their limits, the longest
// age and salary, the separators and a Windows line end. Room for it is
// taken at the start, so that a full disk is told before anything is asked.
const std::uintmax_t RH_MAXIMO = TOTAL * (30 + 10 + 11 + 24 + 3 * 3 + 2);

// The fields typed, after main.
bool leLinha(entrada& e, char* dest, std::size_t tam);
bool lePalavra(entrada& e, char* dest, std::size_t tam);
bool leSalario(entrada& e, double& v);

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

bool leFuncionario(entrada& e, funcionario& f)
{
    std::cout << "nome? ";
    if (!leLinha(e, f.nome, sizeof f.nome)) {
        return false;
    }
    std::cout << "data nascimento (dd/mm/aaaa)";
    if (!lePalavra(e, f.dataN, sizeof f.dataN)) {
        return false;
    }
    std::cout << "idade e salario ";
    if (!(leInteiro(e, f.idade) && leSalario(e, f.salario))) {
        return false;
    }
    // Whatever follows the salary on its line is not part of the answer.
    for (int c = pega(e); c != FIM && c != '\n'; c = pega(e)) {
    }
    return true;
}

int main(int argc, char* argv[])
{
    inicia(argc, argv);
    saida s{};
    if (!abreSaida("RH.txt", s) || !reservaSaida(s, RH_MAXIMO)) {
        descartaSaida(s);
        return falha("nao foi possivel gravar RH.txt");
    }

    // Names typed with accents are kept as UTF-8, whatever the console.
    entrada e = abreEntrada(true);
    funcionario p[TOTAL] = {};
    for (int i = 0; i < TOTAL; ++i) {
        if (!leFuncionario(e, p[i])) {
            descartaSaida(s);
            return falha(erroEntrada(e, "entrada invalida: RH.txt nao foi alterado"));
        }
    }
    std::cout << "Arquivando em RH :" << std::endl;

    std::ostringstream linhas;
    for (int i = 0; i < TOTAL; ++i) {
        linhas << p[i].nome << " - " << p[i].dataN << " - " << p[i].idade << " - "
                << textoSalario(p[i].salario) << std::endl;
    }
    preparaSaida(s, linhas.str().size());
    escreve(s, linhas.str());
    if (!fechaSaida(s)) {
        return falha("nao foi possivel gravar RH.txt");
    }
    return termina();
}

// ===== The fields typed =====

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
        if (j != ponto && !digito(num[j])) {
            return false;
        }
    }
    return true;
}

// A double, or a failed read, as every real is read; the salary is the only
// real read, so a thousands point fails too.
bool leSalario(entrada& e, double& v)
{
    std::string num;
    return colheNumero(e, true, num) && !milhar(num)
           && numeroReal(num.data(), num.data() + num.size(), v);
}
