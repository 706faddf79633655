#pragma once
// The sentence a user is shown when something failed: what happened, in his terms and
// in Portuguese (the database cannot be reached, is too busy, the operation took too
// long ...), never the server's or the client library's own text, which belongs in the
// log. An EUserFacingError is already written for the user and keeps its message; any
// other exception (out of memory, a value that does not convert) gets a general sentence.

#include <exception>
#include <string>
#include <string_view>

namespace vs {

std::string UserMessage(const std::exception& error);

// Whether `error` left a change that may have been applied all the same: the connection
// fell after a COMMIT (or a write outside a transaction) was sent, before its answer.
bool MayHaveBeenApplied(const std::exception& error);

// The notice of a failed action: `notDone` (what could not be done, in the caller's
// words) followed by UserMessage(error); only UserMessage(error), which says the change
// may have been saved, when MayHaveBeenApplied(error).
std::string FailureNotice(std::string_view notDone, const std::exception& error);

}  // namespace vs
