#pragma once
// The table of the municipality search ("psqMunicipio" in the subscriber editor's dialog
// "ModalBuscaMunicipio"): code, name and state, searched by name and state. Every cell is
// a link that picks its row: SetaCrud('H','MUN;<code>').

#include <string>

#include "platform/db/ZQuery.h"
#include "platform/web/NameValueList.h"

namespace vs {

// Answers one table request on `query` (see TabelaServidor.h); a failure logs one line
// beginning "Pesquisa_Municipio. Mensagem: " and gives the empty text.
std::string RespondePesquisaMunicipio(TZQuery& query, const TNameValueList& campos);

}  // namespace vs
