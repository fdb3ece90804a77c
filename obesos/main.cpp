// obesos: reads the survey pesquisa.txt, shows how many children in it are
// obese and rewrites homens.txt with the men of the survey. The survey is
// read in blocks, a record at a time (blocos.h; those of the common shape by
// the fast reader, rapido.h); the men's lines go to the new homens.txt, which
// replaces the old one only once the whole survey has been checked (homens.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "../comum/arquivo.h"
#include "../comum/inicio.h"
#include "../comum/mensagem.h"
#include "../comum/parecido.h"
#include "../comum/saida.h"
#include "blocos.h"
#include "homens.h"

struct pessoa {
    char sexo;
    std::int32_t idade;
    double altura;
    double peso;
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

// Record n, begun on line linha, could not be read: the file ended where a
// field was to begin, or a field of it is wrong.
std::string erroDeRegistro(const leitor& l, std::int32_t n, std::size_t linha)
{
    const std::string registro = "pesquisa.txt: registro " + std::to_string(n);
    if (l.campo == l.fim) {
        return registro + " incompleto";
    }
    return registro + " invalido (linha " + std::to_string(linha) + ")";
}

int main(int argc, char* argv[])
{
    inicia(argc, argv);
    bool falta = false;
    std::FILE* arquivo = abreLeitura("pesquisa.txt", falta);
    if (!arquivo) {
        return falha(falta ? naoExiste("pesquisa.txt") : naoLido("pesquisa.txt"));
    }
    // A men's file that cannot be written does not hide the count: the
    // survey is read all the same, and the men's lines not kept.
    saida s{};
    const bool grava = abreSaida("homens.txt", s, arquivo);
    leitor l = leitorDe(arquivo);
    if (!comecaBlocos(l)) {
        std::fclose(arquivo);
        descartaSaida(s);
        return falha("pesquisa.txt: arquivo em UTF-16; salve-o como UTF-8");
    }
    std::int32_t qtd = 0;
    const bool qtdLida = leInteiro(l, qtd);
    homensTxt h = homensDe(grava, qtd, l.tamanho, s);
    std::int32_t homens = 0, criancasObesas = 0, invalido = 0;
    std::size_t linha = 0;
    pessoa reg{};
    for (std::int32_t i = 0; qtdLida && i < qtd; ++i) {
        if (!leRegistro(l, reg, linha)) {
            invalido = i + 1;
            break;
        }
        if (reg.sexo == 'M') {
            ++homens;
            poeHomem(h, i, reg.idade, reg.altura, reg.peso, s);
        }
        if (reg.idade < 13 && GrauObesidade(reg.peso, reg.altura) >= 1) {
            ++criancasObesas;
        }
    }
    std::fclose(arquivo);

    // A survey that cannot be read says so and leaves homens.txt as it was.
    if (l.erro || !qtdLida || invalido > 0) {
        descartaSaida(s);
        return falha(l.erro ? naoLido("pesquisa.txt")
                     : !qtdLida ? "pesquisa.txt: quantidade invalida"
                     : erroDeRegistro(l, invalido, linha));
    }
    std::cout << "O numero de criancas obesas e: " << criancasObesas << std::endl;
    if (!grava) {
        descartaSaida(s);
        return falha("nao foi possivel gravar homens.txt");
    }
    if (!gravaHomens(h, homens, l.bloco, s)) {
        return falha("nao foi possivel gravar homens.txt");
    }
    return termina();
}
