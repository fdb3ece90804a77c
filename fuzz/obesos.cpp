// obesos' survey on any bytes, read twice in one program: record by record
// as obesos reads it (the fast reader where a record is of the common
// shape, the general one elsewhere) and by the general reader alone. Both
// take the same count and the same records, bit for bit, from the same
// bytes, end at the same place and fail alike. Where the input's first byte
// is odd, its text is put after a run of blanks of a length its second byte
// chooses, so that its records fall about the end of the first block.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define main obesosPrincipal
#include "../obesos/main.cpp"
#undef main

namespace {

const std::int32_t REGISTROS = 100000; // more than the input can hold

bool iguais(const pessoa& a, const pessoa& b)
{
    return a.sexo == b.sexo && a.idade == b.idade
           && std::memcmp(&a.altura, &b.altura, sizeof a.altura) == 0
           && std::memcmp(&a.peso, &b.peso, sizeof a.peso) == 0;
}

bool mesmoLugar(const leitor& a, const leitor& b)
{
    return a.pos == b.pos && a.fim == b.fim && a.linhas == b.linhas && a.erro == b.erro
           && (a.campo == a.fim) == (b.campo == b.fim); // where a field was missing
}

// A check that fails names itself before the abort the fuzzer reports.
void confere(bool condicao, const char* oque)
{
    if (!condicao) {
        std::fprintf(stderr, "obesos: %s\n", oque);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tam)
{
    if (tam < 2) {
        return 0;
    }
    const std::size_t antes = dados[0] % 2 ? TAM_BLOCO - 128 + dados[1] : 0;
    std::string texto(antes, ' ');
    texto.append(reinterpret_cast<const char*>(dados + 2), tam - 2);
    std::string copia = texto;
    std::FILE* a = fmemopen(&texto[0], texto.size(), "r");
    std::FILE* b = fmemopen(&copia[0], copia.size(), "r");
    confere(a && b, "fmemopen");
    leitor rapido = leitorDe(a);
    leitor geral = leitorDe(b);
    const bool utf16 = !comecaBlocos(rapido);
    confere(utf16 == !comecaBlocos(geral), "the UTF-16 mark");
    std::int32_t qtd = 0, qtdGeral = 0;
    const bool lida = !utf16 && leInteiro(rapido, qtd);
    confere(lida == (!utf16 && leInteiro(geral, qtdGeral)) && qtd == qtdGeral, "the count");
    confere(mesmoLugar(rapido, geral), "the place after the count");
    for (std::int32_t i = 0; lida && i < REGISTROS; ++i) {
        pessoa r{}, g{};
        std::size_t linha = 0;
        const bool ok = leRegistro(rapido, r, linha);
        pulaBrancos(geral);
        confere(linha == geral.linhas + 1, "a record's line");
        confere(ok == leRegistroGeral(geral, g), "a record read by one reader only");
        confere(mesmoLugar(rapido, geral), "the place after a record");
        if (!ok) {
            break;
        }
        confere(iguais(r, g), "a record's fields");
    }
    std::fclose(a);
    std::fclose(b);
    return 0;
}
