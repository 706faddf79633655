#pragma once
// The sign-in page, first page of every session: a user types his ID or e-mail and his
// password; the page creates the initial administrator on an empty user table, looks
// the user up, loads him into the session and sends him on: an administrator to his
// start page, a subscriber user to the start page of his one active account, or to the
// account chooser when he has several. A pick in the chooser is accepted only while the
// chooser stands offered to this session's user (since his last sign-in attempt), and
// only for an account linked to him. Repeated failures lock the typed ID, the user it
// names (whichever of his spellings was typed) and the client's address out for a while
// (core/LimiteAcesso).

#include "platform/web/IWAppForm.h"
#include "platform/web/IWButton.h"
#include "platform/web/IWEdit.h"
#include "platform/web/IWLabel.h"

#include <cstdint>

namespace vs {

class TfrmAcesso : public TIWAppForm {
public:
    TfrmAcesso();

    // Fills the account chooser with the user's accounts and opens it.
    void MostraContas(std::int32_t CodigoUsuario);

private:
    TIWButton* btnAcessar = nullptr;
    TIWEdit* edtUSR_EMAIL = nullptr;
    TIWEdit* edtUSR_SENHA = nullptr;
    TIWLabel* grdAssinantes = nullptr;
    TIWEdit* IWACAO = nullptr;
    TIWButton* IWBTNACAO = nullptr;

    // The chooser was shown to the signed-in user: only then may a pick enter an account
    // (a user told he has no active account must not pick a blocked one).
    bool EscolhaOferecida = false;

    void frmAcessoShow();
    void btnAcessarAsyncClick();
    void edtUSR_EMAILAsyncChange();
    void edtUSR_SENHAAsyncChange();
    void IWBTNACAOAsyncClick();

    // Sign-in from the initial administrator on; errors pass to btnAcessarAsyncClick.
    void Autentica();
    // Wrong credentials, or an ID or address locked out: one answer for all.
    void RecusaCredenciais();
    // Marks an empty edit, tells the user with `mensagem` and focuses it.
    void RecusaCampoVazio(TIWEdit& edit, const char* mensagem);
    std::string TabelaDeContas(std::int32_t CodigoUsuario);
};

}  // namespace vs
