// obesos: reads the survey pesquisa.txt, shows how many children in it are
// obese and rewrites homens.txt with the men of the survey. The men's lines
// wait in memory, and beyond a limit in a file of their own beside
// homens.txt, until the whole survey has been checked (after main).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "../comum/arquivo.h"
#include "../comum/blocos.h"
#include "../comum/inicio.h"
#include "../comum/mensagem.h"
#include "../comum/saida.h"

const char AJUDA[] =
    "Le a pesquisa pesquisa.txt da pasta de trabalho: uma quantidade e, depois,\n"
    "essa quantidade de registros de sexo, idade, altura (m) e peso (kg), como\n"
    "em \"M 10 1.40 60\". Mostra quantas criancas (menores de 13 anos) sao obesas\n"
    "(indice de massa corporal 30 ou mais) e reescreve homens.txt com o numero\n"
    "de homens (sexo M) e o registro de cada um.\n"
    "\n"
    "Le pesquisa.txt (so le). Grava homens.txt.\n";

struct pessoa {
    char sexo;
    std::int32_t idade;
    double altura;
    double peso;
};

// The men's lines: the newest in memory, up to limite, the older ones in a
// file of their own beside homens.txt, which nothing else sees. None are
// kept when homens.txt cannot be written.
struct homensTxt {
    bool guarda;
    std::string texto;
    std::FILE* extra;
    std::size_t limite;
    bool erro; // extra could not be written
};
const std::size_t TAM_HOMENS = 1 << 23;

// Reading a record and the men's lines, after main.
bool leRegistro(leitor& l, pessoa& reg, homensTxt& h, const saida& s);
bool gravaHomens(homensTxt& h, std::int32_t homens, std::vector<char>& pedaco, saida& s);
void descartaHomens(homensTxt& h, saida& s);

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

// Record n could not be read: the file ended where a field was to begin,
// or the field that begins on the line named is wrong.
std::string erroDeRegistro(const leitor& l, std::int32_t n)
{
    const std::string registro = "pesquisa.txt: registro " + std::to_string(n);
    if (campoAusente(l)) {
        return registro + " incompleto";
    }
    return registro + " invalido (linha " + std::to_string(linhaDoCampo(l)) + ")";
}

int main(int argc, char* argv[])
{
    inicia(argc, argv, AJUDA);
    std::FILE* arquivo = abreLeitura("pesquisa.txt");
    if (!arquivo) {
        return falha("pesquisa.txt nao existe");
    }
    // A men's file that cannot be written does not hide the count: the
    // survey is read all the same, and the men's lines not kept.
    saida s{};
    const bool grava = abreSaida("homens.txt", s);
    leitor l = leitorDe(arquivo);
    if (!comecaBlocos(l)) {
        std::fclose(arquivo);
        descartaSaida(s);
        return falha("pesquisa.txt: arquivo em UTF-16; salve-o como UTF-8");
    }
    homensTxt h{grava, std::string(), nullptr, TAM_HOMENS, false};
    if (grava) {
        h.texto.reserve(TAM_HOMENS + 64); // room for the line that crosses the limit
    }

    std::int32_t qtd = 0;
    const bool qtdLida = leInteiro(l, qtd);
    std::int32_t homens = 0, criancasObesas = 0, invalido = 0;
    pessoa reg{};
    for (std::int32_t i = 0; qtdLida && i < qtd; ++i) {
        if (!leRegistro(l, reg, h, s)) {
            invalido = i + 1;
            break;
        }
        if (reg.sexo == 'M') {
            ++homens;
        }
        if (reg.idade < 13 && GrauObesidade(reg.peso, reg.altura) >= 1) {
            ++criancasObesas;
        }
    }
    std::fclose(arquivo);

    // A survey that cannot be read says so and leaves homens.txt as it was.
    if (l.erro || !qtdLida || invalido > 0) {
        descartaHomens(h, s);
        return falha(l.erro ? "pesquisa.txt nao existe"
                     : !qtdLida ? "pesquisa.txt: quantidade invalida"
                     : erroDeRegistro(l, invalido));
    }
    std::cout << "O numero de criancas obesas e: " << criancasObesas << std::endl;
    if (!grava) {
        descartaHomens(h, s);
        return falha("nao foi possivel gravar homens.txt");
    }
    if (!gravaHomens(h, homens, l.bloco, s)) {
        return falha("nao foi possivel gravar homens.txt");
    }
    return 0;
}

// ===== Reading a record, and the men's lines =====

void anexaInteiro(std::string& s, std::int32_t v)
{
    char num[12];
    char* p = num + sizeof num;
    std::uint32_t u = static_cast<std::uint32_t>(v);
    if (v < 0) {
        u = 0u - u;
    }
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) {
        *--p = '-';
    }
    s.append(p, static_cast<std::size_t>(num + sizeof num - p));
}

