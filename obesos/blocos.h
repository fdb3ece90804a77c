// A file read in blocks of fixed size and never held whole, so that a file
// of any size is read in the same memory; the characters and the numbers in
// it, and the fast path for its common numbers.
#ifndef OBESOS_BLOCOS_H
#define OBESOS_BLOCOS_H

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../comum/marca.h"
#include "../comum/numero.h"

// Bytes read at a time: a number read whole, of at most TAM_NUMERO
// characters, fits in a block with room to spare.
const std::size_t TAM_BLOCO = 1 << 18;

struct leitor {
    std::FILE* arquivo;
    std::vector<char> bloco;
    std::size_t pos; // next byte to scan
    std::size_t fim; // end of the bytes read
    bool acabou;     // the file has no more bytes
    bool erro;       // a read failed
    std::size_t campo;  // where the last field read begins, after blanks
    std::size_t linhas; // line ends skipped so far
    char antes;         // the byte before the block's first, once moved
    std::size_t tamanho; // the file's bytes, as it was opened; 0 if not known
};

// The bytes of a file just opened, 0 where it cannot tell (a pipe), left
// at its start; false where it was moved and could not be moved back, when
// a read from where it stands would take the file for an empty one.
inline bool tamanhoDe(std::FILE* arquivo, std::size_t& tamanho)
{
    tamanho = 0;
    if (std::fseek(arquivo, 0, SEEK_END) != 0) {
        return true;
    }
    const long fim = std::ftell(arquivo);
    if (std::fseek(arquivo, 0, SEEK_SET) != 0 || std::ftell(arquivo) != 0) {
        return false;
    }
    tamanho = fim > 0 ? static_cast<std::size_t>(fim) : 0;
    return true;
}

// A file that could not be brought back to its start is a failed read.
inline leitor leitorDe(std::FILE* arquivo)
{
    std::size_t tamanho = 0;
    const bool noInicio = tamanhoDe(arquivo, tamanho);
    return leitor{arquivo, std::vector<char>(TAM_BLOCO), 0, 0, !noInicio, !noInicio, 0, 0, '\0',
                  tamanho};
}

// The line, from 1, where the last field read begins: a line end is a
// blank, so every one before it has been skipped. LF, CR LF and a lone CR
// (old Mac files) are one line end each.
inline std::size_t linhaDoCampo(const leitor& l)
{
    return l.linhas + 1;
}

// Whether the input ended where the last field read was to begin.
inline bool campoAusente(const leitor& l)
{
    return l.campo == l.fim;
}

// Moves the bytes not yet scanned to the front of the block and reads on
// after them. False when nothing more could be read. The C library's error
// flag tells a failed read from the end of the file on every system (a C++
// file buffer may report a failed read as the end).
inline bool recarrega(leitor& l)
{
    if (l.acabou) {
        return false;
    }
    const std::size_t resto = l.fim - l.pos;
    if (l.pos > 0) {
        l.antes = l.bloco[l.pos - 1]; // a CR there and an LF next are one line end
    }
    // A field being read is never dropped: it begins at l.pos at the most.
    l.campo = (l.campo > l.pos) ? l.campo - l.pos : 0;
    std::memmove(l.bloco.data(), l.bloco.data() + l.pos, resto);
    l.pos = 0;
    l.fim = resto;
    const std::size_t lidos =
        std::fread(l.bloco.data() + resto, 1, l.bloco.size() - resto, l.arquivo);
    l.fim += lidos;
    if (std::ferror(l.arquivo)) {
        l.erro = true;
    }
    if (lidos < l.bloco.size() - resto) {
        l.acabou = true;
    }
    return lidos > 0;
}

// Reads the first block, past the UTF-8 mark that may start it. False for
// a file in UTF-16, which cannot be read as it is, and is worth saying so.
inline bool comecaBlocos(leitor& l)
{
    recarrega(l);
    const char* fim = l.bloco.data() + l.fim;
    if (marcaUtf8(l.bloco.data() + l.pos, fim)) {
        l.pos += 3;
    }
    return !marcaUtf16(l.bloco.data() + l.pos, fim);
}

