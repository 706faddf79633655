#pragma once
// The table of the NCM list page ("tabNCM"): one row per NCM with its status badge,
// code, description and last revision, and the edit button. While a state (UF) is
// chosen the rules of that state are joined, every NCM without one gets the red mark
// "Sem tributação para <UF>" after its badge, and the count is of distinct codes.

#include <string>

#include "platform/db/ZQuery.h"
#include "platform/web/NameValueList.h"

namespace vs {

// Answers one table request on `query` (see TabelaServidor.h). `uf` is the chosen
// state's value, empty for none. With `ordemPorCodigo` the request is ordered by NCM
// code in the requested direction, whatever column it names.
std::string RespondeTabelaNCM(TZQuery& query, const TNameValueList& campos, const std::string& uf,
                              bool ordemPorCodigo);

}  // namespace vs
