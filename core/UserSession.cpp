/*
 * Creates and frees the session's records and data module, gives the connection back at the end of
 * each request, and finds the calling thread's session through its web application.
 */
#include "core/UserSession.h"

#include "platform/web/IWApplication.h"

namespace vs {

TfrmUserSession::TfrmUserSession()
{
    Validador.IgnorarChar = "./-";
    DataModuleCreate();
}

TfrmUserSession::~TfrmUserSession()
{
    DataModuleDestroy();
}

void TfrmUserSession::DataModuleCreate()
{
    Sistema = std::make_unique<TSistema>();
    DM = std::make_unique<TDM>();
    FiltroUF.clear();
}

std::string TfrmUserSession::SignedInUser() const
{
    // Also empty once DataModuleDestroy has freed Sistema.
    return Sistema && Sistema->Usuario->Codigo > 0 ? std::to_string(Sistema->Usuario->Codigo) : std::string();
}

void TfrmUserSession::RequestEnded()
{
    if (DM) DM->LiberaConexao();
}

TfrmUserSession* UserSession()
{
    TIWApplication* aplicacao = WebApplication();
    // The cast gives null when the application's data is not a TfrmUserSession.
    return aplicacao ? dynamic_cast<TfrmUserSession*>(aplicacao->Data()) : nullptr;
}

void TfrmUserSession::DataModuleDestroy()
{
    DM.reset();
    Sistema.reset();
}

}  // namespace vs
