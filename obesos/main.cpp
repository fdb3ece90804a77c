// obesos: reads the survey pesquisa.txt, shows how many children in it are
// obese and rewrites homens.txt with the men of the survey.
//
// The file: the survey's record, the obesity grade, the reading of a record
// and the writing of the men's file, and main (its counting loop); then the
// reading of the survey, in blocks; the fast paths that bench/obesos asks
// for; the writing of the output; and the wait of a Windows console. The
// helpers shared with other programs are copies kept alike (see .ci/copias).
//
// The survey is scanned once, in blocks, and never held whole, so a survey
// of any size runs in the same memory. The men's lines wait in a buffer of
// fixed size, and beyond it in a file of their own beside homens.txt, until
// the whole survey has been checked: homens.txt is replaced only by a whole
// new one, from a valid survey.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

// >>> copy windows-cabecalho: obesos cadastro distancia vogais racionais raiz
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX // no min and max macros
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif
// <<< copy windows-cabecalho

struct pessoa {
    char sexo;
    std::int32_t idade;
    double altura;
    double peso;
};

// Bytes read from the survey at a time: a number read whole, of at most
// TAM_NUMERO characters, fits in a block with room to spare.
const std::size_t TAM_BLOCO = 1 << 18;

// The men's lines kept in memory before they move on to their own file.
const std::size_t TAM_HOMENS = 1 << 23;

struct leitor {
    std::FILE* arquivo;
    std::vector<char> bloco;
    std::size_t pos; // next byte to scan
    std::size_t fim; // end of the bytes read
    bool acabou;     // the file has no more bytes
    bool erro;       // a read failed
};

// The men's lines: the newest in memory, the older ones in a file of their
// own beside homens.txt, which nothing else sees.
struct homensTxt {
    std::string texto;
    std::FILE* extra;
    std::size_t limite; // of texto, before it moves on to extra
    bool erro;          // extra could not be written
};

// >>> copy registroSaida: obesos cadastro distancia vogais
// The output file, replaced only by a whole new one: written as a new file
// beside it (beside a link's target, so that a link stays the link it was)
// and renamed over it once complete and closed, so that a failure or a kill
// leaves the old file as it was. Where no file can be made beside it (a
// folder that cannot be written, though the file can), it is written in
// place.
struct saida {
    std::filesystem::path alvo; // the file replaced: a link's target
    std::filesystem::path nova; // the new file; empty when written in place
    bool existia;               // alvo was there
    std::filesystem::perms modo; // alvo's, for the new file
};
// <<< copy registroSaida

// Reading the survey, the men's lines, writing the output, Windows: after
// main.
bool recarrega(leitor& l);
void pulaMarcaUtf8(leitor& l);
bool utf16(const leitor& l);
bool leCaractere(leitor& l, char& c);
bool leInteiro(leitor& l, std::int32_t& v);
bool leReal(leitor& l, std::string& num, double& v, const char*& ini, const char*& fim);
void anexaInteiro(std::string& s, std::int32_t v);
void anexaReal(std::string& s, const char* ini, const char* fim, double v);
void despeja(homensTxt& h, const saida& s);
bool abreSaida(const char* nome, saida& s, std::ofstream& arquivo);
void preparaSaida(const saida& s, std::ofstream& arquivo);
void descartaSaida(const saida& s, std::ofstream& arquivo);
bool fechaSaida(const saida& s, std::ofstream& arquivo);
#ifdef _WIN32
void esperaEnter();
#endif

int GrauObesidade(double massa, double altura)
{
    const double imc = massa / (altura * altura);
    if (imc <= 18.5) {
        return -1;
    }
    if (imc > 18.5 && imc < 30) {
        return 0;
    }
    if (imc >= 30 && imc < 35) {
        return 1;
    }
    // 35 itself joins grade 2, closing the gap between the two bands.
    if (imc >= 35 && imc <= 40) {
        return 2;
    }
    return 3; // above 40, or not a number
}

