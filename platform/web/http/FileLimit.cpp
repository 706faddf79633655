#include "platform/web/http/FileLimit.h"

#include <sys/resource.h>

#include <algorithm>
#include <limits>

namespace vs::http {

namespace {

// Descriptors kept for everything but the connections and their files: the database
// connections, the log, templates being read, the event loop's own.
constexpr std::size_t kReserved = 256;

std::size_t AsSize(rlim_t value)
{
    if (value == RLIM_INFINITY || value > std::numeric_limits<std::size_t>::max())
        return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(value);
}

}  // namespace

std::size_t RaiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return OpenFileLimit();
    if (limit.rlim_cur != limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);  // refused: the old limit stays, which OpenFileLimit reports
    }
    return OpenFileLimit();
}

std::size_t OpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    return AsSize(limit.rlim_cur);
}

std::size_t ConnectionCap(std::size_t wanted, std::size_t openFiles)
{
    const std::size_t spare = openFiles > kReserved + kRefusedAtOnce ? openFiles - kReserved - kRefusedAtOnce : 0;
    return std::max<std::size_t>(1, std::min(wanted, spare / 2));
}

}  // namespace vs::http