inline void pulaBrancos(leitor& l)
{
    do {
        while (l.pos < l.fim && branco(l.bloco[l.pos])) {
            const char c = l.bloco[l.pos];
            const char antes = (l.pos > 0) ? l.bloco[l.pos - 1] : l.antes;
            l.linhas += static_cast<std::size_t>(c == '\r' || (c == '\n' && antes != '\r'));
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
// of the bytes read, so that no number is cut at a block boundary. Valid
// until the next read from l. False when what follows does not leave the
// number whole, and for a number longer than TAM_NUMERO.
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

// The numbers' fast path, for the general path's records (those of the
// common shape have rapido.h's): realRapido reads a plain decimal without
// the C library, and gives up on any other number, which the general path
// beside it takes (obesos writes them back by a fast path of its own, in
// homens.h). Built with OBESOS_GERAL, neither is used: the test
// obesos.rapido_e_geral compares. Guarded too by tests/obesos/numeros.tsv (the
// edges where the two paths meet: many digits, 2^53, 22 decimals, the
// six-digit format; ages of nine and ten digits for inteiroRapido),
// formato_geral, numeros_aceitos and blocos_de_leitura (a number across
// every block edge).

// Every power of ten up to 1e22 is held exactly by a double.
const double POTENCIAS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Fast path, on the bytes read: a number of digits with at most one decimal
// mark, after an optional sign. When its digits, without the mark, form an
// integer of at most 2^53 and it has at most 22 decimals, that integer and
// the power of ten are both exact doubles, so one correctly rounded division
// gives the correctly rounded value (not where intermediates are wider than
// double, as on x87). Returns the end of its text, or nullptr for any other
// number (an exponent, more digits, one that may go on past the bytes read,
// one not left whole by what follows it): the general path reads that one.
inline const char* realRapido(const char* p, const char* fim, double& v)
{
#ifdef OBESOS_GERAL // the general path alone, for the test that compares both
    (void)p, (void)fim, (void)v;
    return nullptr;
#endif
    if constexpr (FLT_EVAL_METHOD != 0) {
        return nullptr;
    }
    const bool menos = p < fim && *p == '-';
    if (p < fim && (*p == '+' || menos)) {
        ++p;
    }
    std::uint64_t m = 0; // wraps harmlessly past 19 digits, which are refused
    std::size_t digitos = 0, escala = 0;
    bool ponto = false;
    for (; p < fim; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (d <= 9) {
            m = m * 10 + d;
            ++digitos;
            escala += ponto ? 1 : 0;
        } else if (marcaDecimal(*p) && !ponto) {
            ponto = true;
        } else {
            break;
        }
    }
    if (p == fim || !terminaNumero(static_cast<unsigned char>(*p))
        || digitos == 0 || digitos > 19
        || m > (std::uint64_t{1} << 53) || escala > 22) {
        return nullptr;
    }
    const double r = static_cast<double>(m);
    const double res = (escala > 0) ? r / POTENCIAS[escala] : r;
    v = menos ? -res : res;
    return p;
}

// Fast path for an integer (an age, the count): an optional sign and at
// most nine digits, which always fit, left whole by what follows them in
// the bytes read (a tenth digit does not leave them whole). Returns the end
// of its text, or nullptr for any other number, which the general path
// reads.
inline const char* inteiroRapido(const char* p, const char* fim, std::int32_t& v)
{
#ifdef OBESOS_GERAL
    (void)p, (void)fim, (void)v;
    return nullptr;
#endif
    const bool menos = p < fim && *p == '-';
    if (p < fim && (*p == '+' || menos)) {
        ++p;
    }
    const char* ini = p;
    std::int32_t x = 0;
    for (; p < fim && p - ini < 9; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (d > 9) {
            break;
        }
        x = x * 10 + static_cast<std::int32_t>(d);
    }
    if (p == ini || p == fim || !terminaNumero(static_cast<unsigned char>(*p))) {
        return nullptr;
    }
    v = menos ? -x : x;
    return p;
}

inline bool leInteiro(leitor& l, std::int32_t& v)
{
    pulaBrancos(l);
    l.campo = l.pos;
    const char* ini = l.bloco.data() + l.pos;
    const char* fim = inteiroRapido(ini, l.bloco.data() + l.fim, v);
    if (fim) {
        l.pos += static_cast<std::size_t>(fim - ini);
        return true;
    }
    return colheNumero(l, false, ini, fim) && numeroInteiro(ini, fim, v);
}

// A double, its text left in [ini, fim) until the next read from l.
inline bool leReal(leitor& l, double& v, const char*& ini, const char*& fim)
{
    pulaBrancos(l);
    l.campo = l.pos;
    ini = l.bloco.data() + l.pos;
    fim = realRapido(ini, l.bloco.data() + l.fim, v);
    if (fim) {
        l.pos += static_cast<std::size_t>(fim - ini);
        return true;
    }
    return colheNumero(l, true, ini, fim) && numeroReal(ini, fim, v);
}

#endif
