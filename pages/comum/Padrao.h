#pragma once
// Base of every page reached after sign-in. It draws the page's template inside the
// master template "Padrao.html" and fills the session tags and the notification
// drop-down; and it runs the action channel: page scripts write an action string into
// IWACAO and click IWBTNACAO, and the base handling navigates under the access rule or
// stores the action letter and key in the session.
//
// A derived page that acts on "CRUD" actions registers its own IWBTNACAOAsyncClick and
// starts it with
//
//     if (!TrataAcaoPadrao()) return;   // then act on UserSession()->Acao and ->Chave
//
// A page that only draws keeps the base bindings.
//
// A page that deletes after a confirmation asks with PerguntaExclusao and, in the
// handler of the button that the question's "Sim" clicks, deletes ChaveExclusao().

#include <optional>
#include <string>
#include <string_view>

#include "platform/web/IWAppForm.h"
#include "platform/web/IWButton.h"
#include "platform/web/IWEdit.h"

namespace vs {

class TfrmPadrao : public TIWAppForm {
public:
    // `className` names the derived page's form text, which inherits "frmPadrao".
    explicit TfrmPadrao(std::string className);

    // The notification drop-down's HTML; the empty text when anything fails.
    std::string CarregaNotificacoes();

protected:
    TIWEdit* IWACAO = nullptr;
    TIWButton* IWBTNACAO = nullptr;

    // The base handling of the current action string (navigation or storing the letter
    // and the key). True only when it stored a complete "CRUD" action in this event: the
    // one case in which the page's own handler acts.
    bool TrataAcaoPadrao();

    void IWBTNACAOAsyncClick();
    void IWTemplateProcessorHTML1UnknownTag(const std::string& tag, std::string& value);

    // Asks `pergunta` (Sim/Não) in the event's reply; "Sim" clicks `botaoConfirma`. The
    // row's key waits in the page, apart from the session's Chave, which every later
    // action replaces (another row's "Editar" while the question shows): "Sim" deletes
    // the row it asked about. A later question replaces the key.
    void PerguntaExclusao(const std::string& chave, std::string_view pergunta, std::string_view botaoConfirma);
    // The key of the deletion asked for, handed over once: nothing when no question is
    // pending (a second click of "Sim", or a click no question asked for).
    std::optional<std::string> ChaveExclusao();

private:
    void AbrePaginaPermitida(const std::string& pagina);

    std::optional<std::string> chaveExclusao_;
};

}  // namespace vs
