#pragma once
// The sentence a user is shown when something failed: what happened, in his terms and
// in Portuguese (the database cannot be reached, is too busy, the operation took too
// long ...), never the server's or the client library's own text, which belongs in the
// log. An EUserFacingError is already written for the user and keeps its message; any
// other exception (out of memory, a value that does not convert) gets a general sentence.

#include <exception>
#include <string>

namespace vs {

std::string UserMessage(const std::exception& error);

}  // namespace vs
