// vogais: copies the first three lines of dados.txt to sem_vogal.txt with
// every lowercase vowel replaced by an asterisk.
#include <cerrno> // before <string>: Microsoft's names ERANGE without it
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "../comum/arquivo.h"
#include "../comum/inicio.h"
#include "../comum/marca.h"
#include "../comum/mensagem.h"
#include "../comum/parecido.h"
#include "../comum/saida.h"

const int LINHAS = 3;

// Read and written a block at a time, so that a line of any length costs
// this much memory and no more; room is kept after it for the line ends a
// short file lacks.
const std::size_t BLOCO = 128 * 1024;

// The tests summed in a byte (c is at most one vowel, so the sum is 0 or
// 1) rather than joined by ||: a form without a branch that GCC and clang
// both turn into vector code, masking 16 bytes or more at a time.
bool vogal(char c)
{
    const unsigned char n =
        static_cast<unsigned char>((c == 'a') + (c == 'e') + (c == 'i') + (c == 'o') + (c == 'u'));
    return n;
}

// Every vowel of [p, fim) masked.
void mascara(char* p, char* fim)
{
    for (; p != fim; ++p) {
        const char c = *p;
        *p = vogal(c) ? '*' : c;
    }
}

// The next block of the three lines into bloco, masked, and its size: the
// bytes read, up to the line end of the last line still to be copied
// (faltam counts them down); at the end of the file, a line end for each
// line it lacks. 0 once the three lines are copied. A failed read ends them
// too: the C library's error flag tells it from the end of the file on
// every system (a C++ file buffer may report a failed read as the end).
std::size_t proximoBloco(std::FILE* arquivo, char* bloco, int& faltam)
{
    if (faltam == 0) {
        return 0;
    }
    char* fim = bloco + std::fread(bloco, 1, BLOCO, arquivo);
    for (char* p = bloco; faltam > 0 && p != fim; ++p) {
        p = static_cast<char*>(std::memchr(p, '\n', static_cast<std::size_t>(fim - p)));
        if (!p) {
            break;
        }
        if (--faltam == 0) {
            fim = p + 1; // what follows the third line is not copied
        }
    }
    if (faltam > 0 && (std::feof(arquivo) || std::ferror(arquivo))) {
        std::memset(fim, '\n', static_cast<std::size_t>(faltam)); // a missing line is empty
        fim += faltam;
        faltam = 0;
    }
    mascara(bloco, fim);
    return static_cast<std::size_t>(fim - bloco);
}

int main(int argc, char* argv[])
{
    inicia(argc, argv);
    bool falta = false;
    std::FILE* arquivo = abreLeitura("dados.txt", falta);
    if (!arquivo) {
        return falha(falta ? naoExiste("dados.txt") : naoLido("dados.txt"));
    }
    // Static: too large for the stack of every platform (a browser's).
    static char bloco[BLOCO + LINHAS];
    int faltam = LINHAS;
    std::size_t n = proximoBloco(arquivo, bloco, faltam);
    // Notepad's "Unicode" copied byte by byte would be broken UTF-16 (its
    // mark holds no vowel, so it is the same masked).
    if (!std::ferror(arquivo) && marcaUtf16(bloco, bloco + n)) {
        std::fclose(arquivo);
        return falha("dados.txt: arquivo em UTF-16; salve-o como UTF-8");
    }
    saida s{};
    if (!abreSaida("sem_vogal.txt", s, arquivo)) {
        std::fclose(arquivo);
        return falha("nao foi possivel gravar sem_vogal.txt");
    }
    // To a new file a block at a time, so that a line of any length costs
    // no more memory; where the old file is written in place, kept in
    // retido until the three lines are read whole, so that a read that
    // fails leaves that file as it was.
    std::string retido;
    bool lido = !std::ferror(arquivo);
    while (lido && n > 0) {
        if (emLugar(s)) {
            retido.append(bloco, n);
        } else {
            escreve(s, bloco, n);
        }
        n = proximoBloco(arquivo, bloco, faltam);
        lido = !std::ferror(arquivo);
    }
    std::fclose(arquivo);
    if (!lido) {
        descartaSaida(s);
        return falha(naoLido("dados.txt"));
    }
    if (emLugar(s)) {
        preparaSaida(s, retido.size());
        escreve(s, retido);
    }
    if (!fechaSaida(s)) {
        return falha("nao foi possivel gravar sem_vogal.txt");
    }
    return termina();
}
