// vogais: copies the first three lines of dados.txt to sem_vogal.txt with
// every lowercase vowel replaced by an asterisk.
#include <cstdio>
#include <string>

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

// A byte of the output: to the new file as it comes, so that a line of any
// length costs no memory; where the old file is written in place, kept in
// retido until the three lines are read whole, so that a read that fails
// leaves that file as it was.
void poe(saida& s, std::string& retido, int c)
{
    if (emLugar(s)) {
        retido.push_back(static_cast<char>(c));
    } else {
        std::putc(c, s.arquivo);
    }
}

// Copies one line, less its line end, masking its vowels as it goes; past
// the end of the file, an empty line. False when a read fails: the C
// library's error flag tells that from the end of the file on every system
// (a C++ file buffer may report a failed read as the end).
bool copiaLinha(std::FILE* arquivo, saida& s, std::string& retido)
{
    for (int c = std::getc(arquivo); c != EOF && c != '\n'; c = std::getc(arquivo)) {
        poe(s, retido, vogal(static_cast<char>(c)) ? '*' : c);
    }
    poe(s, retido, '\n');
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
    bool falta = false;
    std::FILE* arquivo = abreLeitura("dados.txt", falta);
    if (!arquivo) {
        return falha(falta ? naoExiste("dados.txt") : naoLido("dados.txt"));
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
    std::string retido;
    if (primeiro != EOF) {
        poe(s, retido, primeiro); // no vowel, no line end
    }
    // A line past the end of the file is written empty.
    bool lido = true;
    for (int i = 0; i < LINHAS && lido; ++i) {
        lido = copiaLinha(arquivo, s, retido);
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
