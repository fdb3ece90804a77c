// obesos: reads the survey pesquisa.txt, shows how many children in it are
// obese and rewrites homens.txt with the men of the survey.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

struct pessoa {
    char sexo;
    std::int32_t idade;
    double altura;
    double peso;
};

// The survey is read in large blocks: a stream read per field costs as
// much as the rest of the program on a survey of millions of records.
const std::size_t TAM_BLOCO = 1 << 16;

// The fewest bytes a record can take ("M1 1 1"), so that a count larger
// than the file can hold never sizes the table.
const std::uintmax_t MENOR_REGISTRO = 6;

struct leitor {
    std::ifstream* arquivo;
    std::vector<char> bloco;
    std::size_t pos;
    std::size_t fim;
    bool erro;
};

int GrauObesidade(double massa, double altura)
{
    const double imc = massa / (altura * altura);
    if (imc <= 18.5) {
        return -1;
    }
    if (imc > 18.5 && imc < 30) {
        return 0;
    }
    if (imc >= 30 && imc < 35) {
        return 1;
    }
    // 35 itself joins grade 2, closing the gap between the two bands.
    if (imc >= 35 && imc <= 40) {
        return 2;
    }
    return 3; // above 40, or not a number
}

bool recarrega(leitor& l)
{
    if (!*l.arquivo) {
        return false;
    }
    l.arquivo->read(l.bloco.data(), static_cast<std::streamsize>(l.bloco.size()));
    l.pos = 0;
    l.fim = static_cast<std::size_t>(l.arquivo->gcount());
    if (l.arquivo->bad()) {
        l.erro = true;
        l.fim = 0;
    }
    return l.fim > 0;
}

// Next byte without taking it, or -1 at the end of the file.
int espia(leitor& l)
{
    if (l.pos == l.fim && !recarrega(l)) {
        return -1;
    }
    return static_cast<unsigned char>(l.bloco[l.pos]);
}

