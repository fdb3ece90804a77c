// The number rule (comum/numero.h) on any bytes: a scan fed a byte at a
// time, as the dialogues feed it, or in two blocks split anywhere, as a
// file read in blocks does, ends where one scan of the whole ends, in the
// same state; and an integer it takes has the value of its digits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../comum/numero.h"

namespace {

// A check that fails names itself before the abort the fuzzer reports.
void confere(bool condicao, const char* oque)
{
    if (!condicao) {
        std::fprintf(stderr, "numero: %s\n", oque);
        std::abort();
    }
}

bool mesmoEstado(const numeroLido& a, const numeroLido& b)
{
    return a.real == b.real && a.ponto == b.ponto && a.expoente == b.expoente
           && a.mantissa == b.mantissa && a.ultimo == b.ultimo;
}

void confere(bool real, const char* p, const char* fim, std::size_t corte)
{
    numeroLido todo = numeroNovo(real);
    const char* fimTodo = fimNumero(todo, p, fim);

    numeroLido byte = numeroNovo(real);
    const char* q = p;
    while (q < fim && fimNumero(byte, q, q + 1) == q + 1) {
        ++q;
    }
    confere(q == fimTodo && mesmoEstado(todo, byte), "a scan a byte at a time");

    numeroLido dois = numeroNovo(real);
    const char* meio = p + corte;
    const char* fimDois = fimNumero(dois, p, meio);
    if (fimDois == meio) {
        fimDois = fimNumero(dois, meio, fim);
    }
    confere(fimDois == fimTodo && mesmoEstado(todo, dois), "a scan in two blocks");

    // What the scan takes, read as the programs read it.
    std::int32_t i = 0;
    if (!real && numeroInteiro(p, fimTodo, i)) {
        // A value that fits 32 bits is well within strtoll's range.
        const std::string texto(p, fimTodo);
        const long long v = std::strtoll(texto.c_str(), nullptr, 10);
        confere(v == i, "an integer's value");
    }
    double d = 0;
    float f = 0;
    confere(!(real && numeroReal(p, fimTodo, d)) || std::isfinite(d), "a double taken infinite");
    confere(!(real && numeroReal(p, fimTodo, f)) || std::isfinite(f), "a float taken infinite");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tam)
{
    if (tam == 0) {
        return 0;
    }
    // The first byte chooses where the two blocks split; the rest is the text.
    const std::size_t corte = dados[0] % tam;
    const char* p = reinterpret_cast<const char*>(dados + 1);
    const char* fim = p + (tam - 1);
    confere(false, p, fim, corte);
    confere(true, p, fim, corte);
    return 0;
}
