// What every program does first, before its own work.
#ifndef COMUM_INICIO_H
#define COMUM_INICIO_H

#include <cstdlib>

#include "console.h"

// The programs take no arguments: any given are not looked at. On Windows,
// a console opened for the program alone waits for Enter at the end.
inline void inicia(int, char*[])
{
#ifdef _WIN32
    std::atexit(esperaEnter);
#endif
}

#endif
