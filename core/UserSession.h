#pragma once
// The per-session data object: the session's records, its data module with its
// database connection (which borrows a session on the server for each request), the
// action and key that the pages pass to each other, the side menu and the state filter
// of the NCM pages. The web layer creates one per browser session and frees it with the
// session.

#include "core/DataModule.h"
#include "core/Sistema.h"
#include "platform/validador/Validador.h"
#include "platform/web/IWUserSessionBase.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vs {

class TfrmUserSession : public TIWUserSessionBase {
public:
    // DataModuleCreate: the records, then the data module (which connects), then an
    // empty state filter. An unreadable config.ini throws and nothing is kept.
    TfrmUserSession();
    // DataModuleDestroy: the data module (closing its connection), then the records.
    ~TfrmUserSession() override;

    // The code of the user loaded (the sign-in passed his password); empty before: the
    // session then keeps the full idle time-out and counts among his sessions.
    std::string SignedInUser() const override;
    // The end of each request: the data module gives back its database connection.
    void RequestEnded() override;

    TValidador Validador;
    std::unique_ptr<TSistema> Sistema;
    std::unique_ptr<TDM> DM;
    std::string Acao;   // letter of the last "CRUD" action
    std::string Chave;  // key text that came with it
    std::string MenuHtml;
    std::vector<std::string> MenuFormularios;  // page names the side menu offers
    std::string FiltroUF;

    // Loads the user `CodigoUsuario` into Sistema->Usuario, deletes his old report files
    // and stamps his last access. Errors pass to the caller.
    void CarregaDadosUsuario(int CodigoUsuario);
    // Deletes the signed-in user's report files (reports folder, "<code>_*.pdf").
    void LimpaRelatorios();
    // Loads the account `CodigoAssinante` into Sistema->Assinante (0 or an unknown code
    // clears it), sets the user's manager flag for it and builds the side menu into
    // MenuHtml. Catches its own errors: logs them and shows a browser alert.
    void CarregaDadosAssinante(int CodigoAssinante);

    // Page navigation (core/Navegacao): opens the page `NomeForm` ("Sair" ends the
    // session); hides the search dialog `NomeBusca` and returns Chave.
    void AbreFormulario(const std::string& NomeForm);
    std::string FechaBusca(const std::string& NomeBusca);

    // The whole side menu as HTML for the signed-in user, filling MenuFormularios with
    // the page names it offers; the empty text (and an empty list) on any error.
    std::string MontaMenu();
    // The entries below the group `CodigoPai`, groups expanded; `Restrito`: the access
    // profile's rights apply. Errors pass to MontaMenu.
    std::string MontaSubMenu(int CodigoPai, bool Restrito);

private:
    void DataModuleCreate();
    void DataModuleDestroy();
    // The menu walk: `gruposAbertos` records every group expanded so far, so that a group
    // that meets itself again (a broken tree) is not expanded twice.
    std::string MontaEntradas(TZQuery& query, bool Restrito, std::set<int>& gruposAbertos);
    std::string MontaSubMenu(int CodigoPai, bool Restrito, std::set<int>& gruposAbertos);
};

// The user session of the browser session whose request the calling thread serves;
// null on any other thread and while that session is still being created.
TfrmUserSession* UserSession();

}  // namespace vs
