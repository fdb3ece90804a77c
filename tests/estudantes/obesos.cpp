/*
 * Loads the whole survey into memory, counting the men on the way, because homens.txt starts with
 * that count; later passes count the obese children under 13 and write the men's lines.
 */
#include <fstream>
#include <iostream>
using namespace std;

struct pessoa {
    char sexo;
    int idade;
    double altura;
    double peso;
};

int GrauObesidade(double massa, double altura) {
    double imc = massa / (altura * altura);
    if (imc <= 18.5) return -1;
    if (imc > 18.5 && imc < 30) return 0;
    if (imc >= 30 && imc < 35) return 1;
    if (imc > 35 && imc <= 40) return 2;
    // Exactly 35 falls between the bands above and gets grade 1: 140 kg at 2 m gives 140 / 4 = 35.
    if (imc == 35) return 1;
    return 3;
}

int main() {
    fstream arquivo;
    arquivo.open("pesquisa.txt", ios::in | ios::out);
    int qtd = 0;
    arquivo >> qtd;
    // A negative count gets an empty array, and the loops below then do nothing.
    pessoa *dados = new pessoa[qtd > 0 ? qtd : 0];
    int homens = 0;
    int criancasObesas = 0;
    for (int i = 0; i < qtd; i++) {
        arquivo >> dados[i].sexo >> dados[i].idade >> dados[i].altura >> dados[i].peso;
        if (dados[i].sexo == 'M') homens++;
    }
    arquivo.close();
    for (int i = 0; i < qtd; i++) {
        if (dados[i].idade < 13 && GrauObesidade(dados[i].peso, dados[i].altura) >= 1)
            criancasObesas++;
    }
    cout << "O numero de criancas obesas e: " << criancasObesas << endl;
    ofstream saida("homens.txt");
    saida << homens << endl;
    for (int i = 0; i < qtd; i++) {
        if (dados[i].sexo == 'M')
            saida << dados[i].sexo << " " << dados[i].idade << " " << dados[i].altura << " "
                  << dados[i].peso << endl;
    }
    saida.close();
    delete[] dados;
    return 0;
}
