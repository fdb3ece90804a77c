// raiz: the Newton approximation of a square root, accepted once its square
// lies strictly within a relative tolerance of the number.
#include <cfloat>
#include <cmath>
#include <iostream>

// Steps allowed once the estimate has stopped going down: enough to pass
// the few doubles next to the root where it then moves.
const int PASSOS_PARADO = 64;

bool normal(double v)
{
    return v >= DBL_MIN && v <= DBL_MAX;
}

// The plain iteration from X / 2. False when the estimate or its square
// leaves the normal doubles, where its steps are no longer the intended
// ones. A band that no estimate can meet ends the iteration once the
// estimate no longer improves, with the closest estimate seen.
bool itera(double X, double erro, double& res)
{
    double R = X / 2;
    double melhor = R;
    int passo = 0;
    int parado = -1;
    for (;;) {
        const double q = R * R;
        if (!normal(R) || !normal(q)) {
            return false;
        }
        if (q > X * (1 - erro) && q < X * (1 + erro)) {
            res = R;
            return true;
        }
        if (std::fabs(std::fma(R, R, -X)) < std::fabs(std::fma(melhor, melhor, -X))) {
            melhor = R;
        }
        const double novo = R + (q - X) / (-2 * R);
        // From the first step on, Newton's estimates only go down until they
        // reach the root; one that does not has got as close as it can.
        if (parado < 0 && passo >= 1 && !(novo < R)) {
            parado = 0;
        }
        if (parado >= 0 && ++parado > PASSOS_PARADO) {
            res = melhor;
            return true;
        }
        R = novo;
        ++passo;
    }
}

double newton(double X, double erro)
{
    if (X == 0) {
        return 0;
    }
    double res = 0;
    if (itera(X, erro, res)) {
        return res;
    }
    // Out of range for the plain iteration: run it on X / 4^k in [1, 4),
    // then scale the estimate by 2^k. Both scalings are exact.
    int e = 0;
    std::frexp(X, &e);
    const int m = e - 1;
    const int k = (m >= 0) ? m / 2 : -((1 - m) / 2);
    itera(std::ldexp(X, -2 * k), erro, res);
    return std::ldexp(res, k);
}

int main()
{
    double x = 0;
    double erro = 0;
    std::cout << "Qual o valor de x? ";
    if (!(std::cin >> x)) {
        std::cout << "entrada invalida" << std::endl;
        return 0;
    }
    std::cout << "Qual a aproximacao? ";
    if (!(std::cin >> erro)) {
        std::cout << "entrada invalida" << std::endl;
        return 0;
    }
    if (x < 0) {
        std::cout << "x negativo nao tem raiz real" << std::endl;
    } else if (erro < 0) {
        std::cout << "a aproximacao nao pode ser negativa" << std::endl;
    } else {
        std::cout << "Valor obtido para aproximacao: " << newton(x, erro) << std::endl;
    }
    return 0;
}
