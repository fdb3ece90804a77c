// raiz's guards around Newton's iteration, so that it ends on every input
// with the result the plain iteration gives wherever that one ends: a scale
// at which no square leaves the doubles, and a stop where the estimate no
// longer improves.
#ifndef RAIZ_GUARDA_H
#define RAIZ_GUARDA_H

#include <algorithm>
#include <cmath>

// Steps allowed once the estimate has stopped going down: enough to pass
// the few doubles next to the root where it then moves.
const int PASSOS_PARADO = 64;

// The iteration at scale 2^k: Newton's step, the band and the start all
// scale alike, and a scaling by a power of two is exact, so its estimates
// are the very sequence from X / 2, each times 2^k.
struct guarda {
    int k;
    double X;      // X times 4^k
    double inicio; // X / 2 times 2^k
    double melhor; // the closest estimate yet
    int passo;     // steps taken
    int parado;    // steps since the estimate stopped going down, or -1
};

// k is 0 unless X is so large or so small that the square of X / 2 (or of
// 1, which the sequence reaches from a small X) would not be a normal
// double.
inline int escalaNewton(double X)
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

inline guarda guardaNewton(double X)
{
    const int k = escalaNewton(X);
    const double inicio = std::ldexp(X, k - 1);
    return {k, std::ldexp(X, 2 * k), inicio, inicio, 0, -1};
}

// An estimate of the scaled iteration at X's own scale.
inline double semEscala(const guarda& g, double R)
{
    return std::ldexp(R, -g.k);
}

// Whether the iteration, about to step from R (not accepted) to novo, is to
// end instead, with g.melhor: a band that no estimate can meet ends it once
// the estimate no longer improves.
inline bool parou(guarda& g, double R, double novo)
{
    if (std::fabs(std::fma(R, R, -g.X)) < std::fabs(std::fma(g.melhor, g.melhor, -g.X))) {
        g.melhor = R;
    }
    // From the first step on, Newton's estimates only go down until they
    // reach the root; one that does not has got as close as it can.
    if (g.parado < 0 && g.passo >= 1 && !(novo < R)) {
        g.parado = 0;
    }
    ++g.passo;
    return (g.parado >= 0 && ++g.parado > PASSOS_PARADO) || !(novo > 0) || std::isinf(novo);
}

#endif
