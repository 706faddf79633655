#pragma once
// The NCM editor "Base_NCM_Ed": the header of one NCM code (code, description,
// published status) and three listings of what is filed under it (ICMS/IPI rules,
// PIS/COFINS rules, EAN/GTIN barcodes), each row with an edit and a delete button. The
// NCM list opens it to edit a code ("E", key: the code), the notifications page to edit
// or create the code a notification names ("E" or "I", key: "<code>;NCM"). Saving the
// header or cancelling returns to the NCM list.
//
// The page class also owns the controls of its three dialogs, Bootstrap modals of the
// template: "ModalCadICMS" (DialogoICMS.cpp), "ModalCadPIS" (DialogoPIS.cpp) and
// "ModalGTIN" (DialogoGTIN.cpp).
//
// How a dialog slots in
// ---------------------
// Each dialog lives in its own source file of this folder and its own regions of the
// form text and the template; the page's files do not change when a dialog does.
// - Form text (forms/frmBase_NCM_Ed.json): the dialog's components follow its listing's
//   include button (btnIncluiICMS, btnIncluiPIS, btnIncluiGTIN), which the page declares.
// - Template (templates/frmBase_NCM_Ed.html): the controls go into the modal's body and
//   footer, between the dialog's region comments.
// - Class: the dialog's controls and handlers are declared in its section below; its
//   file defines
//     RegistraDialogo<kind>()   called once by the constructor: BindComponent for each
//                               control, RegisterHandler for each handler the form text
//                               binds (the include button's click among them);
//     btnInclui<kind>AsyncClick the include button: empties the dialog and shows it;
//     Edita<...>(key parts)     the listing's edit button: loads that row and shows it.
// - The action handler reads the row key of the listing's buttons (ChavesNCM.h) and,
//   for "E", calls EditaTribICMS, EditaTribPIS or EditaGTIN with the key's parts, the
//   integers already converted (a key that does not read is dropped before). "X" and the
//   deletion belong to the page.
// - A dialog's save writes through GravaDoDialogo and GravaComCabecalho (below), which
//   write the NCM header first while the page is inserting and catch a database error,
//   and then rebuilds its own listing with CarregaTributacaoICMS, CarregaTributacaoPIS
//   or CarregaGTIN.
// - A dialog writes with REPLACE only over the row it loaded (Edita<...> keeps its key,
//   and the save writes under that key, however the page's code was spelled), and only
//   while that row is still as it was loaded (its TLinhaCarregada); a row included is
//   INSERTed, and a key already filed is refused with a message that names it instead of
//   replacing that row.
// - Every save of the page runs in one transaction (NumaTransacao): the rows the page
//   writes are read back, and are what its next saves compare with, only once it commits.
// - When GravaComCabecalho refuses the new NCM's code, the dialog closes so that the user
//   can mend the code behind it; a dialog opened for a new row then keeps what was typed,
//   and its include button opens it again as it was.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pages/Base_NCM_Ed/ChavesNCM.h"
#include "pages/Base_NCM_Ed/RegrasPIS.h"
#include "pages/comum/LinhaCarregada.h"
#include "pages/comum/Padrao.h"
#include "platform/web/IWButton.h"
#include "platform/web/IWComboBox.h"
#include "platform/web/IWEdit.h"
#include "platform/web/IWLabel.h"
#include "platform/web/IWMemo.h"

namespace vs {

class EDatabaseError;
struct TDialogoICMS;
struct TLinhaICMS;
struct TRecusaICMS;

// What a dialog's save through GravaComCabecalho came to.
enum class TGravacao {
    Gravada,         // the dialog's row was written
    Recusada,        // the dialog refused its row and said why
    CodigoRecusado,  // the new NCM's code was refused (and the user told): nothing was written
};

class TfrmBase_NCM_Ed : public TfrmPadrao {
public:
    TfrmBase_NCM_Ed();

    // ---- page state -------------------------------------------------------------------
    // Creating a new NCM: set when the page is shown (the action was "I"), cleared by the
    // first header write.
    bool Inserindo = false;
    // The NCM whose header and listings the page shows; empty until a code is known.
    // The key of the listings and of the dialogs' writes: once the header is read or
    // written, the code as it is filed (the database finds it whatever the case and the
    // trailing blanks of the code asked for).
    std::string CodigoNCM;