// Reads one record; a man's line goes to h as its fields are read.
bool leRegistro(leitor& l, std::string& num, pessoa& reg, homensTxt& h, const saida& s)
{
    const char* ini = nullptr;
    const char* fim = nullptr;
    if (!leCaractere(l, reg.sexo) || !leInteiro(l, reg.idade)) {
        return false;
    }
    const bool homem = reg.sexo == 'M';
    if (homem) {
        h.texto += "M ";
        anexaInteiro(h.texto, reg.idade);
    }
    if (!leReal(l, num, reg.altura, ini, fim)) {
        return false;
    }
    if (homem) {
        h.texto += ' ';
        anexaReal(h.texto, ini, fim, reg.altura);
    }
    if (!leReal(l, num, reg.peso, ini, fim)) {
        return false;
    }
    if (homem) {
        h.texto += ' ';
        anexaReal(h.texto, ini, fim, reg.peso);
        h.texto += '\n';
        if (h.texto.size() >= h.limite) {
            despeja(h, s);
        }
    }
    return true;
}

// The men's count, then their lines: the older ones from their file, carried
// by the survey's block (read to its end), then the newest from memory.
bool gravaHomens(homensTxt& h, std::int32_t homens, std::vector<char>& pedaco, const saida& s,
                 std::ofstream& arquivo)
{
    // A men's file that cannot be whole is not begun.
    if (h.erro || (h.extra && std::fflush(h.extra) != 0)) {
        descartaSaida(s, arquivo);
        return false;
    }
    preparaSaida(s, arquivo);
    std::string linha;
    anexaInteiro(linha, homens);
    linha += '\n';
    arquivo << linha;
    if (h.extra) {
        std::rewind(h.extra);
        std::size_t n = 0;
        while ((n = std::fread(pedaco.data(), 1, pedaco.size(), h.extra)) > 0) {
            arquivo.write(pedaco.data(), static_cast<std::streamsize>(n));
        }
        if (std::ferror(h.extra)) {
            arquivo.setstate(std::ios::failbit);
        }
    }
    arquivo << h.texto;
    return fechaSaida(s, arquivo);
}

int main()
{
#ifdef _WIN32
    std::atexit(esperaEnter);
#endif
    // A folder opens as a file on some systems and not on others: either
    // way it is no survey.
    std::error_code ec;
    if (std::filesystem::is_directory("pesquisa.txt", ec)) {
        std::cout << "pesquisa.txt nao existe" << std::endl;
        return 0;
    }
    // Read only: the survey is never written, so a read-only one will do.
    std::FILE* arquivo = std::fopen("pesquisa.txt", "r");
    if (!arquivo) {
        std::cout << "pesquisa.txt nao existe" << std::endl;
        return 0;
    }
    saida s{};
    std::ofstream arqHomens;
    if (!abreSaida("homens.txt", s, arqHomens)) {
        std::fclose(arquivo);
        std::cout << "nao foi possivel gravar homens.txt" << std::endl;
        return 0;
    }
    leitor l{arquivo, std::vector<char>(TAM_BLOCO), 0, 0, false, false};
    homensTxt h{std::string(), nullptr, TAM_HOMENS, false};
    h.texto.reserve(TAM_HOMENS + 64); // room for the line that crosses the limit
    std::string num;
    pulaMarcaUtf8(l);
    if (utf16(l)) {
        std::fclose(arquivo);
        descartaSaida(s, arqHomens);
        std::cout << "pesquisa.txt: arquivo em UTF-16; salve-o como UTF-8" << std::endl;
        return 0;
    }

    std::int32_t qtd = 0;
    const bool qtdLida = leInteiro(l, qtd);

    std::int32_t homens = 0;
    std::int32_t criancasObesas = 0;
    std::int32_t invalido = 0;
    pessoa reg{};
    for (std::int32_t i = 0; qtdLida && i < qtd; ++i) {
        if (!leRegistro(l, num, reg, h, s)) {
            invalido = i + 1;
            break;
        }
        if (reg.sexo == 'M') {
            ++homens;
        }
        if (reg.idade < 13 && GrauObesidade(reg.peso, reg.altura) >= 1) {
            ++criancasObesas;
        }
    }
    std::fclose(arquivo);

    // A survey that cannot be read says so and leaves homens.txt as it was.
    if (l.erro || !qtdLida || invalido > 0) {
        descartaSaida(s, arqHomens);
    }
    if (l.erro) {
        std::cout << "pesquisa.txt nao existe" << std::endl;
    } else if (!qtdLida) {
        std::cout << "pesquisa.txt: quantidade invalida" << std::endl;
    } else if (invalido > 0) {
        std::cout << "pesquisa.txt: registro " << invalido << " invalido" << std::endl;
    } else {
        std::cout << "O numero de criancas obesas e: " << criancasObesas << std::endl;
        if (!gravaHomens(h, homens, l.bloco, s, arqHomens)) {
            std::cout << "nao foi possivel gravar homens.txt" << std::endl;
        }
    }
    if (h.extra) {
        std::fclose(h.extra);
    }
    return 0;
}

