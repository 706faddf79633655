#pragma once
// The table of the subscriber list page ("tabAssinantes"): one row per subscriber with
// its status badge, zero-filled code, CPF or CNPJ and first telephone through their
// pictures, trade name, municipality, date of registration, and the edit and delete
// buttons. The legal name is searched but not shown.

#include <string>

#include "platform/db/ZQuery.h"
#include "platform/web/NameValueList.h"

namespace vs {

// Answers one table request on `query` (see TabelaServidor.h).
std::string RespondeTabelaAssinantes(TZQuery& query, const TNameValueList& campos);

}  // namespace vs
