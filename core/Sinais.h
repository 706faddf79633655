#pragma once
// The signals the server answers: SIGINT and SIGTERM stop it; SIGHUP, which log rotation
// sends once it has moved the log file away, starts the log anew and the server goes on.
// The signals are blocked in every thread and taken by one waiting thread, so no handler
// ever runs in the middle of a request.

#include <csignal>

namespace vs {

// Blocks SIGINT, SIGTERM and SIGHUP in the calling thread and in every thread it starts
// afterwards: call it first in main. Returns the set for AguardaParada.
sigset_t BloqueiaSinais();

// Waits for SIGINT or SIGTERM and returns it. Each SIGHUP meanwhile writes a line to the
// log, which (the log writer opening the file by name for every entry) lands in a new
// file once the old one has been moved away.
int AguardaParada(const sigset_t& sinais);

}  // namespace vs
