// How a program tells that it could not do its job.
#ifndef COMUM_MENSAGEM_H
#define COMUM_MENSAGEM_H

#include <iostream>
#include <string>

// The message, in one line on standard error, after what was shown on
// standard output, so that a console shows both in the order they came;
// main returns what this returns, the status of a failed run.
inline int falha(const std::string& texto)
{
    std::cout.flush();
    std::cerr << texto << std::endl;
    return 1;
}

#endif
