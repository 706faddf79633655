// The user session's navigation methods, kept beside the session for the pages that
// reach navigation through it; the work is done by core/Navegacao.

#include "core/Navegacao.h"
#include "core/UserSession.h"

namespace vs {

void TfrmUserSession::AbreFormulario(const std::string& NomeForm)
{
    vs::AbreFormulario(NomeForm);
}

std::string TfrmUserSession::FechaBusca(const std::string& NomeBusca)
{
    return vs::FechaBusca(NomeBusca, Chave);
}

}  // namespace vs
