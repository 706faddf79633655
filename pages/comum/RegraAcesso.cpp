/*
 * Decides whether a user may open a page. The start page is chosen by user type, and the menu
 * check is an exact linear search of the session's form names.
 */
#include "pages/comum/RegraAcesso.h"

#include <algorithm>

namespace vs {
namespace {

std::string_view PaginaInicial(const TUsuario& usuario)
{
    switch (usuario.Tipo) {
    case 1: return "Inicio_Administrador";
    case 2: return "Inicio_Assinante";
    // Other types have no start page. The empty view cannot match, since an empty page was refused
    // above.
    default: return {};
    }
}

}  // namespace

bool PaginaPermitida(const TUsuario& usuario, const std::vector<std::string>& menuFormularios,
                     std::string_view pagina)
{
    if (usuario.Codigo <= 0 || pagina.empty())
        return false;
    if (pagina == "Sair" || pagina == "Notificacoes" || pagina == PaginaInicial(usuario))
        return true;
    return std::find(menuFormularios.begin(), menuFormularios.end(), pagina) != menuFormularios.end();
}

}  // namespace vs
