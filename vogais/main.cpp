// vogais: copies the first three lines of dados.txt to sem_vogal.txt with
// every lowercase vowel replaced by an asterisk.
#include <cstdio>

#include "../comum/arquivo.h"
#include "../comum/inicio.h"
#include "../comum/marca.h"
#include "../comum/mensagem.h"
#include "../comum/parecido.h"
#include "../comum/saida.h"

const int LINHAS = 3;

bool vogal(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

// Copies one line, less its line end, masking its vowels as it goes, so
// that a line of any length costs no memory; past the end of the file, an
// empty line. False when a read fails: the C library's error flag tells that
// from the end of the file on every system (a C++ file buffer may report a
// failed read as the end).
bool copiaLinha(std::FILE* arquivo, std::FILE* saida)
{
    for (int c = std::getc(arquivo); c != EOF && c != '\n'; c = std::getc(arquivo)) {
        std::putc(vogal(static_cast<char>(c)) ? '*' : c, saida);
    }
    std::putc('\n', saida);
    return !std::ferror(arquivo);
}

// Whether the file begins with a UTF-16 mark, read from its first bytes:
// a byte that may begin one is taken into primeiro (EOF when none is), to be
// copied first; any other stays in the file.
bool marcaUtf16Em(std::FILE* arquivo, int& primeiro)
{
    primeiro = std::getc(arquivo);
    if (primeiro != 0xFF && primeiro != 0xFE) {
        std::ungetc(primeiro, arquivo);
        primeiro = EOF;
        return false;
    }
    const int segundo = std::getc(arquivo);
    std::ungetc(segundo, arquivo);
    const char marca[2] = {static_cast<char>(primeiro), static_cast<char>(segundo)};
    return segundo != EOF && marcaUtf16(marca, marca + 2);
}

int main(int argc, char* argv[])
{
    inicia(argc, argv);
    std::FILE* arquivo = abreLeitura("dados.txt");
    if (!arquivo) {
        return falha(naoExiste("dados.txt"));
    }
    // Notepad's "Unicode" copied byte by byte would be broken UTF-16.
    int primeiro = EOF;
    if (marcaUtf16Em(arquivo, primeiro)) {
        std::fclose(arquivo);
        return falha("dados.txt: arquivo em UTF-16; salve-o como UTF-8");
    }
    saida s{};
    if (!abreSaida("sem_vogal.txt", s, arquivo)) {
        std::fclose(arquivo);
        return falha("nao foi possivel gravar sem_vogal.txt");
    }
    // Its first block read before an old file written in place is emptied:
    // a dados.txt that cannot be read leaves it as it was.
    std::ungetc(std::getc(arquivo), arquivo);
    bool lido = !std::ferror(arquivo);
    if (lido) {
        preparaSaida(s, 0);
        if (primeiro != EOF) {
            std::putc(primeiro, s.arquivo); // no vowel, no line end
        }
    }

    // A line past the end of the file is written empty.
    for (int i = 0; i < LINHAS && lido; ++i) {
        lido = copiaLinha(arquivo, s.arquivo);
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
