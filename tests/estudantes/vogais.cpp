/*
 * Copies the first LINHAS lines of dados.txt to sem_vogal.txt with each lowercase unaccented vowel
 * replaced by an asterisk.
 */
#include <fstream>
#include <iostream>
using namespace std;

const int LINHAS = 3;
// Room for 30 characters and the terminator.
const int TAM = 31;

int main() {
    char linha[LINHAS][TAM];
    fstream arquivo;
    fstream saida;
    arquivo.open("dados.txt", ios::in | ios::out);
    if (!arquivo.is_open()) {
        cout << "dados.txt nao existe" << endl;
    } else {
        for (int i = 0; i < LINHAS; i++) {
            arquivo.getline(linha[i], TAM);
            for (int j = 0; linha[i][j] != '\0'; j++) {
                char c = linha[i][j];
                if (c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u')
                    linha[i][j] = '*';
            }
        }
        // trunc also creates the file when it does not exist, which in and out alone would not do.
        saida.open("sem_vogal.txt", ios::in | ios::out | ios::trunc);
        if (saida.is_open()) {
            for (int i = 0; i < LINHAS; i++)
                saida << linha[i] << endl;
        }
    }
    arquivo.close();
    saida.close();
    return 0;
}
