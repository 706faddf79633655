#pragma once
// Finds the named parameters (":NAME") of an SQL text and turns each occurrence into
// the "?" placeholder of a server-side prepared statement.
//
// A name is a colon followed by letters, digits and underscores. Colons inside quoted
// text ('...', "...", `...`) and comments ("-- " to the end of the line, "#" to the end
// of the line, "/* ... */") are left alone, as is a colon not followed by a name
// character (":=" stays). "::" is an escaped colon and becomes a single ":".
// Values never enter the text: they are bound to the placeholders.

#include <string>
#include <string_view>
#include <vector>

namespace vs {

struct TParsedSql {
    std::string Text;                 // the SQL with every ":NAME" replaced by "?"
    std::vector<std::string> Names;   // one entry per "?", in order, as spelled in the text
};

TParsedSql ParseNamedParams(std::string_view sql);

}  // namespace vs
