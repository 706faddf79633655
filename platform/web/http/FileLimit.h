#pragma once
// The process's limit on open files, and how many connections the server may hold under
// it. Every connection takes a descriptor, and one more while it streams a file; past
// the limit accept() fails and nothing new can be opened (a template, the log, a
// database connection), so the server keeps its connections well below it.

#include <cstddef>

namespace vs::http {


// Raises the soft limit on open files to the hard one (at start-up) and returns the
// soft limit now in force.
std::size_t RaiseOpenFileLimit();
std::size_t OpenFileLimit();

// Descriptors kept under `openFiles` for everything but the connections and their
// files (the database connections, the log, templates being read, the event loop's
// own): a share of the limit, with a small floor that a low limit can still spare.
std::size_t ReservedFiles(std::size_t openFiles);
// Connections past the cap that may be answered 503 at a time under `openFiles`
// (4 to 64); further ones are closed unanswered.
std::size_t RefusedAtOnce(std::size_t openFiles);
// `wanted`, lowered so that the connections, each with a file it streams, and the
// refusals leave the reserve free under `openFiles`; at least 1.
std::size_t ConnectionCap(std::size_t wanted, std::size_t openFiles);

}  // namespace vs::http
