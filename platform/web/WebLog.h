#pragma once
// Where the web layer writes its own errors (a handler that failed, a page that could
// not be drawn, a socket error): one line each, without a line end. The application
// points the sink at its log file; until it does, and whenever the sink itself fails,
// the lines go to standard error.

#include <functional>
#include <string_view>

namespace vs {

using TWebLogSink = std::function<void(std::string_view line)>;

// Replaces the sink for the whole process; an empty one means standard error.
void SetWebLogSink(TWebLogSink sink);

// Writes one line through the sink. Never throws: it is called from error handlers,
// so a sink that fails has its line and its own error written to standard error.
void WebLog(std::string_view line) noexcept;

}  // namespace vs
