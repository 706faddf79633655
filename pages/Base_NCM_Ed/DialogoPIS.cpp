// The PIS/COFINS rule dialog of the NCM editor ("ModalCadPIS"): one rule of the page's
// NCM, keyed by operation, regime and transaction, with the PIS and COFINS CSTs and
// rates, a revenue code and remarks. A new rule is always an exit rule; a stored rule
// keeps its key. The checks are in RegrasPIS.h.

#include <exception>
#include <utility>

#include "core/Formatacao.h"
#include "core/Log.h"
#include "core/ScriptsNotificacao.h"
#include "core/UserSession.h"
#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"
#include "pages/comum/GruposCampos.h"
#include "platform/db/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"
#include "platform/web/IWApplication.h"

namespace vs {
namespace {

constexpr char kAbreModal[] = "$('#ModalCadPIS').modal('show');";
constexpr char kFechaModal[] = "$('#ModalCadPIS').modal('hide');";
constexpr char kTitulo[] = "Cadastro de Tributação";
constexpr char kIconeAlerta[] = "fas fa-exclamation-circle";

void AdicionaAResposta(const std::string& script)
{
    WebApplication()->CallBackResponse().AddJavaScriptToExecute(script);
}

void NotificaErroPIS(const std::string& mensagem)
{
    WebApplication()->AddToInitProc(NotificaErro(kTitulo, mensagem, kIconeAlerta, "4000"));
}

}  // namespace

void TfrmBase_NCM_Ed::RegistraDialogoPIS()
{
    BindComponent("edtTPC_TIPOOPERACAO", edtTPC_TIPOOPERACAO);
    BindComponent("edtTPC_REGIME", edtTPC_REGIME);
    BindComponent("edtTPC_TIPOTRANSACAO", edtTPC_TIPOTRANSACAO);
    BindComponent("edtPIS_CST", edtPIS_CST);
    BindComponent("edtPIS_ALIQUOTA", edtPIS_ALIQUOTA);
    BindComponent("edtCOF_CST", edtCOF_CST);
    BindComponent("edtCOF_ALIQUOTA", edtCOF_ALIQUOTA);
    BindComponent("edtTPC_CODIGORECEITA", edtTPC_CODIGORECEITA);
    BindComponent("edtTPC_OBSERVACAO", edtTPC_OBSERVACAO);
    BindComponent("btnIncluiPIS", btnIncluiPIS);
    BindComponent("btnSalvarPIS", btnSalvarPIS);
    BindComponent("btnCancelarPIS", btnCancelarPIS);
    RegisterHandler("btnIncluiPISAsyncClick", &TfrmBase_NCM_Ed::btnIncluiPISAsyncClick);
    RegisterHandler("btnSalvarPISAsyncClick", &TfrmBase_NCM_Ed::btnSalvarPISAsyncClick);
    RegisterHandler("btnCancelarPISAsyncClick", &TfrmBase_NCM_Ed::btnCancelarPISAsyncClick);
    RegisterHandler("edtPIS_CSTAsyncChange", &TfrmBase_NCM_Ed::edtPIS_CSTAsyncChange);
    RegisterHandler("edtCOF_CSTAsyncChange", &TfrmBase_NCM_Ed::edtCOF_CSTAsyncChange);
    RegisterHandler("edtTPC_TIPOOPERACAOAsyncChange", &TfrmBase_NCM_Ed::edtTPC_TIPOOPERACAOAsyncChange);
    RegisterHandler("edtTPC_REGIMEAsyncChange", &TfrmBase_NCM_Ed::edtTPC_REGIMEAsyncChange);
    RegisterHandler("edtTPC_TIPOTRANSACAOAsyncChange", &TfrmBase_NCM_Ed::edtTPC_TIPOTRANSACAOAsyncChange);
    RegisterHandler("edtPIS_ALIQUOTAAsyncChange", &TfrmBase_NCM_Ed::edtPIS_ALIQUOTAAsyncChange);
    RegisterHandler("edtCOF_ALIQUOTAAsyncChange", &TfrmBase_NCM_Ed::edtCOF_ALIQUOTAAsyncChange);
    RegisterHandler("edtTPC_CODIGORECEITAAsyncChange", &TfrmBase_NCM_Ed::edtTPC_CODIGORECEITAAsyncChange);
}

// ---- opening --------------------------------------------------------------------------

// A new rule is an exit rule: its operation is set and cannot be changed. A new rule
// whose save was sent back to the NCM's code comes back as typed.
void TfrmBase_NCM_Ed::btnIncluiPISAsyncClick()
{
    ChavePISCarregada.reset();
    LinhaPISCarregada.Esquece();
    if (!std::exchange(PISAguardaCodigo, false))
        LimpaDialogoPIS();
    edtPIS_CSTAsyncChange();
    edtCOF_CSTAsyncChange();
    ReiniciaGruposPIS();
    AdicionaAResposta(kAbreModal);
    edtTPC_TIPOTRANSACAO->SetFocus();
}

void TfrmBase_NCM_Ed::LimpaDialogoPIS()
{
    edtTPC_TIPOOPERACAO->SetItemIndex(IndiceValor(edtTPC_TIPOOPERACAO->Items(), "1"));
    edtTPC_TIPOOPERACAO->SetEnabled(false);
    edtTPC_REGIME->SetItemIndex(IndiceValor(edtTPC_REGIME->Items(), "3"));
    edtTPC_REGIME->SetEnabled(true);
    edtTPC_TIPOTRANSACAO->SetItemIndex(-1);
    edtTPC_TIPOTRANSACAO->SetEnabled(true);
    edtPIS_CST->SetItemIndex(-1);
    edtPIS_ALIQUOTA->SetNumber(0);
    edtCOF_CST->SetItemIndex(-1);
    edtCOF_ALIQUOTA->SetNumber(0);
    edtTPC_CODIGORECEITA->SetText("");
    edtTPC_OBSERVACAO->SetText("");
}

// Opens the stored rule with its key fixed. A rule that another session deleted
// meanwhile is not opened: the user is told, and the listing shows what is filed now.
// The CST change handlers run as the CSTs are set, so a rate stored under a CST without
// a rate field reads 0.
void TfrmBase_NCM_Ed::EditaTribPIS(const std::string& NCM, int TipoOperacao, int Regime, int TipoTransacao)
{
    TDM& dm = *UserSession()->DM;
    TZQuery& query = dm.qryConsulta2;
    ChavePISCarregada.reset();
    LinhaPISCarregada.Esquece();
    PISAguardaCodigo = false;
    const auto naoCadastrada = [this] {
        NotificaErroPIS("A Tributação de PIS/COFINS selecionada não está mais cadastrada.");
        CarregaTributacaoPIS();
    };
    try {
        if (!LinhaPISCarregada.Carrega(dm, {NCM, TipoOperacao, Regime, TipoTransacao})) {
            naoCadastrada();
            return;
        }
        query.SetSQL({"SELECT", "COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,",
                      "COALESCE(TPC_TIPOOPERACAO,1) AS TPC_TIPOOPERACAO,", "COALESCE(TPC_REGIME,1) AS TPC_REGIME,",
                      "COALESCE(TPC_TIPOTRANSACAO,1) AS TPC_TIPOTRANSACAO,", "COALESCE(PIS_CST,'') AS PIS_CST,",
                      "COALESCE(PIS_ALIQUOTA,0) AS PIS_ALIQUOTA,", "COALESCE(COF_CST,'') AS COF_CST,",
                      "COALESCE(COF_ALIQUOTA,0) AS COF_ALIQUOTA,",
                      "COALESCE(TPC_CODIGORECEITA,'') AS TPC_CODIGORECEITA,", "TPC_OBSERVACAO,",
                      "TPC_DATACADASTRO,", "TPC_DATAULTIMAALTERACAO", "FROM NCM_TRIBUTACAO_PISCOFINS",
                      "WHERE NCM_CODIGO = :NCM_CODIGO", "AND TPC_TIPOOPERACAO = :TPC_TIPOOPERACAO",
                      "AND TPC_REGIME = :TPC_REGIME", "AND TPC_TIPOTRANSACAO = :TPC_TIPOTRANSACAO"});
        query.ParamByName("NCM_CODIGO").AsString(NCM);
        query.ParamByName("TPC_TIPOOPERACAO").AsInteger(TipoOperacao);
        query.ParamByName("TPC_REGIME").AsInteger(Regime);
        query.ParamByName("TPC_TIPOTRANSACAO").AsInteger(TipoTransacao);
        query.Open();
        query.First();
        if (query.Eof()) {
            query.Close();
            LinhaPISCarregada.Esquece();
            naoCadastrada();
            return;
        }
        const std::pair<TIWComboBox*, const char*> chave[] = {{edtTPC_TIPOOPERACAO, "TPC_TIPOOPERACAO"},
                                                              {edtTPC_REGIME, "TPC_REGIME"},
                                                              {edtTPC_TIPOTRANSACAO, "TPC_TIPOTRANSACAO"}};
        for (const auto& [combo, coluna] : chave) {
            combo->SetItemIndex(IndiceValor(combo->Items(), std::to_string(query.FieldByName(coluna).AsInteger())));
            combo->SetEnabled(false);
        }
        edtPIS_CST->SetItemIndex(IndiceValor(edtPIS_CST->Items(), query.FieldByName("PIS_CST").AsString()));
        edtPIS_ALIQUOTA->SetNumber(query.FieldByName("PIS_ALIQUOTA").AsFloat());
        edtPIS_CSTAsyncChange();
        edtCOF_CST->SetItemIndex(IndiceValor(edtCOF_CST->Items(), query.FieldByName("COF_CST").AsString()));
        edtCOF_ALIQUOTA->SetNumber(query.FieldByName("COF_ALIQUOTA").AsFloat());
        edtCOF_CSTAsyncChange();
        // After the COFINS handler, which empties the code under CST 01.
        edtTPC_CODIGORECEITA->SetText(query.FieldByName("TPC_CODIGORECEITA").AsString());
        edtTPC_OBSERVACAO->SetText(query.FieldByName("TPC_OBSERVACAO").AsString());
        ChavePISCarregada = TChavePIS{query.FieldByName("NCM_CODIGO").AsString(), TipoOperacao, Regime, TipoTransacao};
        ReiniciaGruposPIS();
        AdicionaAResposta(kAbreModal);
        edtPIS_CST->SetFocus();
    } catch (const std::exception& e) {
        GravaLog(std::string("EditaTribPIS: ") + e.what());
        ChavePISCarregada.reset();
        LinhaPISCarregada.Esquece();
    }
    query.Close();
}

void TfrmBase_NCM_Ed::ReiniciaGruposPIS()
{
    for (const TGrupoPIS& grupo : GruposPIS())
        MudaClasseGrupo(grupo.Grupo, grupo.Classe);
}

// ---- the change handlers --------------------------------------------------------------

// Only CSTs 01, 02 and 05 show the rate; any other CST's rate is 0.
void TfrmBase_NCM_Ed::edtPIS_CSTAsyncChange()
{
    const bool aliquota = CSTTemAliquota(edtPIS_CST->SelectedValue());
    if (!aliquota) edtPIS_ALIQUOTA->SetNumber(0);
    MudaExibicaoGrupo(GrupoPIS(TCampoPIS::PisAliquota).Grupo, aliquota);
    LimpaErroPIS(TCampoPIS::PisCst);
}

// As the PIS CST; besides, CST 01 needs no revenue code: it is emptied and hidden.
void TfrmBase_NCM_Ed::edtCOF_CSTAsyncChange()
{
    const bool aliquota = CSTTemAliquota(edtCOF_CST->SelectedValue());
    if (!aliquota) edtCOF_ALIQUOTA->SetNumber(0);
    MudaExibicaoGrupo(GrupoPIS(TCampoPIS::CofAliquota).Grupo, aliquota);
    LimpaErroPIS(TCampoPIS::CofCst);
    const bool codigoReceita = PedeCodigoReceita(edtCOF_CST->SelectedValue());
    if (!codigoReceita) edtTPC_CODIGORECEITA->SetText("");
    MudaExibicaoGrupo(GrupoPIS(TCampoPIS::CodigoReceita).Grupo, codigoReceita);
}

void TfrmBase_NCM_Ed::edtTPC_TIPOOPERACAOAsyncChange() { LimpaErroPIS(TCampoPIS::TipoOperacao); }
void TfrmBase_NCM_Ed::edtTPC_REGIMEAsyncChange() { LimpaErroPIS(TCampoPIS::Regime); }
void TfrmBase_NCM_Ed::edtTPC_TIPOTRANSACAOAsyncChange() { LimpaErroPIS(TCampoPIS::TipoTransacao); }
void TfrmBase_NCM_Ed::edtPIS_ALIQUOTAAsyncChange() { LimpaErroPIS(TCampoPIS::PisAliquota); }
void TfrmBase_NCM_Ed::edtCOF_ALIQUOTAAsyncChange() { LimpaErroPIS(TCampoPIS::CofAliquota); }
void TfrmBase_NCM_Ed::edtTPC_CODIGORECEITAAsyncChange() { LimpaErroPIS(TCampoPIS::CodigoReceita); }

void TfrmBase_NCM_Ed::LimpaErroPIS(TCampoPIS campo)
{
    const TGrupoPIS& grupo = GrupoPIS(campo);
    MudaClasseGrupo(grupo.Grupo, grupo.Classe);
}

// ---- cancel and save ------------------------------------------------------------------

// The controls keep what they hold until the next include or load.
void TfrmBase_NCM_Ed::btnCancelarPISAsyncClick()
{
    AdicionaAResposta(kFechaModal);
}

// Checks the rule, then writes it, with the header first while the NCM is new. A
// statement that fails writes nothing (the header of a new NCM included) and leaves the
// dialog open with what was typed. A refusal of the new NCM's code closes the dialog, so
// that the code behind it can be mended.
void TfrmBase_NCM_Ed::btnSalvarPISAsyncClick()
{
    const TRegraPIS regra = RegraPISDoDialogo();
    if (const auto recusa = VerificaRegraPIS(regra)) {
        RecusaPIS(*recusa);
        return;
    }
    const TGravacao gravacao = GravaDoDialogo([&] { return GravaRegraPIS(regra); }, "btnSalvarPIS", kTitulo,
                                              "Não foi possível gravar a Tributação de PIS/COFINS!");
    if (gravacao == TGravacao::Recusada)
        return;
    if (gravacao == TGravacao::Gravada)
        CarregaTributacaoPIS();
    else
        PISAguardaCodigo = !ChavePISCarregada;
    AdicionaAResposta(kFechaModal);
}

TRegraPIS TfrmBase_NCM_Ed::RegraPISDoDialogo() const
{
    return TRegraPIS{edtTPC_TIPOOPERACAO->SelectedValue(),
                     edtTPC_REGIME->SelectedValue(),
                     edtTPC_TIPOTRANSACAO->SelectedValue(),
                     edtPIS_CST->SelectedValue(),
                     edtPIS_ALIQUOTA->AsNumber(),
                     edtCOF_CST->SelectedValue(),
                     edtCOF_ALIQUOTA->AsNumber(),
                     edtTPC_CODIGORECEITA->Text()};
}

void TfrmBase_NCM_Ed::RecusaPIS(const TRecusaPIS& recusa)
{
    const TGrupoPIS& grupo = GrupoPIS(recusa.Campo);
    NotificaErroPIS(recusa.Mensagem);
    MudaClasseGrupo(grupo.Grupo, grupo.ClasseErro);
    ControlePIS(recusa.Campo)->SetFocus();
}

TIWControl* TfrmBase_NCM_Ed::ControlePIS(TCampoPIS campo) const
{
    switch (campo) {
    case TCampoPIS::TipoOperacao: return edtTPC_TIPOOPERACAO;
    case TCampoPIS::Regime: return edtTPC_REGIME;
    case TCampoPIS::TipoTransacao: return edtTPC_TIPOTRANSACAO;
    case TCampoPIS::PisCst: return edtPIS_CST;
    case TCampoPIS::PisAliquota: return edtPIS_ALIQUOTA;
    case TCampoPIS::CofCst: return edtCOF_CST;
    case TCampoPIS::CofAliquota: return edtCOF_ALIQUOTA;
    case TCampoPIS::CodigoReceita: return edtTPC_CODIGORECEITA;
    }
    return edtPIS_CST;
}

// REPLACE over the rule the dialog loaded, under the key it loaded, while it is stored as
// it was loaded (the creation date then takes its column default); a new rule is
// INSERTed, which fails on a key already filed: the user is told which, and nothing is
// replaced. A CST without a rate field writes rate 0.
bool TfrmBase_NCM_Ed::GravaRegraPIS(const TRegraPIS& regra)
{
    const bool substitui = ChavePISCarregada.has_value();
    const TChavePIS chave = substitui ? *ChavePISCarregada
                                      : TChavePIS{CodigoNCM, StrToIntDef(regra.TipoOperacao, 0),
                                                  StrToIntDef(regra.Regime, 0), StrToIntDef(regra.TipoTransacao, 0)};
    if (substitui &&
        !LinhaComoCarregada(LinhaPISCarregada, kTitulo,
                            {"Outro usuário alterou esta Tributação de PIS/COFINS depois que ela foi aberta aqui: nada "
                             "foi gravado. Reabra-a pelo botão Editar na listagem.",
                             "Esta Tributação de PIS/COFINS foi excluída por outro usuário: nada foi gravado.",
                             "A gravação anterior desta Tributação de PIS/COFINS pode ter sido concluída: nada foi "
                             "gravado agora. Reabra-a pelo botão Editar na listagem para conferir."},
                            &TfrmBase_NCM_Ed::CarregaTributacaoPIS))
        return false;
    TDM& dm = *UserSession()->DM;
    TZQuery& query = dm.qryComando1;
    query.SetSQL({substitui ? "REPLACE INTO NCM_TRIBUTACAO_PISCOFINS (" : "INSERT INTO NCM_TRIBUTACAO_PISCOFINS (",
                  "NCM_CODIGO,", "TPC_TIPOOPERACAO,", "TPC_REGIME,", "TPC_TIPOTRANSACAO,", "PIS_CST,", "PIS_ALIQUOTA,",
                  "COF_CST,", "COF_ALIQUOTA,", "TPC_CODIGORECEITA,", "TPC_OBSERVACAO,", "TPC_DATAULTIMAALTERACAO",
                  ") VALUES (", ":NCM_CODIGO,", ":TPC_TIPOOPERACAO,", ":TPC_REGIME,", ":TPC_TIPOTRANSACAO,",
                  ":PIS_CST,", ":PIS_ALIQUOTA,", ":COF_CST,", ":COF_ALIQUOTA,", ":TPC_CODIGORECEITA,",
                  ":TPC_OBSERVACAO,", ":TPC_DATAULTIMAALTERACAO", ")"});
    query.ParamByName("NCM_CODIGO").AsString(chave.NCM);
    query.ParamByName("TPC_TIPOOPERACAO").AsInteger(chave.TipoOperacao);
    query.ParamByName("TPC_REGIME").AsInteger(chave.Regime);
    query.ParamByName("TPC_TIPOTRANSACAO").AsInteger(chave.TipoTransacao);
    query.ParamByName("PIS_CST").AsString(regra.PisCst);
    query.ParamByName("PIS_ALIQUOTA").AsFloat(AliquotaGravada(regra.PisCst, regra.PisAliquota));
    query.ParamByName("COF_CST").AsString(regra.CofCst);
    query.ParamByName("COF_ALIQUOTA").AsFloat(AliquotaGravada(regra.CofCst, regra.CofAliquota));
    query.ParamByName("TPC_CODIGORECEITA").AsString(Trim(regra.CodigoReceita));
    query.ParamByName("TPC_OBSERVACAO").AsString(Trim(edtTPC_OBSERVACAO->Text()));
    query.ParamByName("TPC_DATAULTIMAALTERACAO").AsDateTime(Now());
    try {
        query.ExecSQL();
    } catch (const EDatabaseError& e) {
        if (substitui || !ChaveDuplicada(e))
            throw;
        RecusaPIS({TCampoPIS::Regime, "Já existe uma Tributação de PIS/COFINS para a Operação " +
                                          edtTPC_TIPOOPERACAO->SelectedText() + ", " + edtTPC_REGIME->SelectedText() +
                                          " e Transação " + edtTPC_TIPOTRANSACAO->SelectedText() +
                                          ". Para alterá-la, use o botão Editar na listagem."});
        return false;
    }
    if (substitui)
        LinhaPISCarregada.Rele(dm, {chave.NCM, chave.TipoOperacao, chave.Regime, chave.TipoTransacao});
    return true;
}

}  // namespace vs
