#pragma once
// The three listings of the NCM editor, as the HTML of their raw-text labels: the
// ICMS/IPI rules, the PIS/COFINS rules and the EAN/GTIN barcodes filed under one NCM
// code. Each is a table of the kind's rows, every row ending in the same action cell
// (an edit and a delete button that send the row's key, ChavesNCM.h), or the
// placeholder "-- Sem dados informados --" when there is no code or no row.
//
// Texts from the database are escaped for where they land: HTML for the cells, the
// single-quoted script string and then the attribute for the keys. Rates are written
// with two decimals and the server's decimal separator ("18,00", "0,65").
//
// A listing never raises: an error while reading or building gives the user's sentence
// for it (UserMessage, escaped) in place of the table, and the error's own text goes to
// the log after the routine's name ("CarregaGTIN: ..."). The query is closed on every path.

#include <string>
#include <string_view>

#include "platform/db/ZQuery.h"

namespace vs {

inline constexpr char kSemDadosInformados[] = "-- Sem dados informados --";

// The ICMS/IPI rules of `codigoNCM`, only those of state `filtroUF` when it is not empty.
std::string MontaListagemICMS(TZQuery& query, const std::string& codigoNCM, const std::string& filtroUF);
// The PIS/COFINS rules of `codigoNCM` (no state filter applies).
std::string MontaListagemPIS(TZQuery& query, const std::string& codigoNCM);
// The barcodes filed under `codigoNCM`.
std::string MontaListagemGTIN(TZQuery& query, const std::string& codigoNCM);

// The action cell of a listing row for the plain-text key `chave`.
std::string CelulaAcoesListagem(std::string_view chave);

}  // namespace vs
