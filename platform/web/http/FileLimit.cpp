#include "platform/web/http/FileLimit.h"

#include <sys/resource.h>

#include <algorithm>
#include <limits>

namespace vs::http {

namespace {

// The reserve is an eighth of the limit, no less than 64 (the database pool's 48
// connections and the rest) unless that would be more than a quarter of a tiny limit,
// and no more than 256, which the rest of the process never comes near.
constexpr std::size_t kReserveShare = 8;
constexpr std::size_t kReserveFloor = 64;
constexpr std::size_t kReserveCeiling = 256;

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

std::size_t ReservedFiles(std::size_t openFiles)
{
    return std::min(kReserveCeiling, std::max(openFiles / kReserveShare, std::min(kReserveFloor, openFiles / 4)));
}

std::size_t RefusedAtOnce(std::size_t openFiles) { return std::clamp<std::size_t>(openFiles / 16, 4, 64); }

std::size_t ConnectionCap(std::size_t wanted, std::size_t openFiles)
{
    const std::size_t kept = ReservedFiles(openFiles) + RefusedAtOnce(openFiles);
    const std::size_t spare = openFiles > kept ? openFiles - kept : 0;
    return std::max<std::size_t>(1, std::min(wanted, spare / 2));
}

}  // namespace vs::http