    // ---- routines the dialogs use -----------------------------------------------------
    // Writes the header from the header controls: while Inserindo an INSERT under the
    // code edit's text, after which CodigoNCM := that code, Inserindo := false and the
    // code edit turns read-only; else an UPDATE of the row of CodigoNCM, whatever the code
    // edit holds, written only while that row is as the page loaded it (ENCMAlterado when
    // another user changed or deleted it since). Runs inside NumaTransacao; the row
    // written is read back. Validates nothing; database errors pass to the caller, a code
    // that is already filed as ENCMJaCadastrado, and the page state then stays as it was.
    void GravarNCM();
    // Rebuild one listing from the database by CodigoNCM; they never raise.
    void CarregaTributacaoICMS();
    void CarregaTributacaoPIS();
    void CarregaGTIN();
    // A dialog's save. `grava` checks and writes the dialog's row and answers whether it
    // wrote. While Inserindo, GravarNCM runs first; the header and the dialog's writes
    // commit together (NumaTransacao): an error rolls both back, leaves the page inserting
    // and passes on; a refusal by `grava` keeps the header. A new NCM whose code is
    // refused (empty, not fit for the row keys, or already filed) is told so on the code,
    // and `grava` does not run.
    TGravacao GravaComCabecalho(const std::function<bool()>& grava);
    // GravaComCabecalho for a dialog's save button `botao`: a database error is logged
    // ("TfrmBase_NCM_Ed.<botao>AsyncClick: " and its message) and told under `titulo`,
    // `falha` followed by what happened (FailureNotice), and then counts as Recusada: the
    // dialog stays open with what was typed.
    TGravacao GravaDoDialogo(const std::function<bool()>& grava, const std::string& botao, const std::string& titulo,
                             const std::string& falha);
    // What a dialog says when its row is not stored as it loaded it.
    struct TAvisosLinha {
        const char* alterada;  // another user changed it
        const char* excluida;  // another user deleted it
        const char* incerta;   // the dialog's last save, whose outcome is unknown, may have changed it
    };
    // Whether the row `linha` that a dialog loaded is still stored as it was, inside the
    // save's transaction. When it is not, says why under `titulo`, rebuilds the dialog's
    // listing with `recarrega` and gives false: nothing is written and the dialog keeps
    // what was typed.
    bool LinhaComoCarregada(const TLinhaCarregada& linha, const std::string& titulo, const TAvisosLinha& avisos,
                            void (TfrmBase_NCM_Ed::*recarrega)());

private:
    // ---- page controls ----------------------------------------------------------------
    TIWEdit* edtNCM_CODIGO = nullptr;
    TIWEdit* edtNCM_DESCRICAO = nullptr;
    TIWComboBox* edtNCM_STATUS = nullptr;
    TIWButton* btnSalvar = nullptr;
    TIWButton* btnCancelar = nullptr;
    TIWButton* BTNCONFEXCLUSAO = nullptr;
    TIWLabel* lblTIC_UF = nullptr;
    TIWLabel* lblTribICMS = nullptr;
    TIWLabel* lblTribPIS = nullptr;
    TIWLabel* lblGTIN = nullptr;

    void frmBase_NCM_EdShow();
    void frmBase_NCM_EdRefreshForm();
    void IWBTNACAOAsyncClick();
    void BTNCONFEXCLUSAOAsyncClick();
    void btnSalvarAsyncClick();
    void btnCancelarAsyncClick();
    void edtNCM_CODIGOAsyncChange();
    void edtNCM_CODIGOAsyncExit();
    void edtNCM_DESCRICAOAsyncChange();

    // Steps of showing the page.
    void MostraInclusao(const std::vector<std::string>& partes);
    void MostraEdicao(const std::string& codigo);
    void CarregaListagens();
    // Deletes the row the key names, rebuilds its listing and says so; a key that names
    // no row does nothing.
    void ExcluiLinha(const std::string& chave);
    // Marks the code's group in error, tells why and focuses the code edit.
    void RecusaCodigo(const std::string& mensagem);
    // Why a new NCM's code cannot be filed; empty when it can.
    std::string MotivoRecusaCodigo() const;
    // Runs `grava` in one transaction and answers what it answered. The page's state
    // follows the commit: when anything raises, the transaction is undone, Inserindo,
    // CodigoNCM and the code edit are as before, the rows read back are forgotten, and
    // the error passes on; once committed, the rows read back are the ones loaded.
    bool NumaTransacao(const std::function<bool()>& grava);
    void ConfirmaLinhas();
    // `incerta`: the commit's answer was lost, so the rows written may be stored.
    void DescartaLinhas(bool incerta);
    // The header as the page loaded (or wrote) it.
    TLinhaCarregada CabecalhoCarregado{"NCM", {"NCM_CODIGO"}};

