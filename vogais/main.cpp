// vogais: copies the first three lines of dados.txt to sem_vogal.txt with
// every lowercase vowel replaced by an asterisk.
#include <cstdio>

#include "../comum/arquivo.h"
#include "../comum/inicio.h"
#include "../comum/mensagem.h"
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

int main(int argc, char* argv[])
{
    inicia(argc, argv);
    std::FILE* arquivo = abreLeitura("dados.txt");
    if (!arquivo) {
        return falha("dados.txt nao existe");
    }
    saida s{};
    if (!abreSaida("sem_vogal.txt", s)) {
        std::fclose(arquivo);
        return falha("nao foi possivel gravar sem_vogal.txt");
    }
    // Its first block read before an old file written in place is emptied:
    // a dados.txt that cannot be read leaves it as it was.
    std::ungetc(std::getc(arquivo), arquivo);
    bool lido = !std::ferror(arquivo);
    if (lido) {
        preparaSaida(s);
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
    return 0;
}
