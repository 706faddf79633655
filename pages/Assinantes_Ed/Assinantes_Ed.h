#pragma once
// The subscriber editor "Edição de Assinante". The subscriber list opens it with the
// action "I" (a new subscriber) or "E" and the subscriber's code; showing decides the
// mode once. The save checks name, trade name, CPF/CNPJ, the municipality code and the
// telephones (taken as their digits, never cut: one too long is refused), then
// writes one INSERT (under a new key) or one UPDATE and returns to the list; a failed
// write keeps the user on the page with what he typed. The UPDATE is written only over
// the row as the page loaded it: changed or deleted by another user since, it is not.
//
// The municipality is entered by its code: changing the code looks up its name and
// state; the search dialog "ModalBuscaMunicipio" lists the municipalities in the table
// "psqMunicipio" (callback "PesquisaMunicipio"), and a click on a row sends "H" with
// the key "MUN;<code>", which puts the code in, looks it up and closes the dialog.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "pages/Assinantes_Ed/RegistroAssinante.h"
#include "pages/comum/LinhaCarregada.h"
#include "pages/comum/Padrao.h"
#include "platform/web/IWButton.h"
#include "platform/web/IWComboBox.h"
#include "platform/web/IWEdit.h"
#include "platform/web/IWMemo.h"

namespace vs {

struct TGrupoCampo;

class TfrmAssinantes_Ed : public TfrmPadrao {
public:
    TfrmAssinantes_Ed();

    // The answer of the callback "PesquisaMunicipio".
    std::string Pesquisa_Municipio(const TNameValueList& campos);

private:
    TIWEdit* edtASS_CODIGO = nullptr;
    TIWEdit* edtASS_CPFCNPJ = nullptr;
    TIWEdit* edtASS_RGIE = nullptr;
    TIWEdit* edtASS_IM = nullptr;
    TIWComboBox* edtASS_STATUS = nullptr;
    TIWEdit* edtASS_NOME = nullptr;
    TIWEdit* edtASS_FANTASIA = nullptr;
    TIWEdit* edtASS_ENDERECO = nullptr;
    TIWEdit* edtASS_NUMERO = nullptr;
    TIWEdit* edtASS_COMPLEMENTO = nullptr;
    TIWEdit* edtASS_BAIRRO = nullptr;
    TIWEdit* edtASS_CEP = nullptr;
    TIWEdit* edtMUN_CODIGO = nullptr;
    TIWButton* btnBuscarMunicipio = nullptr;
    TIWEdit* edtMUN_NOME = nullptr;
    TIWEdit* edtMUN_UF = nullptr;
    TIWEdit* edtASS_TELEFONE1 = nullptr;
    TIWEdit* edtASS_TELEFONE2 = nullptr;
    TIWEdit* edtASS_TELEFONE3 = nullptr;
    TIWEdit* edtASS_EMAIL = nullptr;
    TIWEdit* edtASS_SKYPE = nullptr;
    TIWEdit* edtASS_SITE = nullptr;
    TIWEdit* edtASS_CHAVEAPI = nullptr;
    TIWMemo* edtASS_OBSERVACOES = nullptr;
    TIWButton* btnSalvar = nullptr;
    TIWButton* btnCancelar = nullptr;

    // Set when the page is shown; kept for the page's life.
    bool Inserindo = false;
    std::int32_t CodigoAssinante = 0;
    // The stored row as the page loaded it: the save writes over it only while it is so.
    TLinhaCarregada RegistroCarregado{"ASSINANTES", {"ASS_CODIGO"}};
    // A new subscriber's insert under CodigoAssinante lost its answer: it may be stored.
    bool InsercaoIncerta = false;
    // The length of each stored text loaded into an edit, where it passes the edit's
    // MaxLength (a column wider than the edit): the browser shows it whole, so the save
    // keeps up to that length instead of cutting it.
    std::map<const TIWEdit*, std::size_t> ComprimentoCarregado;

    void frmAssinantes_EdCreate();
    void frmAssinantes_EdShow();
    void frmAssinantes_EdRefreshForm();
    void IWBTNACAOAsyncClick();
    void btnSalvarAsyncClick();
    void btnCancelarAsyncClick();
    void edtASS_NOMEAsyncChange();
    void edtASS_FANTASIAAsyncChange();
    void edtASS_CPFCNPJAsyncChange();
    void edtMUN_CODIGOAsyncChange();
    void btnBuscarMunicipioAsyncClick();

    void LimpaControles();
    // Fills the controls from the subscriber CodigoAssinante; false when there is none.
    bool CarregaAssinante();
    // Writes the page's record; false (logged, the user told) when the write failed.
    bool GravarAssinante();
    TDadosAssinante DadosDaPagina() const;
    // The most characters the save keeps of an edit's text (none: no limit).
    std::size_t Limite(const TIWEdit* edit) const;
    std::string Texto(const TIWEdit* edit) const;
    std::string Digitos(const TIWEdit* edit) const;
    void Avisa(const std::string& mensagem);
    void MarcaGrupo(const TGrupoCampo& grupo, bool erro);
};

}  // namespace vs
