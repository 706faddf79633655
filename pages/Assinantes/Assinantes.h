#pragma once
// The subscriber list page "Cadastro de Assinantes": the subscriber register in the
// server-side table "tabAssinantes". A row's edit button and btnCadastrar open the
// subscriber editor; a row's delete button asks for a confirmation, whose "Sim" clicks
// btnExcluir, which deletes the subscriber the question was about.

#include <string>

#include "pages/comum/Padrao.h"
#include "platform/web/IWButton.h"

namespace vs {

class TfrmAssinantes : public TfrmPadrao {
public:
    TfrmAssinantes();

    // The answer of the callback "Tabela".
    std::string CarregaTabelaAssinantes(const TNameValueList& campos);

private:
    TIWButton* btnCadastrar = nullptr;
    TIWButton* btnExcluir = nullptr;

    void IWAppFormCreate();
    void IWBTNACAOAsyncClick();
    void btnCadastrarAsyncClick();
    void btnExcluirAsyncClick();
};

}  // namespace vs
