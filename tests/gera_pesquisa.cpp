// Writes to standard output a survey for obesos of generated records of
// every shape its two paths (the fast one and the general one) must agree
// on: signs, exponents, commas, leading zeros, long digit runs, glued sexes,
// blanks and line ends of every kind (CR alone, CR LF, several), heights
// and weights at a tie at 30 for children, men and lowercase m. With an
// error asked for, one record goes wrong at random (a unit glued on, a sex
// that is a digit, a field missing) or the survey ends early.
//
//   gera_pesquisa SEED RECORDS [erro]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

std::mt19937_64 sorteio;

// 0 to n - 1, the same on every standard library (no distribution).
unsigned sorteia(unsigned n)
{
    return static_cast<unsigned>(sorteio() % n);
}

const char* escolhe(const char* const* lista, unsigned n)
{
    return lista[sorteia(n)];
}

// Digits of v, with c of them after a mark, written as given.
std::string decimal(std::uint64_t v, unsigned c, char marca)
{
    std::string s = std::to_string(v);
    if (c > 0) {
        if (s.size() <= c) {
            s.insert(0, c + 1 - s.size(), '0');
        }
        s.insert(s.size() - c, 1, marca);
    }
    return s;
}

// A number in one of many forms; valor is m / 10^c.
std::string forma(std::uint64_t m, unsigned c)
{
    const char marca = sorteia(5) == 0 ? ',' : '.';
    std::string s = decimal(m, c, marca);
    switch (sorteia(24)) {
    case 0:
        return "+" + s;
    case 1:
        return "0" + s; // a leading zero
    case 2:
        return "000000" + s;
    case 3:
        return s + (c > 0 ? "000" : ".000"); // zeros ending the fraction
    case 4:
        return s + (c > 0 ? "" : "."); // a mark left last
    case 5:
        return decimal(m, 0, marca) + "e-" + std::to_string(c);
    case 6:
        return decimal(m, 0, marca) + "E-0" + std::to_string(c);
    case 7:
        return s + (c > 0 ? "00000000000000000000001" : ".00000000000000000000001"); // a long run
    case 8:
        return s + "e+0";
    case 9:
        return "-" + s;
    case 10:
        return decimal(m * 1000003, c + 6, marca); // many digits
    case 11:
        return decimal(m * 10000 + 5, c + 4, marca); // a half at the sixth digit
    default:
        return s;
    }
}

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fputs("uso: gera_pesquisa SEMENTE REGISTROS [erro]\n", stderr);
        return 2;
    }
    sorteio.seed(std::strtoull(argv[1], nullptr, 10));
    const long n = std::strtol(argv[2], nullptr, 10);
    const bool erro = argc > 3 && std::strcmp(argv[3], "erro") == 0;
    const long errado = (erro && n > 0) ? static_cast<long>(sorteia(static_cast<unsigned>(n))) : -1;

    static const char* const brancos[] = {" ", " ", " ", " ", " ", " ", "  ", "\t", " \t", "\n", "\r\n"};
    static const char* const fins[] = {"\n", "\n", "\n", "\n", "\r\n", "\r\n", "\r", "\n\n", "\r\n\r\n",
                                       " \n", "\t\r\n", " ", "\n\r", "\r\r\n"};
    static const char* const sexos[] = {"M", "M", "M", "F", "F", "F", "m", "f", "X", "?", "#"};
    std::string s;
    // The count: sometimes fewer than the records (the rest not read).
    const long qtd = (sorteia(4) == 0) ? n - static_cast<long>(sorteia(10)) : n;
    s += (sorteia(8) == 0 ? "  +" : "") + std::to_string(qtd) + fins[sorteia(4)];
    for (long i = 0; i < n; ++i) {
        const bool comum = sorteia(4) != 0; // most records are typed plainly
        std::string sexo = escolhe(sexos, sizeof sexos / sizeof *sexos);
        unsigned idade = 1 + sorteia(90);
        if (sorteia(3) == 0) {
            idade = sorteia(14); // children, and 12 and 13
        }
        std::string textoIdade = std::to_string(idade);
        if (!comum) {
            switch (sorteia(6)) {
            case 0: textoIdade = "0" + textoIdade; break;
            case 1: textoIdade = "+" + textoIdade; break;
            case 2: textoIdade = "-" + textoIdade; break;
            case 3: textoIdade = "000000000" + textoIdade; break;
            case 4: textoIdade = std::to_string(1000000000u + sorteia(1000000000u)); break;
            default: break;
            }
        }
        // Height in cm (or with more decimals), weight in tenths; a child
        // now and then at exactly 30: w = 30 h^2.
        static const unsigned dez[] = {1, 10, 100, 1000, 10000};
        unsigned ch = 2;
        std::uint64_t h = 80 + sorteia(140);
        if (sorteia(10) == 0) {
            ch = sorteia(5);
            h = sorteia(3) == 0 ? sorteia(5) : 1 + sorteia(3 * dez[ch]);
        }
        unsigned cw = sorteia(3);
        std::uint64_t w = 100 + sorteia(1800);
        for (unsigned k = 1; k < cw; ++k) {
            w = w * 10 + sorteia(10);
        }
        if (cw == 0) {
            w /= 10;
        }
        if (sorteia(5) == 0) { // a tie at 30, or one part off
            w = 30 * h * h;
            cw = 2 * ch;
            if (sorteia(3) == 0) {
                w += sorteia(2) ? 1 : -1;
            }
        }
        std::string altura = comum ? decimal(h, ch, '.') : forma(h, ch);
        std::string peso = comum ? decimal(w, cw, sorteia(8) ? '.' : ',') : forma(w, cw);
        const char* b1 = comum ? " " : escolhe(brancos, sizeof brancos / sizeof *brancos);
        const char* b2 = comum ? " " : escolhe(brancos, sizeof brancos / sizeof *brancos);
        const char* b3 = comum ? " " : escolhe(brancos, sizeof brancos / sizeof *brancos);
        if (!comum && sorteia(5) == 0) {
            b1 = ""; // M10: the sex glued to the age
        }
        if (i == errado) {
            switch (sorteia(5)) {
            case 0: peso += "kg"; break;
            case 1: sexo = "1"; break;
            case 2: altura = ""; b2 = ""; break; // a field missing
            case 3: textoIdade += ".5"; break;
            default: s += sexo + b1 + textoIdade; std::fwrite(s.data(), 1, s.size(), stdout); return 0;
            }
        }
        s += sexo + b1 + textoIdade + b2 + altura + b3 + peso;
        s += (i + 1 == n && sorteia(2)) ? "" : fins[comum ? sorteia(6) : sorteia(sizeof fins / sizeof *fins)];
        if (s.size() > (1 << 16)) {
            std::fwrite(s.data(), 1, s.size(), stdout);
            s.clear();
        }
    }
    std::fwrite(s.data(), 1, s.size(), stdout);
    return 0;
}
