#pragma once
// Setting a query's SQL from a list of lines written in the code: the query is closed
// and its text replaced, ready for its parameters.

#include <initializer_list>

#include "platform/db/ZQuery.h"

namespace vs {

void DefineSql(TZQuery& query, std::initializer_list<const char*> linhas);

}  // namespace vs