// ===== Reading the survey =====

// >>> copy numero: obesos cadastro distancia racionais raiz
// The longest number read, in characters: a longer one is refused where it
// stands rather than held whole.
const std::size_t TAM_NUMERO = 1 << 17;

// A decimal mark: a point or, as Portuguese writes it, a comma.
bool marca(int c)
{
    return c == '.' || c == ',';
}
// <<< copy numero

// >>> copy pontoDecimal: obesos cadastro distancia raiz
// The C library reads a point as the decimal mark; a comma is one too.
void pontoDecimal(std::string& num)
{
    for (char& c : num) {
        if (c == ',') {
            c = '.';
        }
    }
}
// <<< copy pontoDecimal

// >>> copy MARCA_UTF8: obesos cadastro distancia racionais raiz
// Notepad saves "UTF-8 with BOM": a file so saved starts with the mark
// EF BB BF, which is no part of its text.
const char MARCA_UTF8[] = "\xEF\xBB\xBF";
// <<< copy MARCA_UTF8

// Blank, tab, line end, vertical tab, form feed or carriage return.
bool branco(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool digito(char c)
{
    return c >= '0' && c <= '9';
}

// Moves the bytes not yet scanned to the front of the block and reads on
// after them. False when nothing more could be read. The C library's error
// flag tells a failed read from the end of the file on every system (a C++
// file buffer may report a failed read as the end).
bool recarrega(leitor& l)
{
    if (l.acabou) {
        return false;
    }
    const std::size_t resto = l.fim - l.pos;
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

void pulaMarcaUtf8(leitor& l)
{
    recarrega(l);
    if (l.fim - l.pos >= 3 && std::memcmp(l.bloco.data() + l.pos, MARCA_UTF8, 3) == 0) {
        l.pos += 3;
    }
}

// Notepad's "Unicode" is UTF-16, two bytes a character, begun by the mark
// FF FE (or FE FF): no survey that can be read, and worth saying so.
bool utf16(const leitor& l)
{
    if (l.fim - l.pos < 2) {
        return false;
    }
    const unsigned char a = static_cast<unsigned char>(l.bloco[l.pos]);
    const unsigned char b = static_cast<unsigned char>(l.bloco[l.pos + 1]);
    return (a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF);
}

void pulaBrancos(leitor& l)
{
    do {
        while (l.pos < l.fim && branco(l.bloco[l.pos])) {
            ++l.pos;
        }
    } while (l.pos == l.fim && recarrega(l));
}

bool leCaractere(leitor& l, char& c)
{
    pulaBrancos(l);
    if (l.pos == l.fim) {
        return false;
    }
    c = l.bloco[l.pos++];
    return true;
}

// End of the text of the number that starts at p: an optional sign and
// digits (for a real also one decimal mark and, after a digit, an exponent
// mark with its own optional sign). It stops before the first character that
// cannot continue the number, or at fim.
const char* fimNumero(const char* p, const char* fim, bool real)
{
    const char* ini = p;
    bool ponto = false, expoente = false, mantissa = false;
    for (; p < fim; ++p) {
        const char c = *p;
        if (digito(c)) {
            mantissa = true;
        } else if (c == '+' || c == '-') {
            if (p != ini && p[-1] != 'e' && p[-1] != 'E') {
                break;
            }
        } else if (real && marca(c) && !ponto && !expoente) {
            ponto = true;
        } else if (real && (c == 'e' || c == 'E') && mantissa && !expoente) {
            expoente = true;
        } else {
            break;
        }
    }
    return p;
}

// The text [ini, fim) of the next number, read on while it runs to the end
// of the bytes read, so that no number is cut at a block boundary. Valid
// until the next read from l. False when a decimal mark follows at once, so
// that 2.500,50 or an age of 10.5 is refused rather than read as two numbers,
// and for a number longer than TAM_NUMERO.
bool colheNumero(leitor& l, bool real, const char*& ini, const char*& fim)
{
    pulaBrancos(l);
    for (;;) {
        const char* p = l.bloco.data() + l.pos;
        const std::size_t n =
            static_cast<std::size_t>(fimNumero(p, l.bloco.data() + l.fim, real) - p);
        if (n > TAM_NUMERO) {
            return false;
        }
        if (l.pos + n < l.fim || !recarrega(l)) {
            ini = l.bloco.data() + l.pos;
            fim = ini + n;
            l.pos += n;
            return l.pos == l.fim || !marca(*fim);
        }
    }
}

// A 32-bit integer, the whole text: a number that does not fit fails.
bool inteiro(const char* p, const char* fim, std::int32_t& v)
{
    const bool menos = p < fim && *p == '-';
    if (p < fim && (*p == '+' || menos)) {
        ++p;
    }
    if (p == fim) {
        return false;
    }
    const std::int64_t limite = std::int64_t{1} << 31;
    std::int64_t x = 0;
    for (; p < fim; ++p) {
        x = x * 10 + (*p - '0');
        if (x > limite) {
            return false;
        }
    }
    if (!menos && x == limite) {
        return false;
    }
    v = static_cast<std::int32_t>(menos ? -x : x);
    return true;
}

// Any other number, through the C library: the whole text must be the
// number; too large fails, too small is taken as the nearest value.
bool realGeral(const char* p, const char* fim, std::string& num, double& v)
{
    num.assign(p, fim);
    pontoDecimal(num);
    char* resto = nullptr;
    v = std::strtod(num.c_str(), &resto);
    return !num.empty() && resto == num.c_str() + num.size() && !std::isinf(v);
}

bool leInteiro(leitor& l, std::int32_t& v)
{
    const char* ini = nullptr;
    const char* fim = nullptr;
    return colheNumero(l, false, ini, fim) && inteiro(ini, fim, v);
}

// ===== Speed =====
//
// bench/obesos asks for at most 0.10 of awk's time on its surveys of 2 and
// 20 million records: these fast paths read and write back the common
// numbers of a record (plain decimals) without the C library, and give up
// on any other number, which the general path beside them takes. Guarded by
// tests/obesos/numeros.tsv (the edges where the two paths meet: many digits,
// 2^53, 22 decimals, the six-digit format), formato_geral, numeros_aceitos
// and blocos_de_leitura (a number across every block edge).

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
// a second mark): the general path reads that one.
const char* realRapido(const char* p, const char* fim, double& v)
{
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
        } else if (marca(*p) && !ponto) {
            ponto = true;
        } else {
            break;
        }
    }
    if (p == fim || *p == 'e' || *p == 'E' || marca(*p) || digitos == 0 || digitos > 19
        || m > (std::uint64_t{1} << 53) || escala > 22) {
        return nullptr;
    }
    const double r = static_cast<double>(m);
    const double res = (escala > 0) ? r / POTENCIAS[escala] : r;
    v = menos ? -res : res;
    return p;
}

