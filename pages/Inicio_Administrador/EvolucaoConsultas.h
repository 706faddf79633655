#pragma once
// The monthly chart of the administrator start page: the consultation log (table
// LOGS_CONSULTAS) counted per month for one year, and the Chart.js line chart of this
// year against last year that the page sends as its start-up script.

#include <array>
#include <cstdint>
#include <string>

#include "platform/db/ZQuery.h"

namespace vs {

using TContagemMensal = std::array<std::int64_t, 12>;  // January first

// Counts the log rows of each month of `ano` (1 January 00:00:00 to 31 December
// 23:59:59, both counted) with `query`, which is left open. Errors pass to the caller.
TContagemMensal ContaConsultasDoAno(TZQuery& query, int ano);

// The chart script, one line: this year's counts in blue, last year's in grey, each
// data set labelled with its year.
std::string MontaScriptEvolucao(int ano, const TContagemMensal& esteAno, const TContagemMensal& anoAnterior);

}  // namespace vs
