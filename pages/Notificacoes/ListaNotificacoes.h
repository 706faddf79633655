#pragma once
// The list of the notifications page: every notification, read and unread, oldest
// first, with its icon circle, title, date and text, an edit button for one about an NCM
// code (sending "I" while the code is not in the NCM base, "E" once it is) and a delete
// button. Texts from the database are escaped for where they land (class attributes,
// element text, the script string of an onclick attribute).

#include <cstdint>
#include <string>

#include "platform/db/ZQuery.h"

namespace vs {

// Builds the list with `qryLista` (all notifications) and `qryNCM` (does an NCM code
// exist). The edit buttons are drawn only when `editaNCM` (the user may open the NCM
// editor). A failure is logged with its message alone and the entries completed before
// it are returned; `qryLista` is closed in every case.
std::string MontaListaNotificacoes(TZQuery& qryLista, TZQuery& qryNCM, bool editaNCM);

// Turns notification `sequencia` from unread to read or back (a status other than 0 and
// 1 becomes NULL, a NULL one stays). Database errors pass to the caller.
void AlternaLeituraNotificacao(TZQuery& qryComando, std::int64_t sequencia);

}  // namespace vs
