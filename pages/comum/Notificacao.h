#pragma once
// One row of NOTIFICACOES as the notification lists draw it. Both the page header's
// drop-down and the notifications page select these columns (each with its own SQL);
// this reads the current row of such a query into plain values.

#include <cstdint>
#include <string>

#include "platform/db/ZQuery.h"

namespace vs {

struct TNotificacao {
    std::int64_t Sequencia = 0;
    std::string DataHora;  // "dd/mm/yyyy hh:mm"; empty for a notification without a date
    std::string Titulo;
    std::string Texto;
    std::string Icone;
    std::string Tipo;
    bool Lida = false;     // NTF_STATUS other than 0
};

// Reads the current row of `query`; the texts come as stored, not yet escaped.
TNotificacao LeNotificacao(const TZQuery& query);

}  // namespace vs
