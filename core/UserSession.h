#pragma once
// The per-session data object: the session's records, its data module with its own
// database connection, the action and key that the pages pass to each other, the side
// menu and the state filter of the NCM pages. The web layer creates one per browser
// session and frees it with the session.

#include "core/DataModule.h"
#include "core/Sistema.h"
#include "platform/validador/Validador.h"
#include "platform/web/IWUserSessionBase.h"

#include <memory>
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

    TValidador Validador;
    std::unique_ptr<TSistema> Sistema;
    std::unique_ptr<TDM> DM;
    std::string Acao;   // letter of the last "CRUD" action
    std::string Chave;  // key text that came with it
    std::string MenuHtml;
    std::vector<std::string> MenuFormularios;  // page names the side menu offers
    std::string FiltroUF;

private:
    void DataModuleCreate();
    void DataModuleDestroy();
};

// The user session of the browser session whose request the calling thread serves;
// null on any other thread and while that session is still being created.
TfrmUserSession* UserSession();

}  // namespace vs