    // ---- ICMS/IPI rule dialog, "ModalCadICMS" (DialogoICMS.cpp) -------------------------
    // One row of NCM_TRIBUTACAO_ICMSIPI of the page's NCM; its checks and the values it
    // writes are RegrasICMS.h.
    TIWComboBox* edtTIC_TIPOOPERACAO = nullptr;
    TIWComboBox* edtTIC_UF = nullptr;
    TIWComboBox* edtTIC_REGIME = nullptr;
    TIWComboBox* edtTIC_TIPOTRANSACAO = nullptr;
    TIWComboBox* edtTIC_ORIGEM = nullptr;
    TIWEdit* edtCES_CODIGO = nullptr;
    TIWEdit* edtCFO_CODIGO = nullptr;
    TIWComboBox* edtICM_CST = nullptr;
    TIWComboBox* edtICM_MODALIDADEICMS = nullptr;
    TIWEdit* edtICM_ALIQUOTA = nullptr;
    TIWEdit* edtICM_ALIQUOTAREDUCAOICMS = nullptr;
    TIWComboBox* edtICM_MODALIDADEICMSST = nullptr;
    TIWEdit* edtICM_ALIQUOTAMVA = nullptr;
    TIWEdit* edtICM_ALIQUOTAICMSST = nullptr;
    TIWEdit* edtICM_ALIQUOTAREDUCAOICMSST = nullptr;
    TIWComboBox* edtIPI_CST = nullptr;
    TIWEdit* edtIPI_ALIQUOTA = nullptr;
    TIWEdit* edtIPI_ENQUADRAMENTO = nullptr;
    TIWMemo* edtTIC_OBSERVACAO = nullptr;
    TIWButton* btnSalvarICMS = nullptr;
    TIWButton* btnCancelarICMS = nullptr;
    TIWButton* btnIncluiICMS = nullptr;

    void RegistraDialogoICMS();
    void btnIncluiICMSAsyncClick();
    // Every field back to what a new rule starts with.
    void LimpaDialogoICMS();
    void EditaTribICMS(const std::string& NCM, int TipoOperacao, const std::string& UF, int Regime,
                       int TipoTransacao, int Origem);
    // The CST display rules: which ICMS groups, and whether the IPI rate, the chosen
    // codes show (an IPI rate the code does not take is emptied).
    void edtICM_CSTAsyncChange();
    void edtIPI_CSTAsyncChange();
    void ExibeGruposICMS();
    void ExibeAliquotaIPI();
    // The error-mark resets: each puts its field's group back to its class at rest.
    void edtTIC_TIPOOPERACAOAsyncChange();
    void edtTIC_UFAsyncChange();
    void edtTIC_REGIMEAsyncChange();
    void edtTIC_TIPOTRANSACAOAsyncChange();
    void edtTIC_ORIGEMAsyncChange();
    void edtCES_CODIGOAsyncChange();
    void edtCFO_CODIGOAsyncChange();
    void edtICM_MODALIDADEICMSAsyncChange();
    void edtICM_ALIQUOTAAsyncChange();
    void edtICM_ALIQUOTAREDUCAOICMSAsyncChange();
    void edtICM_MODALIDADEICMSSTAsyncChange();
    void edtICM_ALIQUOTAMVAAsyncChange();
    void edtICM_ALIQUOTAICMSSTAsyncChange();
    void edtICM_ALIQUOTAREDUCAOICMSSTAsyncChange();
    void edtIPI_ALIQUOTAAsyncChange();
    void edtIPI_ENQUADRAMENTOAsyncChange();
    void btnCancelarICMSAsyncClick();
    void btnSalvarICMSAsyncClick();
    // Puts the groups of the dialog back to their classes at rest.
    void RepoeGruposICMS();
    // The dialog's controls as the checks and the write read them.
    TDialogoICMS LeDialogoICMS() const;
    // Tells a refused save, marks its group and focuses its control.
    void RecusaICMS(const TRecusaICMS& recusa);
    // Writes the rule; false when it was refused as a new rule on a key already filed.
    bool GravaRegraICMS(const TLinhaICMS& linha);
    // The key of the rule loaded by EditaTribICMS, and the rule as it was loaded; none
    // while the dialog holds a new rule.
    std::optional<TChaveICMS> ChaveICMSCarregada;
    TLinhaCarregada LinhaICMSCarregada{"NCM_TRIBUTACAO_ICMSIPI",
                                       {"NCM_CODIGO", "TIC_TIPOOPERACAO", "TIC_UF", "TIC_REGIME",
                                        "TIC_TIPOTRANSACAO", "TIC_ORIGEM"}};
    // The dialog, opened for a new rule, was closed by a refusal of the new NCM's code.
    bool ICMSAguardaCodigo = false;

