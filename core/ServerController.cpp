/*
 * Registers the controller's class and its two event methods. Each new browser session gets a
 * fresh TfrmUserSession, owned by that session from then on.
 */
#include "core/ServerController.h"

#include <memory>

#include "core/UserSession.h"
#include "platform/web/IWApplication.h"
#include "platform/web/WebRegistry.h"

namespace vs {

TIWServerController::TIWServerController() : TIWServerControllerBase("TIWServerController")
{
    // The base class records each handler under the name given with it.
    RegisterHandler("DataModuleConfig", &TIWServerController::DataModuleConfig);
    RegisterHandler("IWServerControllerBaseNewSession", &TIWServerController::IWServerControllerBaseNewSession);
}

void TIWServerController::DataModuleConfig() {}

void TIWServerController::IWServerControllerBaseNewSession(TIWApplication& ASession)
{
    auto sessao = std::make_unique<TfrmUserSession>();
    ASession.SetData(std::move(sessao));
}

void RegistraServerController() { SetServerControllerClass<TIWServerController>(); }

}  // namespace vs
