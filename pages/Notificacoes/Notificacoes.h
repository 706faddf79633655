#pragma once
// The notifications page "Cadastro de Notificações": every notification, read and
// unread, in the label lblNotificacoes, rebuilt at every draw, after a read toggle ("S")
// and after a deletion ("X", confirmed through BTNCONFEXCLUSAO). A notification about an
// NCM opens the NCM editor on that code ("I" or "E" with the key "<code>;NCM"), but only
// for a user whose side menu offers the NCM list: the editor is the administrators'
// tool, and for anybody else the page neither draws the button nor acts on the action.
// The toggle and the deletion read the key's number: a key whose number part is empty
// acts on nothing; a toggle key that is no number otherwise toggles notification 0.

#include <string>
#include <vector>

#include "pages/comum/Padrao.h"
#include "platform/web/IWButton.h"
#include "platform/web/IWLabel.h"

namespace vs {

class TfrmNotificacoes : public TfrmPadrao {
public:
    TfrmNotificacoes();

    // Rebuilds the list into lblNotificacoes.
    void CarregaListaNotificacoes();

private:
    TIWButton* BTNCONFEXCLUSAO = nullptr;
    TIWLabel* lblNotificacoes = nullptr;

    void frmNotificacoesRefreshForm();
    void IWBTNACAOAsyncClick();
    void BTNCONFEXCLUSAOAsyncClick();
};

// Whether the session's user may open the NCM editor from a notification.
bool EditaNCMPelasNotificacoes(const std::vector<std::string>& menuFormularios);

}  // namespace vs
