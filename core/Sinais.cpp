/*
 * Turns process signals into ordinary calls. BloqueiaSinais masks them before other threads start,
 * AguardaParada takes them one at a time with sigwait, and TVigiaDeParada's thread sleeps in
 * sigtimedwait until its deadlines, calling interrompe first and then ending the process.
 */
#include "core/Sinais.h"

#include <pthread.h>

#include <ctime>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "core/Log.h"

namespace vs {

namespace {

using Relogio = std::chrono::steady_clock;

timespec Intervalo(Relogio::duration duracao)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(duracao).count();
    // 1500 ms becomes {1 s, 500000000 ns}, the form sigtimedwait takes.
    return timespec{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

[[noreturn]] void Encerra(const char* motivo)
{
    std::cerr << "vendrasol: " << motivo << ": ending without waiting for the rest" << std::endl;
    // _Exit skips destructors and exit handlers, which a stuck stop could hang in; endl flushes
    // the message first.
    std::_Exit(1);
}

}  // namespace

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
        // A failed wait is retried rather than taken as a stop.
        if (sigwait(&sinais, &recebido) != 0) continue;
        if (recebido != SIGHUP) return recebido;
        try {
            GravaLog("Log reaberto (SIGHUP).");
        } catch (const std::exception& e) {
            std::cerr << "vendrasol: the log cannot be written after SIGHUP: " << e.what() << "\n";
        }
    }
}

TVigiaDeParada::TVigiaDeParada(const sigset_t& sinais, std::chrono::milliseconds interrompeApos,
                               std::function<void()> interrompe, std::chrono::milliseconds encerraApos)
    : interrompe_(std::move(interrompe))
{
    // The thread starts in the constructor body, after interrompe_ is set; parou_ comes before
    // vigia_ in the class, so it is ready too.
    vigia_ = std::thread([this, sinais, interrompeApos, encerraApos] { Vigia(sinais, interrompeApos, encerraApos); });
}

TVigiaDeParada::~TVigiaDeParada()
{
    // Set before the wake-up, so the loop sees it and leaves instead of waiting again.
    parou_ = true;
    // Ends the thread's wait: a SIGHUP sent to that thread alone, taken by its sigtimedwait.
    pthread_kill(vigia_.native_handle(), SIGHUP);
    vigia_.join();
}

void TVigiaDeParada::Vigia(sigset_t sinais, std::chrono::milliseconds interrompeApos,
                           std::chrono::milliseconds encerraApos)
{
    const auto inicio = Relogio::now();
    bool interrompida = false;
    while (!parou_) {
        const auto agora = Relogio::now();
        // Woken late past both (a loaded machine), it still interrupts first.
        if (!interrompida && agora >= inicio + interrompeApos) {
            interrompida = true;
            interrompe_();
            continue;
        }
        if (agora >= inicio + encerraApos) Encerra("the stop took too long");
        // Sleeps until the next deadline: with interrompeApos 2 s and encerraApos 10 s, a pass at
        // 3 s, after interrupting, waits 7 s.
        const timespec espera = Intervalo((interrompida ? inicio + encerraApos : inicio + interrompeApos) - agora);
        const int sinal = sigtimedwait(&sinais, nullptr, &espera);
        if (sinal == SIGINT || sinal == SIGTERM) Encerra("a second signal");
    }
}

}  // namespace vs
