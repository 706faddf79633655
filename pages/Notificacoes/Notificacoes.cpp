/*
 * Drives the notifications page. Each redraw, each read toggle and each successful deletion
 * rebuilds the list through MontaListaNotificacoes, using the session data module's two read
 * queries. The action handler dispatches on the action letter and the key that TrataAcaoPadrao
 * leaves in the session. Deletion takes two steps: PerguntaExclusao asks the question, then
 * BTNCONFEXCLUSAO's handler takes the key back through ChaveExclusao.
 */
#include "pages/Notificacoes/Notificacoes.h"

#include "core/Navegacao.h"
#include "core/ScriptsNotificacao.h"
#include "core/UserSession.h"
#include "pages/Notificacoes/ListaNotificacoes.h"
#include "platform/db/UserMessage.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"
#include "platform/web/IWApplication.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace vs {

bool EditaNCMPelasNotificacoes(const std::vector<std::string>& menuFormularios)
{
    // The right to edit NCMs from here is an exact match of Base_NCM among the user's menu forms.
    return std::find(menuFormularios.begin(), menuFormularios.end(), "Base_NCM") != menuFormularios.end();
}

TfrmNotificacoes::TfrmNotificacoes() : TfrmPadrao("TfrmNotificacoes")
{
    BindComponent("BTNCONFEXCLUSAO", BTNCONFEXCLUSAO);
    BindComponent("lblNotificacoes", lblNotificacoes);
    RegisterHandler("frmNotificacoesRefreshForm", &TfrmNotificacoes::frmNotificacoesRefreshForm);
    RegisterHandler("IWBTNACAOAsyncClick", &TfrmNotificacoes::IWBTNACAOAsyncClick);
    RegisterHandler("BTNCONFEXCLUSAOAsyncClick", &TfrmNotificacoes::BTNCONFEXCLUSAOAsyncClick);
}

void TfrmNotificacoes::frmNotificacoesRefreshForm()
{
    CarregaListaNotificacoes();
}

void TfrmNotificacoes::CarregaListaNotificacoes()
{
    TfrmUserSession* sessao = UserSession();
    lblNotificacoes->SetCaption(MontaListaNotificacoes(sessao->DM->qryConsulta1, sessao->DM->qryConsulta2,
                                                       EditaNCMPelasNotificacoes(sessao->MenuFormularios)));
}

void TfrmNotificacoes::IWBTNACAOAsyncClick()
{
    if (!TrataAcaoPadrao())
        return;
    TfrmUserSession* sessao = UserSession();
    // A key such as "<code>;NCM" splits into the code and the NCM marker. A toggle key holds the
    // sequence number in its first part.
    const std::vector<std::string> partes = SplitString(sessao->Chave, ";");
    const std::string& acao = sessao->Acao;
    if (acao == "I" || acao == "E") {
        // The same menu test that decides whether the button is drawn guards the action, so a
        // hand-made action cannot open the editor.
        if (partes.size() >= 2 && partes[1] == "NCM" && EditaNCMPelasNotificacoes(sessao->MenuFormularios))
            AbreFormulario("Base_NCM_Ed");
    } else if (acao == "S") {
        if (partes.front().empty())  // no number to act on: not notification 0
            return;
        AlternaLeituraNotificacao(sessao->DM->qryComando1, StrToIntDef(partes.front(), 0));
        // The list is rebuilt so that the entry's circle and title weight follow the new status.
        CarregaListaNotificacoes();
    } else if (acao == "X") {
        // The whole key is handed on, so the confirm handler gets it back through ChaveExclusao.
        PerguntaExclusao(sessao->Chave, "Deseja excluir a notificação?", "BTNCONFEXCLUSAO");
    }
}

// Deletes the notification whose "Excluir" put the question. A key that is no number
// deletes nothing; a failure (logged by TabelaExclui) is told, and the list stays as it is.
void TfrmNotificacoes::BTNCONFEXCLUSAOAsyncClick()
{
    const std::optional<std::string> chave = ChaveExclusao();
    std::int64_t sequencia = 0;
    if (!chave || !TryStrToInt64(*chave, sequencia))
        return;
    try {
        UserSession()->DM->TabelaExclui("NOTIFICACOES", {"NTF_SEQUENCIA"}, {sequencia}, true);
    } catch (const std::exception& e) {
        AddToInitProc(NotificaErro("Cadastro de Notificações",
                                   FailureNotice("Não foi possível excluir a notificação.", e),
                                   "fas fa-exclamation-circle", "4000"));
        return;
    }
    CarregaListaNotificacoes();
}

}  // namespace vs
