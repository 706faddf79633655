/*
 * Implements the base page. The constructor binds the action edit and button and registers the
 * click and template-tag handlers by name. Template tags go to CarregaNotificacoes for the
 * notification tag and to PreencheTagSessao for the rest. Clicks go through TrataAcaoPadrao, which
 * parses IWACAO's text and either opens a page that RegraAcesso allows or stores the letter and
 * key in the session. PerguntaExclusao sets chaveExclusao_ and ChaveExclusao empties it on its
 * first read.
 */
#include "pages/comum/Padrao.h"

#include "core/Navegacao.h"
#include "core/ScriptsDialogo.h"
#include "core/UserSession.h"
#include "core/AcaoPagina.h"
#include "pages/comum/NotificacoesCabecalho.h"
#include "pages/comum/RegraAcesso.h"
#include "pages/comum/TagsSessao.h"
#include "platform/db/UserMessage.h"
#include "platform/web/IWApplication.h"

#include <exception>
#include <utility>

namespace vs {

TfrmPadrao::TfrmPadrao(std::string className) : TIWAppForm(std::move(className))
{
    BindComponent("IWACAO", IWACAO);
    BindComponent("IWBTNACAO", IWBTNACAO);
    RegisterHandler("IWBTNACAOAsyncClick", &TfrmPadrao::IWBTNACAOAsyncClick);
    RegisterHandler("IWTemplateProcessorHTML1UnknownTag", &TfrmPadrao::IWTemplateProcessorHTML1UnknownTag);
}

void TfrmPadrao::IWTemplateProcessorHTML1UnknownTag(const std::string& tag, std::string& value)
{
    // Checked before the session tags, so the drop-down's query runs only for its own tag.
    if (tag == "Sistema_Notificacoes") {
        value = CarregaNotificacoes();
        return;
    }
    // Without a session, any other tag is left as the processor gave it.
    if (const TfrmUserSession* sessao = UserSession())
        PreencheTagSessao(tag, Title(), *sessao->Sistema, sessao->MenuHtml, value);
}

std::string TfrmPadrao::CarregaNotificacoes()
{
    TfrmUserSession* sessao = UserSession();
    if (sessao == nullptr)
        return {};
    // A bell left out would read as "no notifications": it stays, and says why it has none.
    try {
        // Runs on qryConsulta3 of the session's data module, which MontaNotificacoesCabecalho
        // leaves open.
        return MontaNotificacoesCabecalho(sessao->DM->qryConsulta3);
    } catch (const std::exception& erro) {
        return MontaFalhaNotificacoes(UserMessage(erro));
    } catch (...) {
        // A throw that is not a std::exception still yields the failure drop-down, with the
        // message UserMessage gives for a plain std::exception.
        return MontaFalhaNotificacoes(UserMessage(std::exception()));
    }
}

void TfrmPadrao::IWBTNACAOAsyncClick()
{
    TrataAcaoPadrao();
}

bool TfrmPadrao::TrataAcaoPadrao()
{
    const TAcaoPagina acao = LeAcaoPagina(IWACAO->Text());
    switch (acao.Tipo) {
    // Navigation never lets the page's own handler act, hence false.
    case TAcaoPagina::TTipo::Menu:
        AbrePaginaPermitida(acao.Pagina);
        return false;
    case TAcaoPagina::TTipo::CRUD:
    // Both store the letter and key in the session. Only CRUD returns true, so a LiberaAcesso
    // action is stored but the derived handler stops.
    case TAcaoPagina::TTipo::LiberaAcesso: {
        TfrmUserSession* sessao = UserSession();
        sessao->Acao = acao.Letra;
        sessao->Chave = acao.Chave;
        return acao.Tipo == TAcaoPagina::TTipo::CRUD;
    }
    // A partial or unknown action string changes nothing.
    case TAcaoPagina::TTipo::Incompleta:
    case TAcaoPagina::TTipo::Desconhecida:
        break;
    }
    return false;
}

void TfrmPadrao::PerguntaExclusao(const std::string& chave, std::string_view pergunta,
                                  std::string_view botaoConfirma)
{
    chaveExclusao_ = chave;
    WebApplication()->CallBackResponse().AddJavaScriptToExecute(
        MontaConfirmacao("", pergunta, "warning", "Sim", "Não", botaoConfirma, ""));
}

std::optional<std::string> TfrmPadrao::ChaveExclusao()
{
    // Hands out the key and empties it in one step, so a second "Sim" finds nothing.
    return std::exchange(chaveExclusao_, std::nullopt);
}

void TfrmPadrao::AbrePaginaPermitida(const std::string& pagina)
{
    TfrmUserSession* sessao = UserSession();
    // A page the rule refuses is ignored: no navigation and no message.
    if (PaginaPermitida(*sessao->Sistema->Usuario, sessao->MenuFormularios, pagina))
        AbreFormulario(pagina);
}

}  // namespace vs
