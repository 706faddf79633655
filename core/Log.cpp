#include "core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Errors.h"

namespace vs {
namespace {

std::mutex logFileMutex;
std::string logFile = "Vendrasol.log";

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

}  // namespace

void SetLogFile(const std::string& path) {
    std::lock_guard lock(logFileMutex);
    logFile = path;
}

std::string LogFile() {
    std::lock_guard lock(logFileMutex);
    return logFile;
}

void GravaLog(std::string_view Texto) {
    const std::string path = LogFile();
    std::string line = FormatDateTime("dd/mm/yyyy hh:mm:ss", Now());
    line += " - ";
    line += Texto;
    line += "\r\n";

    TDescritor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (file.Fd < 0) throw MakeInOutError(path, errno);
    EscreveTudo(file.Fd, path, line);
    if (::close(file.Fd) != 0) {
        file.Fd = -1;
        throw MakeInOutError(path, errno);
    }
    file.Fd = -1;
}

}  // namespace vs
