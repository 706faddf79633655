#pragma once
// The notification drop-down of every page header: a bell with the number of unread
// notifications and a list of them, oldest first, ending in a link to the notifications
// page. Every text read from the database is escaped for where it lands (class
// attributes, element text).

#include <string>

#include "platform/db/ZQuery.h"

namespace vs {

// Queries the unread notifications with `query` (left open) and returns the drop-down's
// HTML, one list item. Database errors pass to the caller.
std::string MontaNotificacoesCabecalho(TZQuery& query);

// The drop-down when the notifications could not be read: the bell marked "!", and in
// place of the list's title the sentence that says so and why (`motivo`, UserMessage).
std::string MontaFalhaNotificacoes(const std::string& motivo);

}  // namespace vs