    // ---- PIS/COFINS rule dialog, "ModalCadPIS" (DialogoPIS.cpp) -----------------------
    TIWComboBox* edtTPC_TIPOOPERACAO = nullptr;
    TIWComboBox* edtTPC_REGIME = nullptr;
    TIWComboBox* edtTPC_TIPOTRANSACAO = nullptr;
    TIWComboBox* edtPIS_CST = nullptr;
    TIWEdit* edtPIS_ALIQUOTA = nullptr;
    TIWComboBox* edtCOF_CST = nullptr;
    TIWEdit* edtCOF_ALIQUOTA = nullptr;
    TIWEdit* edtTPC_CODIGORECEITA = nullptr;
    TIWMemo* edtTPC_OBSERVACAO = nullptr;
    TIWButton* btnIncluiPIS = nullptr;
    TIWButton* btnSalvarPIS = nullptr;
    TIWButton* btnCancelarPIS = nullptr;

    void RegistraDialogoPIS();
    void btnIncluiPISAsyncClick();
    void LimpaDialogoPIS();
    void EditaTribPIS(const std::string& NCM, int TipoOperacao, int Regime, int TipoTransacao);
    void edtPIS_CSTAsyncChange();
    void edtCOF_CSTAsyncChange();
    void edtTPC_TIPOOPERACAOAsyncChange();
    void edtTPC_REGIMEAsyncChange();
    void edtTPC_TIPOTRANSACAOAsyncChange();
    void edtPIS_ALIQUOTAAsyncChange();
    void edtCOF_ALIQUOTAAsyncChange();
    void edtTPC_CODIGORECEITAAsyncChange();
    void btnCancelarPISAsyncClick();
    void btnSalvarPISAsyncClick();
    // Steps of opening and saving: the rule as the dialog holds it; every group at rest;
    // a field's group back at rest; a refused check told, marked and focused; the REPLACE.
    TRegraPIS RegraPISDoDialogo() const;
    void ReiniciaGruposPIS();
    void LimpaErroPIS(TCampoPIS campo);
    void RecusaPIS(const TRecusaPIS& recusa);
    TIWControl* ControlePIS(TCampoPIS campo) const;
    bool GravaRegraPIS(const TRegraPIS& regra);
    std::optional<TChavePIS> ChavePISCarregada;
    TLinhaCarregada LinhaPISCarregada{"NCM_TRIBUTACAO_PISCOFINS",
                                      {"NCM_CODIGO", "TPC_TIPOOPERACAO", "TPC_REGIME", "TPC_TIPOTRANSACAO"}};
    bool PISAguardaCodigo = false;

    // ---- EAN/GTIN barcode dialog, "ModalGTIN" (DialogoGTIN.cpp) -----------------------
    TIWEdit* edtGTI_CODIGO = nullptr;
    TIWEdit* edtGTI_DESCRICAO = nullptr;
    TIWButton* btnSalvarGTIN = nullptr;
    TIWButton* btnCancelarGTIN = nullptr;
    TIWButton* btnIncluiGTIN = nullptr;

    void RegistraDialogoGTIN();
    void btnIncluiGTINAsyncClick();
    void edtGTI_CODIGOAsyncChange();
    void edtGTI_DESCRICAOAsyncChange();
    void btnCancelarGTINAsyncClick();
    void btnSalvarGTINAsyncClick();
    // Refuses the save with the check's message, marks `grupo` with `classe` and focuses
    // `controle`.
    void RecusaGTIN(const std::string& mensagem, const char* grupo, const char* classe, TIWControl* controle);
    void EditaGTIN(const std::string& NCM, const std::string& GTIN);
    // The other-NCM check and the write of `digitos`; false when refused.
    bool GravaGTIN(const std::string& digitos, const std::string& descricao);
    std::optional<TChaveGTIN> ChaveGTINCarregada;
    TLinhaCarregada LinhaGTINCarregada{"NCM_GTIN", {"NCM_CODIGO", "GTI_CODIGO"}};
    bool GTINAguardaCodigo = false;
};

// A new NCM's header cannot be written: its code is already filed.
class ENCMJaCadastrado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The header was not written: another user changed or deleted it since the page loaded it,
// or the page's own last write, whose outcome is unknown, may have changed it.
class ENCMAlterado : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether a statement failed because the key of its row is already filed.
bool ChaveDuplicada(const EDatabaseError& erro);

}  // namespace vs
