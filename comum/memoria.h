// Too little memory: an allocation that fails ends the run with a message
// and status 1, never an abort, and leaves the outputs as they were.
#ifndef COMUM_MEMORIA_H
#define COMUM_MEMORIA_H

#include <cstdio>
#include <cstdlib>
#include <iostream>

// What a run ended for want of memory undoes first: set while an output's
// new file is pending (saida.h), cleared as the run ends (mensagem.h). It
// may not allocate.
inline void (*desfazAoFaltar)() = nullptr;

// The new-handler (set by inicia): operator new calls it where an
// allocation fails, so no std::bad_alloc ever escapes main. Nothing here
// allocates; a failure again while the run ends ends it at once.
inline void faltaMemoria()
{
    static bool saindo = false;
    if (saindo) {
        std::_Exit(1);
    }
    saindo = true;
    void (*desfaz)() = desfazAoFaltar;
    desfazAoFaltar = nullptr;
    if (desfaz) {
        desfaz();
    }
    std::cout.flush();
    std::fputs("memoria insuficiente\n", stderr);
    std::exit(1);
}

#endif
