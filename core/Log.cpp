#include "core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "core/RepeticoesLog.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Errors.h"

namespace vs {
namespace {

using Clock = TRepeticoesLog::Clock;

constexpr std::chrono::seconds kJanelaPadrao{5};

// Closes the descriptor when the entry is done, on every path.
class TDescritor {
public:
    explicit TDescritor(int fd) : Fd(fd) {}
    TDescritor(const TDescritor&) = delete;
    TDescritor& operator=(const TDescritor&) = delete;
    ~TDescritor() {
        if (Fd >= 0) ::close(Fd);
    }
    int Fd;
};

// O_APPEND makes every write() land at the end of the file in one piece, so concurrent
// entries (other threads, other processes) never interleave. A write cut short (disk
// full) is continued so that no half line is left when space allows.
void EscreveTudo(int fd, const std::string& path, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throw MakeInOutError(path, errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The entries, each with its time stamp, in one write.
void Escreve(const std::string& path, const std::vector<std::string>& textos) {
    if (textos.empty()) return;
    const std::string carimbo = FormatDateTime("dd/mm/yyyy hh:mm:ss", Now()) + " - ";
    std::string linhas;
    for (const std::string& texto : textos) linhas += carimbo + texto + "\r\n";

    TDescritor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (file.Fd < 0) throw MakeInOutError(path, errno);
    EscreveTudo(file.Fd, path, linhas);
    if (::close(file.Fd) != 0) {
        file.Fd = -1;
        throw MakeInOutError(path, errno);
    }
    file.Fd = -1;
}

// For the counts written where nobody can be told of a failure (the log's thread, a
// change of file, the end of the process): the error goes to standard error.
void EscreveSemFalhar(const std::string& path, const std::vector<std::string>& textos) noexcept {
    try {
        Escreve(path, textos);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vendrasol: log counts lost: %s\n", e.what());
    }
}

// Everything of the log that the process shares, behind one lock, which is also held
// while an entry is written, so that a count always lands before the entry after it.
struct TEstadoLog {
    // EncerraLog has written the counts by now (it runs at the process's end); a thread
    // started after it is only stopped.
    ~TEstadoLog() {
        {
            std::lock_guard lock(mutex);
            ++geracao;
        }
        contagemAberta.notify_all();
        if (vigia.joinable()) vigia.join();
    }

    std::mutex mutex;
    std::string arquivo = "Vendrasol.log";
    TRepeticoesLog repeticoes{kJanelaPadrao};
    std::condition_variable contagemAberta;
    std::thread vigia;
    unsigned geracao = 0;  // a thread stops once this is no longer the number it started with
};

TEstadoLog& Estado() {
    static TEstadoLog estado;
    return estado;
}

// The log's thread: writes each count when its window ends.
void Vigia(unsigned geracao) {
    TEstadoLog& e = Estado();
    std::unique_lock lock(e.mutex);
    while (e.geracao == geracao) {
        if (const auto vencimento = e.repeticoes.ProximoVencimento())
            e.contagemAberta.wait_until(lock, *vencimento);
        else
            e.contagemAberta.wait(lock);
        if (e.geracao == geracao) EscreveSemFalhar(e.arquivo, e.repeticoes.Vencidas(Clock::now()));
    }
}

// Under the lock: a count was opened; the thread learns of it (and starts, the first
// time). The process's end stops it, after the first entry was written, so after the
// routines that write are ready and before they are torn down.
void AvisaVigia(TEstadoLog& e) {
    if (!e.vigia.joinable()) {
        static const bool registrado = std::atexit(EncerraLog) == 0;
        (void)registrado;
        e.vigia = std::thread(Vigia, e.geracao);
    }
    e.contagemAberta.notify_one();
}

}  // namespace

void SetLogFile(const std::string& path) {
    TEstadoLog& e = Estado();
    std::lock_guard lock(e.mutex);
    EscreveSemFalhar(e.arquivo, e.repeticoes.Esvazia());
    e.arquivo = path;
}

std::string LogFile() {
    TEstadoLog& e = Estado();
    std::lock_guard lock(e.mutex);
    return e.arquivo;
}

void SetJanelaRepeticoesLog(std::chrono::milliseconds janela) {
    TEstadoLog& e = Estado();
    std::lock_guard lock(e.mutex);
    EscreveSemFalhar(e.arquivo, e.repeticoes.Esvazia());
    e.repeticoes = TRepeticoesLog(janela);
}

void EncerraLog() {
    TEstadoLog& e = Estado();
    std::thread vigia;
    {
        std::lock_guard lock(e.mutex);
        EscreveSemFalhar(e.arquivo, e.repeticoes.Esvazia());
        ++e.geracao;
        vigia = std::move(e.vigia);
    }
    e.contagemAberta.notify_all();
    if (vigia.joinable()) vigia.join();
}

void GravaLog(std::string_view Texto) {
    TEstadoLog& e = Estado();
    std::lock_guard lock(e.mutex);
    const TRepeticoesLog::TEntrada entrada = e.repeticoes.Entrada(Texto, Clock::now());
    if (entrada.contada) AvisaVigia(e);
    try {
        Escreve(e.arquivo, entrada.linhas);
    } catch (...) {
        // Not in the file: the next one is written, or fails, again.
        if (!entrada.contada) e.repeticoes.Esquece(Texto);
        throw;
    }
}

}  // namespace vs
