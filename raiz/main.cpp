// raiz: the Newton approximation of a square root, accepted once its square
// lies strictly within a relative tolerance of the number.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "../comum/entrada.h"
#include "../comum/inicio.h"
#include "../comum/mensagem.h"

// Steps allowed once the estimate has stopped going down: enough to pass
// the few doubles next to the root where it then moves.
const int PASSOS_PARADO = 64;

// The estimates of the plain iteration from X / 2, scaled by 2^k: Newton's
// step, the band and the start all scale alike, and a scaling by a power of
// two is exact, so this is the very sequence from X / 2, kept where its
// squares are normal doubles. k is 0 unless X is so large or so small that
// the square of X / 2 (or of 1, which the sequence reaches from a small X)
// would leave them.
int escalaNewton(double X)
{
    int e = 0;
    std::frexp(X, &e); // X = m * 2^e, m in [0.5, 1)
    if (e > 500) {
        return (1000 - 2 * e) / 2;
    }
    if (e < -499) {
        return std::min(500, -499 - e);
    }
    return 0;
}

// The first estimate whose square lies strictly within the band. A band
// that no estimate can meet ends the iteration once the estimate no longer
// improves, with the closest estimate seen.
double newton(double X, double erro)
{
    if (X == 0) {
        return 0;
    }
    const int k = escalaNewton(X);
    const double Xk = std::ldexp(X, 2 * k);
    const double baixo = Xk * (1 - erro);
    const double alto = Xk * (1 + erro);
    double R = std::ldexp(X, k - 1); // X / 2, scaled
    double melhor = R;
    int passo = 0;
    int parado = -1;
    for (;;) {
        const double q = R * R;
        // R > 0, so its square is above a bound of 0 or less even where q,
        // the square of a tiny first estimate, rounds to 0.
        if ((baixo <= 0 || q > baixo) && q < alto) {
            return std::ldexp(R, -k);
        }
        if (std::fabs(std::fma(R, R, -Xk)) < std::fabs(std::fma(melhor, melhor, -Xk))) {
            melhor = R;
        }
        const double novo = R + (q - Xk) / (-2 * R);
        // From the first step on, Newton's estimates only go down until they
        // reach the root; one that does not has got as close as it can.
        if (parado < 0 && passo >= 1 && !(novo < R)) {
            parado = 0;
        }
        if ((parado >= 0 && ++parado > PASSOS_PARADO) || !(novo > 0) || std::isinf(novo)) {
            return std::ldexp(melhor, -k);
        }
        R = novo;
        ++passo;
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
