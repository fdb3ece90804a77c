// What every program does first, before its own work: its arguments.
#ifndef COMUM_INICIO_H
#define COMUM_INICIO_H

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#include "console.h"
#include "memoria.h"
#include "mensagem.h"
#include "sinais.h"

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>
#endif

// Set by the build (CMakeLists.txt), from the target, project() and the
// program's programa.json (its explicacao, without accents, and the files
// it reads and writes: cmake/programa.cmake); a compile outside it, as a
// syntax check, gets these stand-ins.
#ifndef PROGRAMA_NOME
#define PROGRAMA_NOME "programa"
#endif
#ifndef PROGRAMA_VERSAO
#define PROGRAMA_VERSAO "0"
#endif
#ifndef PROGRAMA_AJUDA
#define PROGRAMA_AJUDA "(o texto de programa.json)\n"
#endif

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// A standard stream closed by the caller (>&-, <&-) would give its number
// to the next file the program opens, and the console's text would go into
// an output file. Each closed one is held by /dev/null, opened read only:
// read, it is at its end; written, every write fails, and that is told.
// False when one cannot be held.
inline bool seguraPadroes()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int posto = open("/dev/null", O_RDONLY); // the lowest number free: fd
            if (posto != fd) {
                if (posto >= 0) {
                    close(posto);
                }
                return false;
            }
        }
    }
    return true;
}
#endif

// The programs take no arguments but one of two options, alone: --help
// shows the usage line, the program's own text (what it does, the files it
// reads and writes), the options and the exit status; --version
// shows the name and version. Either ends the program with status 0 (1
// where its text cannot be written to standard output); any other
// argument is refused with the usage line and status 2. Nothing is
// read or written then, and there is no wait for Enter: an option is typed
// in a console that stays open. With no argument it returns, an allocation
// that fails from then on being a message (memoria.h), and on
// Windows a console opened for the program alone waits for Enter at the end.
inline void inicia(int argc, char* argv[])
{
    preparaSinais();
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    if (!seguraPadroes()) {
        std::exit(falha(ERRO_SAIDA_PADRAO));
    }
#endif
    std::set_new_handler(faltaMemoria);
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << "uso: " PROGRAMA_NOME " [--help | --version]\n\n" PROGRAMA_AJUDA
                     "\nOpcoes:\n"
                     "  --help     mostra este texto e termina\n"
                     "  --version  mostra o nome e a versao e termina\n"
                     "\nEstado de saida: 0 quando deu certo; 1 quando nao deu (a mensagem sai\n"
                     "no erro padrao); 2 quando recebeu um argumento que nao conhece.\n"
                  << std::flush;
        std::exit(termina());
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << PROGRAMA_NOME " " PROGRAMA_VERSAO "\n" << std::flush;
        std::exit(termina());
    }
    if (argc > 1) {
        std::cerr << "uso: " PROGRAMA_NOME " [--help | --version]\n" << std::flush;
        std::exit(2);
    }
#ifdef _WIN32
    std::atexit(esperaEnter);
#endif
}

#endif