bool branco(int c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool digito(int c)
{
    return c >= '0' && c <= '9';
}

void pulaBrancos(leitor& l)
{
    for (;;) {
        while (l.pos < l.fim) {
            if (!branco(static_cast<unsigned char>(l.bloco[l.pos]))) {
                return;
            }
            ++l.pos;
        }
        if (!recarrega(l)) {
            return;
        }
    }
}

bool leCaractere(leitor& l, char& c)
{
    pulaBrancos(l);
    if (espia(l) < 0) {
        return false;
    }
    c = l.bloco[l.pos++];
    return true;
}

// Takes the characters that can form a number: an optional sign, digits,
// for a real also one point and, after a digit, one exponent mark with its
// own optional sign. It stops before the first one that cannot continue.
void colheNumero(leitor& l, bool real, std::string& num)
{
    num.clear();
    pulaBrancos(l);
    int c = espia(l);
    if (c == '+' || c == '-') {
        num += static_cast<char>(c);
        ++l.pos;
    }
    bool ponto = false, expoente = false, mantissa = false;
    for (;;) {
        c = espia(l);
        if (digito(c)) {
            mantissa = true;
        } else if (!real) {
            return;
        } else if (c == '.' && !ponto && !expoente) {
            ponto = true;
        } else if ((c == 'e' || c == 'E') && !expoente && mantissa) {
            expoente = true;
            num += 'e';
            ++l.pos;
            c = espia(l);
            if (c != '+' && c != '-') {
                continue;
            }
        } else {
            return;
        }
        num += static_cast<char>(c);
        ++l.pos;
    }
}

// A leading plus is part of the number read, but not of from_chars.
const char* semMais(const std::string& num)
{
    const char* s = num.data();
    return (!num.empty() && *s == '+') ? s + 1 : s;
}

bool leInteiro(leitor& l, std::string& num, std::int32_t& v)
{
    colheNumero(l, false, num);
    const char* fim = num.data() + num.size();
    const std::from_chars_result r = std::from_chars(semMais(num), fim, v);
    return r.ec == std::errc() && r.ptr == fim;
}

// The whole text must be the number. Out of range: too large fails, too
// small is taken as the nearest value, as strtod rounds it.
bool leReal(leitor& l, std::string& num, double& v)
{
    colheNumero(l, true, num);
    const char* fim = num.data() + num.size();
    const std::from_chars_result r = std::from_chars(semMais(num), fim, v);
    if (r.ptr != fim) {
        return false;
    }
    if (r.ec == std::errc::result_out_of_range) {
        v = std::strtod(num.c_str(), nullptr);
        return !std::isinf(v);
    }
    return r.ec == std::errc();
}

bool leRegistro(leitor& l, std::string& num, pessoa& reg)
{
    return leCaractere(l, reg.sexo) && leInteiro(l, num, reg.idade)
        && leReal(l, num, reg.altura) && leReal(l, num, reg.peso);
}

// Appends a number to the line as the stream would write it by default.
void anexa(char*& p, char* fim, double v)
{
    p = std::to_chars(p, fim, v, std::chars_format::general, 6).ptr;
}

void anexa(char*& p, char* fim, std::int32_t v)
{
    p = std::to_chars(p, fim, v).ptr;
}

bool gravaHomens(const std::vector<pessoa>& dados, std::int32_t homens)
{
    std::ofstream arquivo("homens.txt", std::ios::out | std::ios::trunc);
    if (!arquivo.is_open()) {
        return false;
    }
    // Room for a sex, an age and two numbers of at most 12 characters.
    char linha[64];
    char* const fimLinha = linha + sizeof linha;
    char* p = linha;
    anexa(p, fimLinha, homens);
    *p++ = '\n';
    arquivo.write(linha, p - linha);
    for (const pessoa& reg : dados) {
        if (reg.sexo != 'M') {
            continue;
        }
        p = linha;
        *p++ = reg.sexo;
        *p++ = ' ';
        anexa(p, fimLinha, reg.idade);
        *p++ = ' ';
        anexa(p, fimLinha, reg.altura);
        *p++ = ' ';
        anexa(p, fimLinha, reg.peso);
        *p++ = '\n';
        arquivo.write(linha, p - linha);
    }
    arquivo.close();
    return !arquivo.fail();
}

int main()
{
    // Read only: the survey is never written, so a read-only one will do.
    std::ifstream arquivo("pesquisa.txt", std::ios::in);
    if (!arquivo.is_open()) {
        std::cout << "pesquisa.txt nao existe" << std::endl;
        return 0;
    }
    leitor l{&arquivo, std::vector<char>(TAM_BLOCO), 0, 0, false};
    std::string num;

    std::int32_t qtd = 0;
    const bool qtdLida = leInteiro(l, num, qtd);

    std::vector<pessoa> dados;
    std::int32_t homens = 0;
    std::int32_t invalido = 0;
    if (qtdLida && qtd > 0) {
        std::error_code ec;
        const std::uintmax_t tam = std::filesystem::file_size("pesquisa.txt", ec);
        if (!ec) {
            const std::uintmax_t cabem = tam / MENOR_REGISTRO + 1;
            dados.reserve(static_cast<std::size_t>(
                std::min<std::uintmax_t>(static_cast<std::uintmax_t>(qtd), cabem)));
        }
        pessoa reg{};
        for (std::int32_t i = 0; i < qtd; ++i) {
            if (!leRegistro(l, num, reg)) {
                invalido = i + 1;
                break;
            }
            dados.push_back(reg);
            if (reg.sexo == 'M') {
                ++homens;
            }
        }
    }
    arquivo.close();

    // A survey that cannot be read says so and leaves homens.txt as it was.
    if (l.erro) {
        std::cout << "pesquisa.txt nao existe" << std::endl;
        return 0;
    }
    if (!qtdLida) {
        std::cout << "pesquisa.txt: quantidade invalida" << std::endl;
        return 0;
    }
    if (invalido > 0) {
        std::cout << "pesquisa.txt: registro " << invalido << " invalido" << std::endl;
        return 0;
    }

    std::int32_t criancasObesas = 0;
    for (const pessoa& reg : dados) {
        if (reg.idade < 13 && GrauObesidade(reg.peso, reg.altura) >= 1) {
            ++criancasObesas;
        }
    }
    std::cout << "O numero de criancas obesas e: " << criancasObesas << std::endl;

    if (!gravaHomens(dados, homens)) {
        std::cout << "nao foi possivel gravar homens.txt" << std::endl;
    }
    return 0;
}
