#include "core/UserSession.h"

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

void TfrmUserSession::DataModuleDestroy()
{
    DM.reset();
    Sistema.reset();
}

}  // namespace vs
