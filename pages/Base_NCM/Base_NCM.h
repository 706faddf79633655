#pragma once
// The NCM list page "Base de NCMs": the NCM base in the server-side table "tabNCM",
// filtered by a state (edtTIC_UF). The chosen state lives in the session (FiltroUF), so
// the NCM editor filters its rules by it and the list shows it again on return. The
// rows' edit button ("E" and the code) and the template's new-NCM button ("I") open
// the NCM editor.

#include <string>

#include "pages/comum/Padrao.h"
#include "platform/web/IWComboBox.h"

namespace vs {

class TfrmBase_NCM : public TfrmPadrao {
public:
    TfrmBase_NCM();

    // The answer of the callback "Tabela".
    std::string CarregaTabelaNCM(const TNameValueList& campos);

private:
    TIWComboBox* edtTIC_UF = nullptr;
    // The next table request is ordered by NCM code (set at creation and at every change
    // of state, cleared by that request).
    bool OrdemInicial = false;

    void frmBase_NCMCreate();
    void frmBase_NCMRefreshForm();
    void edtTIC_UFAsyncChange();
    void IWBTNACAOAsyncClick();
    std::string UFEscolhida() const;
};

}  // namespace vs