// Fast path: a number typed as a plain decimal (digits and at most one
// mark; no sign, no exponent, no superfluous leading zero) with at most six
// significant digits, valued 0 or from 1e-4 up to below 1e6, is shown by the
// general format as typed, less the zeros that end its fraction and then a
// mark left last, and with a point for its mark: the nearest double rounds
// back to it at six digits. False when the text is not such a number.
bool anexaComoDigitado(std::string& s, const char* p, const char* fim)
{
    const char* q = p;
    while (q < fim && digito(*q)) {
        ++q;
    }
    const std::size_t inteiros = static_cast<std::size_t>(q - p);
    if (inteiros == 0 || (*p == '0' && inteiros > 1)) {
        return false;
    }
    // Significant digits, and the zeros that come before them (0.000d is
    // 1e-4 at the least: the integer zero and three more).
    std::size_t significativos = (*p == '0') ? 0 : inteiros;
    std::size_t zeros = inteiros - significativos;
    const char* mostra = q; // end of what is shown
    if (q < fim && !marca(*q++)) {
        return false;
    }
    for (const char* r = q; r < fim; ++r) {
        if (!digito(*r)) {
            return false;
        }
        if (*r != '0') {
            mostra = r + 1;
        }
    }
    for (; q < mostra; ++q) {
        if (significativos == 0 && *q == '0') {
            ++zeros;
        } else {
            ++significativos;
        }
    }
    if (significativos > 6 || (significativos > 0 && zeros > 4)) {
        return false;
    }
    const std::size_t inicio = s.size();
    s.append(p, static_cast<std::size_t>(mostra - p));
    if (mostra > p + inteiros) {
        s[inicio + inteiros] = '.'; // the mark typed may be a comma
    }
    return true;
}

// Any other number in the general format, as a stream writes it by default.
void anexaReal(std::string& s, const char* ini, const char* fim, double v)
{
    if (anexaComoDigitado(s, ini, fim)) {
        return;
    }
    char num[32];
    const int n = std::snprintf(num, sizeof num, "%.6g", v);
    s.append(num, static_cast<std::size_t>(n));
}

// A file for the men's lines beyond the buffer, beside the new homens.txt
// (never in a system folder, which may not be writable, as the drive's root
// that Windows' old C runtime uses is not), of this run's own and gone from
// the folder once made, or once closed on Windows, so that a run stopped in
// any way leaves nothing of it. Null where none can be made.
std::FILE* abreExtra(const saida& s)
{
    return arquivoDeApoio(s);
}

// Moves the men's lines in memory on to their file, made at the first need;
// where none can be made, they stay in memory.
void despeja(homensTxt& h, const saida& s)
{
    if (!h.extra) {
        h.extra = abreExtra(s);
        if (!h.extra) {
            h.limite = static_cast<std::size_t>(-1);
            return;
        }
    }
    if (std::fwrite(h.texto.data(), 1, h.texto.size(), h.extra) != h.texto.size()) {
        h.erro = true;
    }
    h.texto.clear();
}

// Reads a height or a weight; a man's goes on his line as it was typed.
bool leCampo(leitor& l, bool homem, double& v, std::string& linha)
{
    const char* ini = nullptr;
    const char* fim = nullptr;
    if (!leReal(l, v, ini, fim)) {
        return false;
    }
    if (homem) {
        linha += ' ';
        anexaReal(linha, ini, fim, v);
    }
    return true;
}

// Reads one record; a man's line goes to h as its fields are read.
bool leRegistro(leitor& l, pessoa& reg, homensTxt& h, const saida& s)
{
    if (!leCaractere(l, reg.sexo) || !leInteiro(l, reg.idade)) {
        return false;
    }
    const bool homem = reg.sexo == 'M' && h.guarda;
    if (homem) {
        h.texto += "M ";
        anexaInteiro(h.texto, reg.idade);
    }
    if (!leCampo(l, homem, reg.altura, h.texto) || !leCampo(l, homem, reg.peso, h.texto)) {
        return false;
    }
    if (homem) {
        h.texto += '\n';
        if (h.texto.size() >= h.limite) {
            despeja(h, s);
        }
    }
    return true;
}

// The men's count, then their lines: the older ones from their file, carried
// by the survey's block (read to its end), then the newest from memory.
bool gravaHomens(homensTxt& h, std::int32_t homens, std::vector<char>& pedaco, saida& s)
{
    // A men's file that cannot be whole is not begun.
    if (h.erro || (h.extra && std::fflush(h.extra) != 0)) {
        descartaHomens(h, s);
        return false;
    }
    preparaSaida(s);
    std::string linha;
    anexaInteiro(linha, homens);
    linha += '\n';
    escreve(s, linha);
    if (h.extra) {
        std::rewind(h.extra);
        std::size_t n = 0;
        while ((n = std::fread(pedaco.data(), 1, pedaco.size(), h.extra)) > 0) {
            if (std::fwrite(pedaco.data(), 1, n, s.arquivo) != n) {
                s.erro = true;
            }
        }
        if (std::ferror(h.extra)) {
            s.erro = true;
        }
    }
    escreve(s, h.texto);
    if (h.extra) {
        std::fclose(h.extra);
    }
    return fechaSaida(s);
}

// Drops the men's lines and the output.
void descartaHomens(homensTxt& h, saida& s)
{
    descartaSaida(s);
    if (h.extra) {
        std::fclose(h.extra);
    }
}
