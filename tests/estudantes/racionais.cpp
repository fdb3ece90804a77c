/*
 * Shows two typed fractions, then their sum, product and quotient, each built by the functions
 * below through devolveRacional; results are not reduced, and signs stay where the arithmetic
 * leaves them.
 */
#include <iostream>
using namespace std;

struct racional {
    int p;
    int q;
};

racional devolveRacional(int a, int b) {
    racional r;
    r.p = a;
    r.q = b;
    return r;
}

// Over the product of the denominators, not the least common one: 1/2 + 1/4 gives (4 + 2)/8 = 6/8.
racional devolveSomaRacional(racional a, racional b) {
    return devolveRacional(a.p * b.q + a.q * b.p, a.q * b.q);
}

racional devolveProdutoRacional(racional a, racional b) {
    return devolveRacional(a.p * b.p, a.q * b.q);
}

// Multiplies a by b turned over: 1/2 divided by 3/4 gives 4/6.
racional devolveQuocienteRacional(racional a, racional b) {
    return devolveRacional(a.p * b.q, a.q * b.p);
}

int main() {
    int i1, j1, i2, j2;
    cout << "Entre com 4 numeros inteiros, <> 0 : ";
    cin >> i1 >> j1 >> i2 >> j2;
    racional r1 = devolveRacional(i1, j1);
    cout << endl << "Primeiro numero racional : " << r1.p << "/" << r1.q << endl;
    racional r2 = devolveRacional(i2, j2);
    cout << endl << "Segundo numero racional : " << r2.p << "/" << r2.q << endl;
    racional sr = devolveSomaRacional(r1, r2);
    cout << endl << "Soma dos numeros racionais r1 e r2 : " << sr.p << "/" << sr.q << endl;
    racional pr = devolveProdutoRacional(r1, r2);
    cout << endl << "Produto dos numeros racionais r1 e r2 : " << pr.p << "/" << pr.q << endl;
    racional qr = devolveQuocienteRacional(r1, r2);
    cout << endl << "Quociente dos numeros racionais r1 e r2 : " << qr.p << "/" << qr.q << endl;
    return 0;
}
