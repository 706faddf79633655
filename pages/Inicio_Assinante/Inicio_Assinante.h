#pragma once
// The subscriber user's start page, for the account chosen in the session. It shows
// what the base page gives every page (header, side menu, notifications) and computes
// nothing of its own.

#include "pages/comum/Padrao.h"

namespace vs {

class TfrmInicio_Assinante : public TfrmPadrao {
public:
    TfrmInicio_Assinante();

private:
    void frmInicio_AssinanteRefreshForm();
};

}  // namespace vs
