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

#include <string>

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

private:
    void AbrePaginaPermitida(const std::string& pagina);
};

}  // namespace vs
