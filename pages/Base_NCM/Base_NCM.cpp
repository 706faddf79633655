#include "pages/Base_NCM/Base_NCM.h"

#include "core/Formatacao.h"
#include "core/Navegacao.h"
#include "core/UserSession.h"
#include "pages/Base_NCM/TabelaNCM.h"
#include "pages/comum/TabelaServidor.h"
#include "platform/web/IWApplication.h"

#include <utility>

namespace vs {

TfrmBase_NCM::TfrmBase_NCM() : TfrmPadrao("TfrmBase_NCM")
{
    BindComponent("edtTIC_UF", edtTIC_UF);
    RegisterHandler("frmBase_NCMCreate", &TfrmBase_NCM::frmBase_NCMCreate);
    RegisterHandler("frmBase_NCMRefreshForm", &TfrmBase_NCM::frmBase_NCMRefreshForm);
    RegisterHandler("edtTIC_UFAsyncChange", &TfrmBase_NCM::edtTIC_UFAsyncChange);
    RegisterHandler("IWBTNACAOAsyncClick", &TfrmBase_NCM::IWBTNACAOAsyncClick);
}

void TfrmBase_NCM::frmBase_NCMCreate()
{
    OrdemInicial = true;
    RegisterCallBack(
        "Tabela", [this](const TNameValueList& campos) { return CarregaTabelaNCM(campos); }, kTipoJson);
}

void TfrmBase_NCM::frmBase_NCMRefreshForm()
{
    const std::string& filtro = UserSession()->FiltroUF;
    edtTIC_UF->SetItemIndex(filtro.empty() ? -1 : IndiceValor(edtTIC_UF->Items(), filtro));
}

void TfrmBase_NCM::edtTIC_UFAsyncChange()
{
    UserSession()->FiltroUF = UFEscolhida();
    OrdemInicial = true;
    WebApplication()->CallBackResponse().AddJavaScriptToExecute("$('#tabNCM').DataTable().ajax.reload(null, false);");
}

void TfrmBase_NCM::IWBTNACAOAsyncClick()
{
    if (!TrataAcaoPadrao())
        return;
    // No element of the system sends "X" here: the list deletes nothing.
    const std::string& acao = UserSession()->Acao;
    if (acao == "I" || acao == "E")
        AbreFormulario("Base_NCM_Ed");
}

std::string TfrmBase_NCM::CarregaTabelaNCM(const TNameValueList& campos)
{
    // The first request after the page opens or the state changes takes the order by code.
    const bool ordemPorCodigo = std::exchange(OrdemInicial, false);
    return RespondeTabelaNCM(UserSession()->DM->qryConsulta1, campos, UFEscolhida(), ordemPorCodigo);
}

// The combo decides, not FiltroUF (both hold the same state).
std::string TfrmBase_NCM::UFEscolhida() const
{
    return edtTIC_UF->ItemIndex() == -1 ? std::string() : edtTIC_UF->SelectedValue();
}

}  // namespace vs
