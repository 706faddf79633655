#pragma once
// The application's log: one line per entry, "dd/mm/yyyy hh:mm:ss - text", CRLF line
// end, UTF-8 without byte-order mark, appended to a file that grows without limit.
// The file is opened and closed for every entry and each entry goes out in one
// append-mode write, so entries from many threads (and processes) never interleave, and
// the file can be moved away (rotated) at any time: the next entry creates it anew.
// The file's folder is not created: a missing folder, a denied access or a full disk
// raises EInOutError with the system's error.

#include <string>
#include <string_view>

namespace vs {

void GravaLog(std::string_view Texto);

// The log file's path, shared by the whole process; "Vendrasol.log" in the current
// folder until set.
void SetLogFile(const std::string& path);
std::string LogFile();

}  // namespace vs
