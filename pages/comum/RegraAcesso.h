#pragma once
// Who may open which page through a "Menu" action. Only a signed-in user (code above 0)
// opens anything, and only "Sair", "Notificacoes", his own start page
// ("Inicio_Administrador" for type 1, "Inicio_Assinante" for type 2) or a page that his
// side menu offers. Names are compared exactly. The rule reads the session's records
// only, never anything the browser sends.

#include <string>
#include <string_view>
#include <vector>

#include "core/Sistema.h"

namespace vs {

bool PaginaPermitida(const TUsuario& usuario, const std::vector<std::string>& menuFormularios,
                     std::string_view pagina);

}  // namespace vs
