/*
 * Asks for N employees at the console, keeping them all in an array, and only then writes a line
 * for each to RH.txt, which is opened and emptied before the first question.
 */
#include <fstream>
#include <iomanip>
#include <iostream>
using namespace std;

const int N = 3;

struct funcionario {
    char nome[31];
    char dataN[11];
    int idade;
    float salario;
};

int main() {
    funcionario p[N];
    char lixo[1];
    fstream arquivo;
    arquivo.open("RH.txt", ios::in | ios::out | ios::trunc);
    if (!arquivo.is_open()) return 0;
    for (int i = 0; i < N; i++) {
        cout << "nome? ";
        cin.getline(p[i].nome, 31);
        cout << "data nascimento (dd/mm/aaaa)";
        cin >> setw(11) >> p[i].dataN;
        cout << "idade e salario ";
        cin >> p[i].idade >> p[i].salario;
        // Takes the newline that >> leaves after the salary; otherwise the next name would be read
        // as empty.
        cin.getline(lixo, 1);
    }
    cout << "Arquivando em RH :" << endl;
    for (int i = 0; i < N; i++)
        arquivo << p[i].nome << " - " << p[i].dataN << " - " << p[i].idade << " - "
                << p[i].salario << endl;
    arquivo.close();
    return 0;
}
