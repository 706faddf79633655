#pragma once
// The application's server controller. Its settings (name, back-button warning,
// session options, port) are in its form text, forms/IWServerController.json; its
// OnNewSession gives every new browser session its user session.

#include "platform/web/IWServerControllerBase.h"

namespace vs {

class TIWServerController : public TIWServerControllerBase {
public:
    TIWServerController();

    // OnConfig: nothing to do.
    void DataModuleConfig();
    // OnNewSession: creates the session's TfrmUserSession and stores it as the
    // session's data once its creation has returned.
    void IWServerControllerBaseNewSession(TIWApplication& ASession);
};

// Registers TIWServerController as the application's server controller class.
void RegistraServerController();

}  // namespace vs
