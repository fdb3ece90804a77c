// How a program tells that it could not do its job, and how a run ends.
#ifndef COMUM_MENSAGEM_H
#define COMUM_MENSAGEM_H

#include <cstdio>
#include <iostream>
#include <string>

#include "memoria.h"

const char ERRO_SAIDA_PADRAO[] = "nao foi possivel escrever na saida padrao";

// The message, in one line on standard error, after what was shown on
// standard output, so that a console shows both in the order they came;
// main returns what this returns, the status of a failed run.
inline int falha(const std::string& texto)
{
    desfazAoFaltar = nullptr; // the run's outputs are settled
    std::cout.flush();
    std::cerr << texto << std::endl;
    return 1;
}

// Whether all that was shown reached standard output: flushed, and no
// write to it failed (a full disk, a closed or broken console).
inline bool saidaPadraoEscrita()
{
    std::cout.flush();
    return std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

// The end of a run that did its job, what main returns: status 0, or a
// failure where what it showed could not be written, since a caller that
// reads its answer would get none.
inline int termina()
{
    desfazAoFaltar = nullptr;
    return saidaPadraoEscrita() ? 0 : falha(ERRO_SAIDA_PADRAO);
}

#endif
