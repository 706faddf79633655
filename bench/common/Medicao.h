#pragma once
// The measuring loop of the load benchmarks: N workers run one request after another, all
// at once, and the latencies of the requests that start and end inside the measured
// window (after a warm-up) are gathered and summed up for a Markdown table.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vs::bench {

struct TMedida {
    double porSegundo = 0;
    double p50 = 0;  // ms
    double p99 = 0;
    double maximo = 0;
};

// Request number n of worker w.
using TRequisicao = std::function<void(int, std::uint64_t)>;

// The latencies (ms) of the requests that `executa` makes on each of `trabalhadores`
// threads during `segundos`, after `aquecimento`. `depois`, when given, runs after each
// request on the same thread, outside its latency (the step that makes the next request
// possible, such as leaving the page that the request opened). A request that throws
// stops the measurement (its message goes to stderr) and it throws in turn.
std::vector<double> Latencias(int trabalhadores, std::chrono::duration<double> aquecimento, double segundos,
                              const TRequisicao& executa, const TRequisicao& depois = {});

// Requests per second and percentiles of `latencias` measured over `segundos`; all zero
// when there is none.
TMedida Resume(std::vector<double> latencias, double segundos);

// The CPU time (user and system) and the context switches (voluntary and not, of its
// threads alive now) of process `pid` so far, from /proc; zero when it cannot be read.
struct TUsoProcesso {
    double cpuSegundos = 0;
    long trocasDeContexto = 0;
};
TUsoProcesso UsoDoProcesso(int pid);

// The resident memory of process `pid` now, in KB; throws when the process is gone.
long MemoriaResidenteKb(int pid);

// `valor` with `casas` decimals.
std::string Numero(double valor, int casas);

}  // namespace vs::bench
