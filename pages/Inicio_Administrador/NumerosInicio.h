#pragma once
// The three figures of the administrator start page, as the HTML of its labels: the
// active subscribers, the published NCMs with their share of the whole base, and the
// states that have ICMS/IPI rules.

#include <cstdint>
#include <string>

#include "platform/db/ZQuery.h"

namespace vs {

struct TNumerosInicio {
    std::string Assinantes;  // "12"
    std::string NCMs;        // "3<small>(75%) de 4 cadastrados</small>"
    std::string UFs;         // "SP, MG, RJ" (escaped), empty when no state has rules
};

// Reads the figures with the session's two read queries. Database errors pass to the
// caller.
TNumerosInicio CarregaNumerosInicio(TZQuery& qryConsulta1, TZQuery& qryConsulta2);

// Whole percent of `publicados` in `total`: rounded to 9 decimals first, so that 29 of
// 100 gives 29 although the floating-point product lies just below, then truncated
// (2 of 3 gives 66). An empty base gives 0.
std::int64_t PercentualPublicado(std::int64_t publicados, std::int64_t total);

}  // namespace vs
