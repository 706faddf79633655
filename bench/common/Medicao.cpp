/*
 * Runs the load benchmarks' concurrent measuring loop and reads a process's CPU time, context
 * switches and resident memory from /proc. Latencias gives the raw per-request milliseconds.
 * Resume sorts them into a rate and percentiles, and Numero formats the figures for the table. The
 * /proc readers are called around a run to sample the server.
 */
#include "bench/common/Medicao.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace vs::bench {

using Relogio = std::chrono::steady_clock;

std::vector<double> Latencias(int trabalhadores, std::chrono::duration<double> aquecimento, double segundos,
                              const TRequisicao& executa, const TRequisicao& depois)
{
    // Each worker has its own vector, so the threads append without a lock; the vectors are merged
    // only after every thread has joined.
    std::vector<std::vector<double>> latencias(static_cast<std::size_t>(trabalhadores));
    std::atomic<bool> medindo{false};
    std::atomic<bool> fim{false};
    std::atomic<int> erros{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < trabalhadores; ++w) {
        threads.emplace_back([&, w] {
            try {
                for (std::uint64_t n = 0; !fim; ++n) {
                    // This is read before the request starts, so a request begun during the
                    // warm-up is not counted even when it ends inside the window. The !fim test
                    // below drops one that ends after the window closes.
                    const bool conta = medindo;
                    const auto antes = Relogio::now();
                    executa(w, n);
                    const std::chrono::duration<double, std::milli> ms = Relogio::now() - antes;
                    if (conta && !fim)
                        latencias[static_cast<std::size_t>(w)].push_back(ms.count());
                    if (depois)
                        depois(w, n);
                }
            } catch (const std::exception& e) {
                std::cerr << "worker " << w << ": " << e.what() << "\n";
                // A failed worker stops, but the others run on until the window ends; the count is
                // checked after the join.
                ++erros;
            }
        });
    }
    std::this_thread::sleep_for(aquecimento);
    medindo = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(segundos));
    fim = true;
    for (auto& t : threads)
        t.join();
    if (erros > 0)
        throw std::runtime_error("the measurement failed");
    std::vector<double> todas;
    for (const auto& l : latencias)
        todas.insert(todas.end(), l.begin(), l.end());
    return todas;
}

TUsoProcesso UsoDoProcesso(int pid)
{
    TUsoProcesso uso;
    const std::string pasta = "/proc/" + std::to_string(pid);
    std::ifstream stat(pasta + "/stat");
    std::string linha;
    std::getline(stat, linha);
    const auto fimDoNome = linha.rfind(')');
    // The last ')' ends the name even when the name holds one; the +2 skips the ')' and the blank
    // after it.
    if (fimDoNome == std::string::npos || fimDoNome + 2 > linha.size())
        return uso;  // no such process (none named: pid 0)
    // The fields after the command's name (which may hold blanks), from the third on.
    std::istringstream campos(linha.substr(fimDoNome + 2));
    std::vector<std::string> valores{std::istream_iterator<std::string>(campos), {}};
    // valores[0] is the stat file's third field, so indexes 11 and 12 are its 14th and 15th, utime
    // and stime, in clock ticks. For example, 250 + 50 ticks at 100 per second give 3.0 s.
    if (valores.size() > 12)
        uso.cpuSegundos = static_cast<double>(std::stol(valores[11]) + std::stol(valores[12])) /
                          static_cast<double>(sysconf(_SC_CLK_TCK));
    std::error_code erro;
    for (const auto& tarefa : std::filesystem::directory_iterator(pasta + "/task", erro)) {
        std::ifstream status(tarefa.path() / "status");
        while (std::getline(status, linha))
            if (linha.find("ctxt_switches:") != std::string::npos)
                uso.trocasDeContexto += std::stol(linha.substr(linha.find(':') + 1));
    }
    return uso;
}

long MemoriaResidenteKb(int pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind("VmRSS:", 0) == 0)
            return std::stol(linha.substr(6));
    throw std::runtime_error("the server (pid " + std::to_string(pid) + ") is gone");
}

TMedida Resume(std::vector<double> latencias, double segundos)
{
    TMedida medida;
    if (latencias.empty())
        return medida;
    std::sort(latencias.begin(), latencias.end());
    medida.porSegundo = static_cast<double>(latencias.size()) / segundos;
    // With 1000 latencies, p50 is index 500 (the upper middle one) and p99 is index 990. With 50
    // latencies, the p99 index is 49, the maximum.
    medida.p50 = latencias[latencias.size() / 2];
    medida.p99 = latencias[std::min(latencias.size() - 1, latencias.size() * 99 / 100)];
    medida.maximo = latencias.back();
    return medida;
}

std::string Numero(double valor, int casas)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.*f", casas, valor);
    return texto;
}

}  // namespace vs::bench
