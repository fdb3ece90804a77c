// The survey read in blocks, never whole, in the same memory at any size: its
// fields, their lines, its records by the fast reader (rapido.h) or the general.
#ifndef OBESOS_BLOCOS_H
#define OBESOS_BLOCOS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../comum/marca.h"
#include "../comum/numero.h"
#include "rapido.h"

// Bytes read at a time: room to spare for a number of TAM_NUMERO characters.
const std::size_t TAM_BLOCO = 1 << 18;

struct leitor {
    std::FILE* arquivo;
    std::vector<char> bloco; // its bytes read end in a NUL
    std::size_t pos; // next byte to scan
    std::size_t fim; // end of the bytes read
    bool acabou;     // no more bytes (so, with no file, for bytes in memory)
    bool erro;       // a read failed
    std::size_t campo;  // where the last field read begins, after blanks
    std::size_t linhas; // line ends skipped so far
    char antes;         // the byte before the block's first, once moved
    std::size_t tamanho; // the file's bytes, as it was opened; 0 if not known
};

// The bytes of a file just opened, 0 where it cannot tell (a pipe), left at
// its start; false where it could not be moved back there (a read from where
// it stands would take it for an empty file).
inline bool tamanhoDe(std::FILE* arquivo, std::size_t& tamanho)
{
    tamanho = 0;
    if (std::fseek(arquivo, 0, SEEK_END) != 0) {
        return true;
    }
    const long fim = std::ftell(arquivo);
    tamanho = fim > 0 ? static_cast<std::size_t>(fim) : 0;
    return std::fseek(arquivo, 0, SEEK_SET) == 0 && std::ftell(arquivo) == 0;
}

// A file that could not be brought back to its start is a failed read.
inline leitor leitorDe(std::FILE* arquivo)
{
    std::size_t tamanho = 0;
    const bool noInicio = tamanhoDe(arquivo, tamanho);
    return leitor{arquivo, std::vector<char>(TAM_BLOCO + 1), 0, 0, !noInicio, !noInicio, 0, 0, '\0',
                  tamanho};
}

// Moves the bytes not yet scanned to the block's front and reads on after
// them; false when nothing more could be read. The C library's error flag
// tells a failed read from the end everywhere (a C++ file buffer may not).
inline bool recarrega(leitor& l)
{
    if (l.acabou) {
        return false;
    }
    const std::size_t resto = l.fim - l.pos;
    // A CR last in the block and an LF first in the next are one line end.
    l.antes = (l.pos > 0) ? l.bloco[l.pos - 1] : l.antes;
    // A field being read is never dropped: it begins at l.pos at the most.
    l.campo = (l.campo > l.pos) ? l.campo - l.pos : 0;
    std::memmove(l.bloco.data(), l.bloco.data() + l.pos, resto);
    l.pos = 0;
    l.fim = resto;
    const std::size_t lidos = std::fread(l.bloco.data() + resto, 1, TAM_BLOCO - resto, l.arquivo);
    l.fim += lidos;
    l.bloco[l.fim] = '\0'; // the bytes read end in a NUL, for the fast reader
    l.erro = l.erro || std::ferror(l.arquivo);
    l.acabou = lidos < TAM_BLOCO - resto;
    return lidos > 0;
}

// Reads the first block, past a UTF-8 mark; false for a file in UTF-16.
inline bool comecaBlocos(leitor& l)
{
    recarrega(l);
    const char* fim = l.bloco.data() + l.fim;
    l.pos += marcaUtf8(l.bloco.data() + l.pos, fim) ? 3 : 0;
    return !marcaUtf16(l.bloco.data() + l.pos, fim);
}

// Skips blanks, counting line ends: LF, CR LF and a lone CR (old Mac files)
// are one each.
inline void pulaBrancos(leitor& l)
{
    do {
        while (l.pos < l.fim && branco(l.bloco[l.pos])) {
            const char c = l.bloco[l.pos];
            l.linhas += c == '\r' || (c == '\n' && (l.pos > 0 ? l.bloco[l.pos - 1] : l.antes) != '\r');
            ++l.pos;
        }
    } while (l.pos == l.fim && recarrega(l));
}

inline bool leCaractere(leitor& l, char& c)
{
    pulaBrancos(l);
    l.campo = l.pos;
    if (l.pos == l.fim) {
        return false;
    }
    c = l.bloco[l.pos++];
    return true;
}

// The text [ini, fim) of the next number, read on while it runs to the end
// of the bytes read, so that none is cut at a block's end; valid until the
// next read. False when what follows does not leave it whole, and for a
// number longer than TAM_NUMERO.
inline bool colheNumero(leitor& l, bool real, const char*& ini, const char*& fim)
{
    pulaBrancos(l);
    l.campo = l.pos;
    for (;;) {
        const char* p = l.bloco.data() + l.pos;
        numeroLido lido = numeroNovo(real);
        const std::size_t n =
            static_cast<std::size_t>(fimNumero(lido, p, l.bloco.data() + l.fim) - p);
        if (n > TAM_NUMERO) {
            return false;
        }
        if (l.pos + n < l.fim || !recarrega(l)) {
            ini = l.bloco.data() + l.pos;
            fim = ini + n;
            l.pos += n;
            return terminaNumero(l.pos == l.fim ? FIM : static_cast<unsigned char>(*fim));
        }
    }
}

inline bool leInteiro(leitor& l, std::int32_t& v)
{
    const char *ini = nullptr, *fim = nullptr;
    return colheNumero(l, false, ini, fim) && numeroInteiro(ini, fim, v);
}

inline bool leReal(leitor& l, double& v)
{
    const char *ini = nullptr, *fim = nullptr;
    return colheNumero(l, true, ini, fim) && numeroReal(ini, fim, v);
}

// The general reader: a record of any shape, a sex by a character read (M10
// is sex M, age 10), then an age, a height and a weight by the number rule.
// False when the input ends first or a field is wrong; a sex that can only
// begin a number is a record short a field (its age would be its height).
template <typename Registro>
bool leRegistroGeral(leitor& l, Registro& reg)
{
    return leCaractere(l, reg.sexo) && !digito(reg.sexo) && reg.sexo != '+' && reg.sexo != '-'
           && !marcaDecimal(reg.sexo) && leInteiro(l, reg.idade) && leReal(l, reg.altura)
           && leReal(l, reg.peso);
}

// The next record, begun on line linha (from 1): by the fast reader where it
// is of the common shape and whole in the bytes read, else by the general.
template <typename Registro>
OBESOS_FORA_DE_LINHA bool leRegistro(leitor& l, Registro& reg, std::size_t& linha)
{
    pulaBrancos(l);
    linha = l.linhas + 1;
    const char* p = l.bloco.data() + l.pos;
    if (const char* fim = leComum(p, reg)) {
        l.pos += static_cast<std::size_t>(fim - p);
        return true;
    }
    return leRegistroGeral(l, reg);
}

#endif
