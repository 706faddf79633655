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

bool TfrmUserSession::SignedIn() const
{
    return Sistema && Sistema->Usuario->Codigo > 0;
}

void TfrmUserSession::RequestEnded()
{
    if (DM) DM->LiberaConexao();
}

TfrmUserSession* UserSession()
{
    TIWApplication* aplicacao = WebApplication();
    return aplicacao ? dynamic_cast<TfrmUserSession*>(aplicacao->Data()) : nullptr;
}

void TfrmUserSession::DataModuleDestroy()
{
    DM.reset();
    Sistema.reset();
}

}  // namespace vs
