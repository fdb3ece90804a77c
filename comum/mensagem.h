// How a program tells that it could not do its job.
#ifndef COMUM_MENSAGEM_H
#define COMUM_MENSAGEM_H

#include <iostream>
#include <string>

// The message, in one line on the console; main returns what this returns.
inline int falha(const std::string& texto)
{
    std::cout << texto << std::endl;
    return 0;
}

#endif
