#pragma once
// The signals the server answers: SIGINT and SIGTERM stop it; SIGHUP, which log rotation
// sends once it has moved the log file away, starts the log anew and the server goes on.
// The signals are blocked in every thread and taken by one waiting thread, so no handler
// ever runs in the middle of a request.

#include <csignal>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace vs {

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread and in every thread it starts
// afterwards: call it first in main. Returns the set for AguardaParada.
sigset_t BloqueiaSinais();

// Waits for SIGINT or SIGTERM and returns it. Each SIGHUP meanwhile writes a line to the
// log, which (the log writer opening the file by name for every entry) lands in a new
// file once the old one has been moved away.
int AguardaParada(const sigset_t& sinais);

// Watches a stop in progress from a thread of its own, so that nothing holds the process
// up for long: `interrompe` runs once the stop has taken `interrompeApos` (it cuts what
// the stop waits on: statements waiting on the database), and past `encerraApos`, or at
// a second SIGINT or SIGTERM, the process ends at once with status 1, saying so on
// standard error. The watch ends with the object, once the stop is done.
class TVigiaDeParada {
public:
    TVigiaDeParada(const sigset_t& sinais, std::chrono::milliseconds interrompeApos, std::function<void()> interrompe,
                   std::chrono::milliseconds encerraApos);
    ~TVigiaDeParada();
    TVigiaDeParada(const TVigiaDeParada&) = delete;
    TVigiaDeParada& operator=(const TVigiaDeParada&) = delete;

private:
    void Vigia(sigset_t sinais, std::chrono::milliseconds interrompeApos, std::chrono::milliseconds encerraApos);

    std::function<void()> interrompe_;
    std::atomic<bool> parou_{false};
    std::thread vigia_;
};

}  // namespace vs
