// The PIS/COFINS rule dialog of the NCM editor ("ModalCadPIS"). Not built yet: its
// include button and the edit buttons of the PIS/COFINS listing tell the user so.

#include "core/Navegacao.h"
#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"

namespace vs {

void TfrmBase_NCM_Ed::RegistraDialogoPIS()
{
    RegisterHandler("btnIncluiPISAsyncClick", &TfrmBase_NCM_Ed::btnIncluiPISAsyncClick);
}

void TfrmBase_NCM_Ed::btnIncluiPISAsyncClick()
{
    AvisaPaginaIndisponivel();
}

void TfrmBase_NCM_Ed::EditaTribPIS(const std::string&, int, int, int)
{
    AvisaPaginaIndisponivel();
}

}  // namespace vs
