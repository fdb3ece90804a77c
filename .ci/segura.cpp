// segura FILE SHARING: another program holding an output open, for
// .ci/windows-juntos. Opens FILE, which exists, to read and write, sharing
// what SHARING's letters say (r read, w write, d delete; - nothing), says
// "aberto" on standard output, and holds it until a line (or the end) comes
// on standard input. Status 1 when the file cannot be opened.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("uso: segura ARQUIVO [r][w][d]|-\n", stderr);
        return 2;
    }
    DWORD partilha = 0;
    partilha |= std::strchr(argv[2], 'r') ? FILE_SHARE_READ : 0;
    partilha |= std::strchr(argv[2], 'w') ? FILE_SHARE_WRITE : 0;
    partilha |= std::strchr(argv[2], 'd') ? FILE_SHARE_DELETE : 0;
    const HANDLE h = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, partilha, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "segura: %s: erro %lu\n", argv[1], GetLastError());
        return 1;
    }
    std::puts("aberto");
    std::fflush(stdout);
    char linha[8];
    std::fgets(linha, sizeof linha, stdin);
    CloseHandle(h);
    return 0;
}
