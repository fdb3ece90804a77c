// raiz: the Newton approximation of a square root, accepted once its square
// lies strictly within a relative tolerance of the number.
#include <iostream>

#include "../comum/entrada.h"
#include "../comum/inicio.h"
#include "../comum/mensagem.h"
#include "guarda.h"

// The first estimate whose square lies strictly within the band, taken at
// the scale and with the stop of guarda.h.
double newton(double X, double erro)
{
    if (X == 0) {
        return 0;
    }
    guarda g = guardaNewton(X);
    const double baixo = g.X * (1 - erro);
    const double alto = g.X * (1 + erro);
    double R = g.inicio; // X / 2
    for (;;) {
        const double q = R * R;
        // R > 0, so its square is above a bound of 0 or less even where q,
        // the square of a tiny first estimate, rounds to 0.
        if ((baixo <= 0 || q > baixo) && q < alto) {
            return semEscala(g, R);
        }
        const double novo = R + (q - g.X) / (-2 * R);
        if (parou(g, R, novo)) {
            return semEscala(g, g.melhor);
        }
        R = novo;
    }
}

int main(int argc, char* argv[])
{
    inicia(argc, argv);
    entrada e = abreEntrada(false);
    double x = 0;
    double erro = 0;
    std::cout << "Qual o valor de x? ";
    if (!leReal(e, x)) {
        return falha(erroEntrada(e, "entrada invalida"));
    }
    std::cout << "Qual a aproximacao? ";
    if (!leReal(e, erro)) {
        return falha(erroEntrada(e, "entrada invalida"));
    }
    if (x < 0) {
        return falha("x negativo nao tem raiz real");
    }
    if (erro < 0) {
        return falha("a aproximacao nao pode ser negativa");
    }
    std::cout << "Valor obtido para aproximacao: " << newton(x, erro) << std::endl;
    return termina();
}
