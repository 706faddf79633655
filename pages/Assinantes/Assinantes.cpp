#include "pages/Assinantes/Assinantes.h"

#include <exception>
#include <optional>

#include "core/Navegacao.h"
#include "core/ScriptsNotificacao.h"
#include "core/UserSession.h"
#include "pages/Assinantes/TabelaAssinantes.h"
#include "pages/comum/TabelaServidor.h"
#include "platform/db/UserMessage.h"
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
    const TfrmUserSession* sessao = UserSession();
    if (sessao->Acao == "I" || sessao->Acao == "E")
        AbreFormulario("Assinantes_Ed");
    else if (sessao->Acao == "X")
        PerguntaExclusao(sessao->Chave, "Deseja excluir o registro selecionado?", "BTNEXCLUIR");
}

void TfrmAssinantes::btnCadastrarAsyncClick()
{
    TfrmUserSession* sessao = UserSession();
    sessao->Acao = std::string("I");  // a char pointer here trips a false -Wrestrict of GCC 12
    sessao->Chave.clear();
    AbreFormulario("Assinantes_Ed");
}

// Deletes the subscriber whose "Excluir" put the question. A key that is not a whole
// number deletes nothing; a subscriber that another session deleted first is not found.
// A failure (logged by TabelaExclui) is told, and the rows stay as they are shown.
void TfrmAssinantes::btnExcluirAsyncClick()
{
    const std::optional<std::string> chave = ChaveExclusao();
    std::int64_t codigo = 0;
    if (!chave || !TryStrToInt64(*chave, codigo))
        return;
    try {
        UserSession()->DM->TabelaExclui("ASSINANTES", {"ASS_CODIGO"}, {codigo}, true);
    } catch (const std::exception& e) {
        AddToInitProc(NotificaErro("Cadastro de Assinantes", FailureNotice("Não foi possível excluir o assinante.", e),
                                   "fas fa-exclamation-circle", "4000"));
        return;
    }
    WebApplication()->CallBackResponse().AddJavaScriptToExecute(
        "$('#tabAssinantes').DataTable().ajax.reload(null, false);");
}

std::string TfrmAssinantes::CarregaTabelaAssinantes(const TNameValueList& campos)
{
    return RespondeTabelaAssinantes(UserSession()->DM->qryConsulta1, campos);
}

}  // namespace vs
