// racionais: two fractions typed as four integers, shown with their sum,
// product and quotient, never reduced and with signs left where typed.
#include <cstdint>
#include <iostream>
#include <limits>

#include "../comum/entrada.h"
#include "../comum/inicio.h"
#include "../comum/mensagem.h"

// 64-bit terms hold every product of two 32-bit integers exactly.
struct racional {
    std::int64_t p;
    std::int64_t q;
};

racional devolveRacional(std::int64_t a, std::int64_t b)
{
    return racional{a, b};
}

// Only the numerator of a sum can leave the 64-bit range: when both of its
// products are 2^62 (all four integers typed as -2147483648).
bool cabeSomaRacional(racional a, racional b)
{
    const std::int64_t x = a.p * b.q;
    const std::int64_t y = a.q * b.p;
    if (x > 0 && y > std::numeric_limits<std::int64_t>::max() - x) {
        return false;
    }
    if (x < 0 && y < std::numeric_limits<std::int64_t>::min() - x) {
        return false;
    }
    return true;
}

racional devolveSomaRacional(racional a, racional b)
{
    return devolveRacional(a.p * b.q + a.q * b.p, a.q * b.q);
}

racional devolveProdutoRacional(racional a, racional b)
{
    return devolveRacional(a.p * b.p, a.q * b.q);
}

racional devolveQuocienteRacional(racional a, racional b)
{
    return devolveRacional(a.p * b.q, a.q * b.p);
}

void mostraRacional(const char* rotulo, racional r)
{
    std::cout << std::endl << rotulo << r.p << "/" << r.q << std::endl;
}

int main(int argc, char* argv[])
{
    inicia(argc, argv);
    entrada e = abreEntrada(false);
    std::int32_t i1 = 0, j1 = 0, i2 = 0, j2 = 0;

    std::cout << "Entre com 4 numeros inteiros, <> 0 : ";
    if (!(leInteiro(e, i1) && leInteiro(e, j1) && leInteiro(e, i2) && leInteiro(e, j2))) {
        return falha(erroEntrada(e, "entrada invalida"));
    }

    const racional r1 = devolveRacional(i1, j1);
    mostraRacional("Primeiro numero racional : ", r1);
    const racional r2 = devolveRacional(i2, j2);
    mostraRacional("Segundo numero racional : ", r2);

    const char* rotuloSoma = "Soma dos numeros racionais r1 e r2 : ";
    if (cabeSomaRacional(r1, r2)) {
        mostraRacional(rotuloSoma, devolveSomaRacional(r1, r2));
    } else {
        std::cout << std::endl << rotuloSoma << "fora do intervalo" << std::endl;
    }

    const racional pr = devolveProdutoRacional(r1, r2);
    mostraRacional("Produto dos numeros racionais r1 e r2 : ", pr);
    const racional qr = devolveQuocienteRacional(r1, r2);
    mostraRacional("Quociente dos numeros racionais r1 e r2 : ", qr);
    return termina();
}
