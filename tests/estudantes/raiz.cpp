/*
 * Prints Newton's approximation of a square root, accepted once its square is strictly inside the
 * relative tolerance.
 */
#include <iostream>
using namespace std;

double newton(double X, double erro) {
    // With X = 2 the estimates run 1, 1.5, 1.41667.
    double R = X / 2;
    while (!(R * R > X * (1 - erro) && R * R < X * (1 + erro)))
        R = R + (R * R - X) / (-2 * R);
    return R;
}

int main() {
    double x, erro;
    cout << "Qual o valor de x? ";
    cin >> x;
    cout << "Qual a aproximacao? ";
    cin >> erro;
    cout << "Valor obtido para aproximacao: " << newton(x, erro) << endl;
    return 0;
}
