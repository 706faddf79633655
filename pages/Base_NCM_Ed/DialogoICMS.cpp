// The ICMS/IPI rule dialog of the NCM editor ("ModalCadICMS"). Not built yet: its
// include button and the edit buttons of the ICMS/IPI listing tell the user so.

#include "core/Navegacao.h"
#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"

namespace vs {

void TfrmBase_NCM_Ed::RegistraDialogoICMS()
{
    RegisterHandler("btnIncluiICMSAsyncClick", &TfrmBase_NCM_Ed::btnIncluiICMSAsyncClick);
}

void TfrmBase_NCM_Ed::btnIncluiICMSAsyncClick()
{
    AvisaPaginaIndisponivel();
}

void TfrmBase_NCM_Ed::EditaTribICMS(const std::string&, int, const std::string&, int, int, int)
{
    AvisaPaginaIndisponivel();
}

}  // namespace vs