// The text of the number read stays in [ini, fim) for the men's line.
bool leReal(leitor& l, std::string& num, double& v, const char*& ini, const char*& fim)
{
    pulaBrancos(l);
    ini = l.bloco.data() + l.pos;
    fim = realRapido(ini, l.bloco.data() + l.fim, v);
    if (fim) {
        l.pos += static_cast<std::size_t>(fim - ini);
        return true;
    }
    return colheNumero(l, true, ini, fim) && realGeral(ini, fim, num, v);
}

void anexaInteiro(std::string& s, std::int32_t v)
{
    char num[12];
    char* p = num + sizeof num;
    std::uint32_t u = static_cast<std::uint32_t>(v);
    if (v < 0) {
        u = 0u - u;
    }
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) {
        *--p = '-';
    }
    s.append(p, static_cast<std::size_t>(num + sizeof num - p));
}

// Fast path: a number typed as a plain decimal (digits and at most one
// mark; no sign, no exponent, no superfluous leading zero) with at most six
// significant digits, valued 0 or from 1e-4 up to below 1e6, is shown by the
// general format as typed, less the zeros that end its fraction and then a
// mark left last, and with a point for its mark: the nearest double rounds
// back to it at six digits. False when the text is not such a number.
bool anexaComoDigitado(std::string& s, const char* p, const char* fim)
{
    const char* q = p;
    while (q < fim && digito(*q)) {
        ++q;
    }
    const std::size_t inteiros = static_cast<std::size_t>(q - p);
    if (inteiros == 0 || (*p == '0' && inteiros > 1)) {
        return false;
    }
    // Significant digits, and the zeros that come before them (0.000d is
    // 1e-4 at the least: the integer zero and three more).
    std::size_t significativos = (*p == '0') ? 0 : inteiros;
    std::size_t zeros = inteiros - significativos;
    const char* mostra = q; // end of what is shown
    if (q < fim && !marca(*q++)) {
        return false;
    }
    for (const char* r = q; r < fim; ++r) {
        if (!digito(*r)) {
            return false;
        }
        if (*r != '0') {
            mostra = r + 1;
        }
    }
    for (; q < mostra; ++q) {
        if (significativos == 0 && *q == '0') {
            ++zeros;
        } else {
            ++significativos;
        }
    }
    if (significativos > 6 || (significativos > 0 && zeros > 4)) {
        return false;
    }
    const std::size_t inicio = s.size();
    s.append(p, static_cast<std::size_t>(mostra - p));
    if (mostra > p + inteiros) {
        s[inicio + inteiros] = '.'; // the mark typed may be a comma
    }
    return true;
}

