// vogais' copy on any dados.txt: the bytes it writes, a block at a time,
// are the first three lines, each masked and ended, as a byte-at-a-time
// reading of them gives. Where the input's first byte is odd, the text is
// put after a run of bytes of a length its second byte chooses, so that its
// line ends fall about the end of the first block.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define main vogaisPrincipal
#include "../vogais/main.cpp"
#undef main

namespace {

// The three lines as a byte-at-a-time reading takes them.
std::string esperado(const std::string& dados)
{
    std::string r;
    std::size_t i = 0;
    for (int linha = 0; linha < LINHAS; ++linha) {
        for (; i < dados.size() && dados[i] != '\n'; ++i) {
            r += vogal(dados[i]) ? '*' : dados[i];
        }
        ++i;
        r += '\n';
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tam)
{
    if (tam < 2) {
        return 0;
    }
    const std::size_t antes = dados[0] % 2 ? BLOCO - 128 + dados[1] : 0;
    const std::string resto(reinterpret_cast<const char*>(dados + 2), tam - 2);
    std::string texto = std::string(antes, 'b') + resto;

    std::FILE* arquivo = fmemopen(&texto[0], texto.size(), "r");
    if (!arquivo) {
        return 0;
    }
    // Exactly the room main gives it, so that a write past it is seen.
    static std::vector<char> bloco(BLOCO + LINHAS);
    std::string copia;
    int faltam = LINHAS;
    for (std::size_t n = proximoBloco(arquivo, bloco.data(), faltam); n > 0;
         n = proximoBloco(arquivo, bloco.data(), faltam)) {
        copia.append(bloco.data(), n);
    }
    const bool erro = std::ferror(arquivo);
    std::fclose(arquivo);
    // The run before the text is no vowel and no line end: the first line's.
    if (erro || copia != std::string(antes, 'b') + esperado(resto)) {
        std::fprintf(stderr, "vogais: the copy is not the three lines masked\n");
        std::abort();
    }
    return 0;
}
