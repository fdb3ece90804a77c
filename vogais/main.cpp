// vogais: copies the first three lines of dados.txt to sem_vogal.txt with
// every lowercase vowel replaced by an asterisk.
#include <cstddef>
#include <cstdio>
#include <cstring>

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
    std::FILE* arquivo = abreLeitura("dados.txt");
    if (!arquivo) {
        return falha(naoExiste("dados.txt"));
    }
    // Static: too large for the stack of every platform (a browser's).
    static char bloco[BLOCO + LINHAS];
    int faltam = LINHAS;
    // The first block read before an old file written in place is emptied:
    // a dados.txt that cannot be read leaves it as it was.
    std::size_t n = proximoBloco(arquivo, bloco, faltam);
    // Notepad's "Unicode" copied byte by byte would be broken UTF-16 (its
    // mark holds no vowel, so it is the same masked).
    if (!std::ferror(arquivo) && marcaUtf16(bloco, bloco + n)) {
        std::fclose(arquivo);
        return falha("dados.txt: arquivo em UTF-16; salve-o como UTF-8");
    }
    saida s{};
    if (!abreSaida("sem_vogal.txt", s)) {
        std::fclose(arquivo);
        return falha("nao foi possivel gravar sem_vogal.txt");
    }
    bool lido = !std::ferror(arquivo);
    if (lido) {
        preparaSaida(s);
    }
    while (lido && n > 0) {
        if (std::fwrite(bloco, 1, n, s.arquivo) != n) {
            s.erro = true;
        }
        n = proximoBloco(arquivo, bloco, faltam);
        lido = !std::ferror(arquivo);
    }
    std::fclose(arquivo);
    // A file that cannot be read is as good as no file.
    if (!lido) {
        descartaSaida(s);
        return falha("dados.txt nao existe");
    }
    if (!fechaSaida(s)) {
        return falha("nao foi possivel gravar sem_vogal.txt");
    }
    return termina();
}