// Any other number in the general format, as a stream writes it by default.
void anexaReal(std::string& s, const char* ini, const char* fim, double v)
{
    if (anexaComoDigitado(s, ini, fim)) {
        return;
    }
    char num[32];
    const int n = std::snprintf(num, sizeof num, "%.6g", v);
    s.append(num, static_cast<std::size_t>(n));
}

// ===== The men's lines beyond the buffer =====

// A file for the men's lines beyond the buffer, beside the new homens.txt
// (never in a system folder, which may not be writable, as the drive's root
// that Windows' old C runtime uses is not), gone from the folder once made,
// or once closed on Windows, so that a run stopped in any way leaves
// nothing of it. Null where none can be made.
std::FILE* abreExtra(const saida& s)
{
    if (s.nova.empty()) {
        return nullptr; // nothing can be made in that folder
    }
    std::filesystem::path nome = s.alvo;
    nome += ".parcial";
#ifdef _WIN32
    return _wfopen(nome.c_str(), L"w+bD");
#else
    std::FILE* f = std::fopen(nome.c_str(), "w+b");
    if (f) {
        std::remove(nome.c_str());
    }
    return f;
#endif
}

// Moves the men's lines in memory on to their file, made at the first need;
// where none can be made, they stay in memory.
void despeja(homensTxt& h, const saida& s)
{
    if (!h.extra) {
        h.extra = abreExtra(s);
        if (!h.extra) {
            h.limite = static_cast<std::size_t>(-1);
            return;
        }
    }
    if (std::fwrite(h.texto.data(), 1, h.texto.size(), h.extra) != h.texto.size()) {
        h.erro = true;
    }
    h.texto.clear();
}

// ===== Writing the output =====

