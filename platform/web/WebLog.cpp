/*
 * Holds the one process-wide sink as a shared pointer behind a mutex: WebLog copies the pointer
 * under the lock and calls the sink outside it, so a replacement set meanwhile neither waits on a
 * slow sink nor frees the one still running.
 */
#include "platform/web/WebLog.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace vs {

namespace {

std::mutex sinkMutex;
std::shared_ptr<const TWebLogSink> currentSink;

void ToStandardError(std::string_view line) noexcept
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace

void SetWebLogSink(TWebLogSink sink)
{
    // An empty function is stored as null, which WebLog takes as standard error.
    auto shared = sink ? std::make_shared<const TWebLogSink>(std::move(sink)) : nullptr;
    std::lock_guard lock(sinkMutex);
    currentSink = std::move(shared);
}

void WebLog(std::string_view line) noexcept
{
    std::shared_ptr<const TWebLogSink> sink;
    {
        std::lock_guard lock(sinkMutex);
        sink = currentSink;
    }
    if (!sink) return ToStandardError(line);
    try {
        (*sink)(line);
    } catch (const std::exception& e) {
        ToStandardError(line);
        ToStandardError(std::string("web: the log sink failed: ") + e.what());
    } catch (...) {
        ToStandardError(line);
        ToStandardError("web: the log sink failed");
    }
}

}  // namespace vs
