#pragma once
// The application's log: one line per entry, "dd/mm/yyyy hh:mm:ss - text", CRLF line
// end, UTF-8 without byte-order mark, appended to a file that grows without limit.
// The file is opened and closed for every entry and each entry goes out in one
// append-mode write, so entries from many threads (and processes) never interleave, and
// the file can be moved away (rotated) at any time: the next entry creates it anew.
// The file's folder is not created: a missing folder, a denied access or a full disk
// raises EInOutError with the system's error.
//
// Repeated entries are folded (TRepeticoesLog): a text that comes again within a few
// seconds of its entry is counted, and the count written as one entry, "text (repetida
// N vezes)", when those seconds are over (a thread of the log's own waits for that),
// before any other entry, when the log moves to another file, and when the process
// ends. A database that is down thus gives one line per error every few seconds, not
// one per request.

#include <chrono>
#include <string>
#include <string_view>

namespace vs {

void GravaLog(std::string_view Texto);

// The log file's path, shared by the whole process; "Vendrasol.log" in the current
// folder until set. Open counts are written to the file they belong to first.
void SetLogFile(const std::string& path);
std::string LogFile();

// How long after its entry a repeated text is counted rather than written: 5 s unless
// set. Open counts are written first.
void SetJanelaRepeticoesLog(std::chrono::milliseconds janela);

// Writes the open counts now and stops the log's thread (the next count starts it
// again). Runs by itself when the process ends.
void EncerraLog();

}  // namespace vs