// >>> copy saida: obesos cadastro distancia vogais
// Where a name leads: a symbolic link is followed to its target, which need
// not exist. False for a loop of links, or a link that cannot be read.
bool alvoDe(const char* nome, std::filesystem::path& alvo)
{
    alvo = nome;
    for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        if (std::filesystem::symlink_status(alvo, ec).type() != std::filesystem::file_type::symlink) {
            return true;
        }
        const std::filesystem::path destino = std::filesystem::read_symlink(alvo, ec);
        if (ec) {
            return false;
        }
        alvo = destino.is_absolute() ? destino : alvo.parent_path() / destino;
    }
    return false;
}

// Begins the output, before anything is asked or read: false when it cannot
// be written, as one that is not a regular file (a pipe, a device, a folder)
// cannot, nor one that may not be written. The new file is made now, so
// that a refusal later leaves nothing named like the output.
bool abreSaida(const char* nome, saida& s, std::ofstream& arquivo)
{
    std::error_code ec;
    if (!alvoDe(nome, s.alvo)) {
        return false;
    }
    const std::filesystem::file_status st = std::filesystem::status(s.alvo, ec);
    s.existia = st.type() != std::filesystem::file_type::not_found;
    s.modo = st.permissions();
    if (s.existia) {
        if (ec || !std::filesystem::is_regular_file(st)) {
            return false;
        }
        // Opened to append, it is not changed: only whether it may be written.
        std::ofstream teste(s.alvo, std::ios::out | std::ios::app);
        if (!teste.is_open()) {
            return false;
        }
    }
    s.nova = s.alvo;
    s.nova += ".novo";
    std::filesystem::remove(s.nova, ec); // left by a run that was stopped
    arquivo.open(s.nova, std::ios::out | std::ios::trunc);
    if (arquivo.is_open()) {
        return true;
    }
    s.nova.clear();
    return s.existia;
}

// Right before the output is written: in place, it is opened only now.
void preparaSaida(const saida& s, std::ofstream& arquivo)
{
    if (s.nova.empty()) {
        arquivo.open(s.alvo, std::ios::out | std::ios::trunc);
    }
}

// Drops the output: the old file stays as it was.
void descartaSaida(const saida& s, std::ofstream& arquivo)
{
    arquivo.close();
    std::error_code ec;
    if (!s.nova.empty()) {
        std::filesystem::remove(s.nova, ec);
    }
}

// Ends the output: the new file, complete and closed, takes the old one's
// place. False when writing failed: the old file is then untouched.
bool fechaSaida(const saida& s, std::ofstream& arquivo)
{
    arquivo.close();
    if (s.nova.empty()) {
        return !arquivo.fail();
    }
    std::error_code ec;
    if (!arquivo.fail()) {
        if (s.existia) {
            std::filesystem::permissions(s.nova, s.modo, ec);
        }
        std::filesystem::rename(s.nova, s.alvo, ec);
        if (!ec) {
            return true;
        }
    }
    std::filesystem::remove(s.nova, ec);
    return false;
}
// <<< copy saida

// ===== Windows =====

// >>> copy esperaEnter: obesos cadastro distancia vogais racionais raiz
#ifdef _WIN32
// Started by a double click, a program has a console window of its own,
// which closes as it ends: it waits for Enter, so that what it showed can be
// read. Run from cmd, a terminal, a pipe or a file, it does not.
void esperaEnter()
{
    const HANDLE entra = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE sai = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD processos[2];
    DWORD modo = 0;
    if (GetConsoleProcessList(processos, 2) != 1 || !GetConsoleMode(entra, &modo)
        || !GetConsoleMode(sai, &modo)) {
        return;
    }
    std::cout << "\nPressione Enter para sair." << std::flush;
    FlushConsoleInputBuffer(entra); // keys pressed while it ran
    wchar_t tecla[64];
    DWORD n = 0;
    while (ReadConsoleW(entra, tecla, 64, &n, nullptr) && n > 0 && tecla[n - 1] != L'\n') {
    }
}
#endif
// <<< copy esperaEnter
