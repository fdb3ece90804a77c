// The dialogues' readers on any typed input: cadastro's three employees
// (its line, word, integer and salary reads), racionais' four integers,
// raiz's two doubles and distancia's four single-precision values, each from
// the start of the input as its program reads it. Every field read is held
// within its array and terminated.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#define main cadastroPrincipal
#include "../cadastro/main.cpp"
#undef main

namespace {

// A fresh reader of the input, as a program's start makes it.
entrada le(std::istringstream& texto, const std::string& dados)
{
    texto.str(dados);
    texto.clear();
    std::cin.rdbuf(texto.rdbuf());
    return abreEntrada(false);
}

void terminado(const char* campo, std::size_t tam)
{
    if (!std::memchr(campo, '\0', tam)) {
        std::fprintf(stderr, "entrada: a field without its terminator\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t tam)
{
    static std::ostringstream nada; // the prompts
    std::cout.rdbuf(nada.rdbuf());
    nada.str("");
    const std::string dados(reinterpret_cast<const char*>(bytes), tam);
    std::istringstream texto;

    entrada e = le(texto, dados);
    for (int i = 0; i < TOTAL; ++i) {
        funcionario f{};
        std::memset(&f, 0x55, sizeof f); // no terminator but what a read puts
        const bool lido = leFuncionario(e, f);
        terminado(f.nome, sizeof f.nome);
        if (!lido) {
            break;
        }
        terminado(f.dataN, sizeof f.dataN);
    }

    e = le(texto, dados);
    std::int32_t n = 0;
    for (int i = 0; i < 4 && leInteiro(e, n); ++i) {
    }

    e = le(texto, dados);
    double d = 0;
    for (int i = 0; i < 2 && leReal(e, d); ++i) {
    }

    e = le(texto, dados);
    float f = 0;
    for (int i = 0; i < 4 && leReal(e, f); ++i) {
    }
    std::cin.rdbuf(nullptr);
    return 0;
}
