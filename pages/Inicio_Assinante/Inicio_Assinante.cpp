/*
 * Registers the subscriber start page with a refresh handler that does nothing.
 */
#include "pages/Inicio_Assinante/Inicio_Assinante.h"

namespace vs {

TfrmInicio_Assinante::TfrmInicio_Assinante() : TfrmPadrao("TfrmInicio_Assinante")
{
    RegisterHandler("frmInicio_AssinanteRefreshForm", &TfrmInicio_Assinante::frmInicio_AssinanteRefreshForm);
}

void TfrmInicio_Assinante::frmInicio_AssinanteRefreshForm()
{
}

}  // namespace vs
