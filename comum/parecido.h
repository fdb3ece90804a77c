// A fixed input that is missing, and the file of the working folder that
// is likely it under a name a little off: a file of a student's saved on
// Windows (Pesquisa.txt, read there as pesquisa.txt), with the extension
// Windows hid typed again (pesquisa.txt.txt) or left out (pesquisa), or
// downloaded again by a browser (pesquisa (1).txt).
#ifndef COMUM_PARECIDO_H
#define COMUM_PARECIDO_H

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>

// The name in ASCII lowercase, in minusculo; false for a name with any
// other character, which no near miss of an ASCII name holds.
template <typename Char>
bool minusculoAscii(const std::basic_string<Char>& nome, std::string& minusculo)
{
    minusculo.clear();
    for (const Char c : nome) {
        const auto u = static_cast<typename std::make_unsigned<Char>::type>(c);
        if (u > 127) {
            return false;
        }
        char ch = static_cast<char>(u);
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
        minusculo += ch;
    }
    return true;
}

// Whether the lowercase name m is a near miss of esperado (lowercase, ending
// in ".txt"): esperado itself, esperado + ".txt", esperado less its ".txt",
// or its stem, " (", one or more digits and ").txt".
inline bool parecido(const std::string& m, const std::string& esperado)
{
    const std::string tronco = esperado.substr(0, esperado.size() - 4);
    if (m == esperado || m == esperado + ".txt" || m == tronco) {
        return true;
    }
    const std::string antes = tronco + " (";
    const std::string depois = ").txt";
    if (m.size() <= antes.size() + depois.size() || m.compare(0, antes.size(), antes) != 0
        || m.compare(m.size() - depois.size(), depois.size(), depois) != 0) {
        return false;
    }
    for (std::size_t i = antes.size(); i < m.size() - depois.size(); ++i) {
        if (m[i] < '0' || m[i] > '9') {
            return false;
        }
    }
    return true;
}

// The first name in byte order of a regular file of the working folder (or
// a link to one), other than nome itself, that is a near miss of nome; empty
// when there is none.
inline std::string nomeParecido(const char* nome)
{
    std::string esperado;
    minusculoAscii(std::string(nome), esperado);
    std::string achado;
    std::error_code ec;
    std::filesystem::directory_iterator it(".", ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::path::string_type nativo = it->path().filename().native();
        std::string m;
        if (!minusculoAscii(nativo, m) || !parecido(m, esperado)) {
            continue;
        }
        // ASCII alone: the name as it is, letter for letter.
        std::string original;
        for (const auto c : nativo) {
            original += static_cast<char>(c);
        }
        std::error_code erro;
        if (original != nome && (achado.empty() || original < achado)
            && std::filesystem::is_regular_file(it->status(erro))) {
            achado = original;
        }
    }
    return achado;
}

// The message for a fixed input that is missing: "NAME nao existe", and,
// where the folder holds a near miss, a second line that names it and what
// to do.
inline std::string naoExiste(const char* nome)
{
    std::string texto = std::string(nome) + " nao existe";
    std::error_code ec;
    if (std::filesystem::exists(nome, ec) || ec) {
        return texto;
    }
    const std::string outro = nomeParecido(nome);
    if (!outro.empty()) {
        texto += "\nha " + outro + " nesta pasta; renomeie-o para " + nome;
    }
    return texto;
}

#endif
