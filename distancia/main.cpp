// distancia: asks for two points, shows them back and logs both and their
// distance in pontos.txt. pontos.txt is changed only once both are typed.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <sstream>

#include "../comum/entrada.h"
#include "../comum/inicio.h"
#include "../comum/mensagem.h"
#include "../comum/saida.h"

// pontos.txt at its longest: five numbers of the general format's longest
// (-3.40282e+38), the separators and a Windows line end. Room for it is
// taken at the start, so that a full disk is told before anything is asked.
const std::uintmax_t PONTOS_MAXIMO = 5 * 12 + 2 + 2 * 3 + 2;

struct ponto {
    float x;
    float y;
};

// Computed in double from the single-precision coordinates, where no step
// can overflow (a difference is below 2^129, its square below 2^258); only
// the result is rounded to single precision. Infinity where it is no
// single-precision value: two points far apart (-3e38 and 3e38) are farther
// than any.
float distanciaPontos(const ponto* p1, const ponto* p2)
{
    const double dx = static_cast<double>(p2->x) - static_cast<double>(p1->x);
    const double dy = static_cast<double>(p2->y) - static_cast<double>(p1->y);
    const double res = std::sqrt(dx * dx + dy * dy);
    return res <= FLT_MAX ? static_cast<float>(res) : std::numeric_limits<float>::infinity();
}

bool leCoordenada(entrada& e, const char* rotulo, float& v)
{
    std::cout << rotulo;
    return leReal(e, v);
}

bool lePonto(entrada& e, const char* rx, const char* ry, ponto& p)
{
    return leCoordenada(e, rx, p.x) && leCoordenada(e, ry, p.y);
}

int main(int argc, char* argv[])
{
    inicia(argc, argv);
    saida s{};
    if (!abreSaida("pontos.txt", s) || !reservaSaida(s, PONTOS_MAXIMO)) {
        descartaSaida(s);
        return falha("nao foi possivel gravar pontos.txt");
    }

    entrada e = abreEntrada(false);
    ponto a = {0, 0};
    ponto b = {0, 0};
    std::cout << "Entre com o primeiro ponto :" << std::endl;
    bool lido = lePonto(e, "x1 : ", "y1 : ", a);
    if (lido) {
        std::cout << std::endl << "Entre com o segundo ponto :" << std::endl;
        lido = lePonto(e, "x2 : ", "y2 : ", b);
    }
    if (!lido) {
        descartaSaida(s);
        return falha(erroEntrada(e, "entrada invalida: pontos.txt nao foi alterado"));
    }
    std::cout << "\nPonto a: " << "x = " << a.x << "  y = " << a.y;
    std::cout << "\nPonto b: " << "x = " << b.x << "  y = " << b.y;

    const float dist = distanciaPontos(&a, &b);
    if (std::isinf(dist)) {
        descartaSaida(s);
        std::cout << std::endl;
        return falha("distancia grande demais: pontos.txt nao foi alterado");
    }

    std::ostringstream linha;
    linha << a.x << "," << a.y << " - " << b.x << "," << b.y << " - "
            << dist << std::endl;
    preparaSaida(s, linha.str().size());
    escreve(s, linha.str());
    if (!fechaSaida(s)) {
        std::cout << std::endl;
        return falha("nao foi possivel gravar pontos.txt");
    }
    return termina();
}
