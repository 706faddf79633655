/*
 * Closes the query first, then replaces its SQL text line by line.
 */
#include "core/DefineSql.h"

namespace vs {

void DefineSql(TZQuery& query, std::initializer_list<const char*> linhas)
{
    query.Close();
    query.SQL.Clear();
    for (const char* linha : linhas)
        query.SQL.Add(linha);
}

}  // namespace vs
