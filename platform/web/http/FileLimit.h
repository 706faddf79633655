#pragma once
// The process's limit on open files, and how many connections the server may hold under
// it. Every connection takes a descriptor, and one more while it streams a file; past
// the limit accept() fails and nothing new can be opened (a template, the log, a
// database connection), so the server keeps its connections well below it.

#include <cstddef>

namespace vs::http {

// Connections past the cap that may be answered 503 at a time; further ones are closed
// unanswered.
inline constexpr std::size_t kRefusedAtOnce = 64;

// Raises the soft limit on open files to the hard one (at start-up) and returns the
// soft limit now in force.
std::size_t RaiseOpenFileLimit();
std::size_t OpenFileLimit();

// `wanted`, lowered so that the connections, each with a file it streams, leave room
// for the rest of the process under `openFiles`; at least 1.
std::size_t ConnectionCap(std::size_t wanted, std::size_t openFiles);

}  // namespace vs::http
