#include "core/Sinais.h"

#include <pthread.h>

#include <exception>
#include <iostream>

#include "core/Log.h"

namespace vs {

sigset_t BloqueiaSinais()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    for (const int sinal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sinais, sinal);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    return sinais;
}

int AguardaParada(const sigset_t& sinais)
{
    for (;;) {
        int recebido = 0;
        if (sigwait(&sinais, &recebido) != 0) continue;
        if (recebido != SIGHUP) return recebido;
        try {
            GravaLog("Log reaberto (SIGHUP).");
        } catch (const std::exception& e) {
            std::cerr << "vendrasol: the log cannot be written after SIGHUP: " << e.what() << "\n";
        }
    }
}

}  // namespace vs
