#include "pages/Assinantes/Assinantes.h"

#include "core/Navegacao.h"
#include "core/ScriptsDialogo.h"
#include "core/UserSession.h"
#include "pages/Assinantes/TabelaAssinantes.h"
#include "pages/comum/TabelaServidor.h"
#include "platform/rtl/Numbers.h"
#include "platform/web/IWApplication.h"

namespace vs {

TfrmAssinantes::TfrmAssinantes() : TfrmPadrao("TfrmAssinantes")
{
    BindComponent("btnCadastrar", btnCadastrar);
    BindComponent("btnExcluir", btnExcluir);
    RegisterHandler("IWAppFormCreate", &TfrmAssinantes::IWAppFormCreate);
    RegisterHandler("IWBTNACAOAsyncClick", &TfrmAssinantes::IWBTNACAOAsyncClick);
    RegisterHandler("btnCadastrarAsyncClick", &TfrmAssinantes::btnCadastrarAsyncClick);
    RegisterHandler("btnExcluirAsyncClick", &TfrmAssinantes::btnExcluirAsyncClick);
}

void TfrmAssinantes::IWAppFormCreate()
{
    RegisterCallBack(
        "Tabela", [this](const TNameValueList& campos) { return CarregaTabelaAssinantes(campos); }, kTipoJson);
}

void TfrmAssinantes::IWBTNACAOAsyncClick()
{
    if (!TrataAcaoPadrao())
        return;
    const std::string& acao = UserSession()->Acao;
    if (acao == "I" || acao == "E")
        AbreFormulario("Assinantes_Ed");
    else if (acao == "X")
        WebApplication()->CallBackResponse().AddJavaScriptToExecute(MontaConfirmacao(
            "", "Deseja excluir o registro selecionado?", "warning", "Sim", "Não", "BTNEXCLUIR", ""));
}

void TfrmAssinantes::btnCadastrarAsyncClick()
{
    TfrmUserSession* sessao = UserSession();
    sessao->Acao = std::string("I");  // a char pointer here trips a false -Wrestrict of GCC 12
    sessao->Chave.clear();
    AbreFormulario("Assinantes_Ed");
}

// Every failure is dropped: no message, no reload. A key that is not a whole number
// deletes nothing; a subscriber that another session deleted first is not found.
void TfrmAssinantes::btnExcluirAsyncClick()
{
    try {
        std::int64_t codigo = 0;
        if (!TryStrToInt64(UserSession()->Chave, codigo))
            return;
        UserSession()->DM->TabelaExclui("ASSINANTES", {"ASS_CODIGO"}, {codigo}, true);
        WebApplication()->CallBackResponse().AddJavaScriptToExecute(
            "$('#tabAssinantes').DataTable().ajax.reload(null, false);");
    } catch (...) {
    }
}

std::string TfrmAssinantes::CarregaTabelaAssinantes(const TNameValueList& campos)
{
    return RespondeTabelaAssinantes(UserSession()->DM->qryConsulta1, campos);
}

}  // namespace vs
