/*
 * Reads two points from the console, echoes them and writes both with their distance as one line
 * of pontos.txt; nothing is asked if that file cannot be opened.
 */
#include <cmath>
#include <fstream>
#include <iostream>
using namespace std;

struct ponto {
    float x;
    float y;
};

float distanciaPontos(const ponto *p1, const ponto *p2) {
    // The cast makes the subtraction and the squares run in double; only the result narrows to
    // float: (1, 2) to (4, 6) gives sqrt(9 + 16) = 5.
    double dx = (double)p2->x - p1->x;
    double dy = (double)p2->y - p1->y;
    return (float)sqrt(dx * dx + dy * dy);
}

int main() {
    ponto a, b;
    fstream arquivo;
    arquivo.open("pontos.txt", ios::in | ios::out | ios::trunc);
    if (arquivo.is_open()) {
        cout << "Entre com o primeiro ponto :" << endl;
        cout << "x1 : ";
        cin >> a.x;
        cout << "y1 : ";
        cin >> a.y;
        cout << endl << "Entre com o segundo ponto :" << endl;
        cout << "x2 : ";
        cin >> b.x;
        cout << "y2 : ";
        cin >> b.y;
        cout << "\nPonto a: " << "x = " << a.x << "  y = " << a.y;
        cout << "\nPonto b: " << "x = " << b.x << "  y = " << b.y;
        arquivo << a.x << "," << a.y << " - " << b.x << "," << b.y << " - "
                << distanciaPontos(&a, &b) << endl;
    }
    arquivo.close();
    return 0;
}
