#pragma once
// Navigation between the pages of a session. Every change of page goes through
// AbreFormulario: for a page's name it releases the active page, then opens the named
// page (creates it with the session's application as owner and shows it); "Sair"
// releases it and ends the session. Any other name that opens no page (one the table does not
// hold, or a page of the table this build does not offer yet) keeps the current page and
// tells the user so in a notification, so that a menu row naming an unknown page never
// leaves the session without a page.
//
// The page modules fill the registry that maps page names to page classes, each with
// one line in RegistraPaginas (pages/Paginas.cpp), which main() calls before the server
// starts:
//
//     RegistraPagina<TfrmAssinantes>("Assinantes");
//
// Only the names of the navigation table can be registered.

#include <string>
#include <vector>

#include "platform/web/IWAppForm.h"

namespace vs {

// Registers the page class opened by `NomePagina`; throws std::invalid_argument for a
// name outside the navigation table. Returns true.
bool RegistraPagina(const std::string& NomePagina, TFormFactory Fabrica);
template <class F>
bool RegistraPagina(const std::string& NomePagina)
{
    return RegistraPagina(NomePagina, [] { return std::make_unique<F>(); });
}
// Whether a page class is registered for `NomePagina`.
bool PaginaRegistrada(const std::string& NomePagina);
// The factories of every registered page (for the start-up check of their form texts).
std::vector<TFormFactory> PaginasRegistradas();

// Runs inside an event of the session's current page.
void AbreFormulario(const std::string& NomeForm);

// Tells the user, in a notification appended to the page's start-up script, that what he
// asked for is not offered by this build yet ("Esta página ainda não está disponível.").
void AvisaPaginaIndisponivel();

// Hides the search dialog of `NomeBusca` (a script added to the reply of the current
// asynchronous event) and returns `Chave` unchanged. The one-argument form returns the
// session's Chave.
std::string FechaBusca(const std::string& NomeBusca, const std::string& Chave);
std::string FechaBusca(const std::string& NomeBusca);

}  // namespace vs
