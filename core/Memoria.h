#pragma once
// The server's settings of glibc's allocator, and the memory it gives back once quiet.

namespace vs {

// Pages of up to a megabyte are drawn, sent and freed request after request. Left to
// itself, the allocator hands such blocks back to the system and maps them anew next
// time, and the page faults of that fresh memory cost as much as drawing the page: keep
// blocks of up to 16 MB and up to 64 MB of free memory per arena. Left to itself it also
// gives each new thread an arena of its own, up to eight per core: nearly every one of
// the 64 workers had one, each allowed to keep its 64 MB. No more threads than cores run
// at once, but a thread may be descheduled while it holds its arena: with one arena per
// core heavy draws waited on each other, with two they run as fast as with one a thread
// (bench/README.md). Call it first in main, before any other thread starts.
void AjustaAlocador();

// Called once the server has gone quiet: gives the free memory of every arena back to
// the system, the free end of each arena included, which malloc_trim leaves in all but
// the main one (a few megabytes an arena, what its threads last drew at once: three
// quarters of the server's memory after a burst of the NCM editor, bench/README.md).
// The allocator trims an arena's free end only when a large block of that arena is
// freed while the end is over the trim threshold: for a moment the threshold drops to
// nothing and short-lived threads, which glibc hands the arenas in turn, each free a
// block of their own arena. An arena it misses (held by a request at that moment) keeps
// its free end till next time. Afterwards the threshold is as AjustaAlocador left it.
void DevolveMemoriaLivre();

}  // namespace vs
