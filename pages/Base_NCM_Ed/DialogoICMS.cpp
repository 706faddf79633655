// The ICMS/IPI rule dialog of the NCM editor ("ModalCadICMS"): one row of
// NCM_TRIBUTACAO_ICMSIPI of the page's NCM, keyed by operation, state, regime,
// transaction and origin. Opening it for a new rule, loading a stored one (its key combos
// then locked), the groups each CST shows, and the save with its checks (RegrasICMS.h).

#include <exception>
#include <utility>

#include "core/Formatacao.h"
#include "core/Log.h"
#include "core/ScriptsNotificacao.h"
#include "core/UserSession.h"
#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"
#include "pages/Base_NCM_Ed/RegrasICMS.h"
#include "pages/comum/GruposCampos.h"
#include "platform/db/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/web/IWApplication.h"

namespace vs {
namespace {

// Run by the browser when this async callback's response arrives; the open script is added only
// once the dialog's fields hold what should be shown.
constexpr char kAbreModal[] = "$('#ModalCadICMS').modal('show');";
constexpr char kFechaModal[] = "$('#ModalCadICMS').modal('hide');";
// Title of every notification this dialog raises, whether a refused check, a vanished row or a
// duplicate key.
constexpr char kTitulo[] = "Cadastro de Tributação";
constexpr char kIconeAlerta[] = "fas fa-exclamation-circle";

// Appends a script to the response of the event being handled, so it takes effect when that
// response reaches the browser and not at once.
void AdicionaAResposta(const std::string& script)
{
    WebApplication()->CallBackResponse().AddJavaScriptToExecute(script);
}

// The item whose value is `valor`; none when no item has it.
void SelecionaValor(TIWComboBox* combo, const std::string& valor)
{
    // Used for the key combos and the coded combos alike, since each combo is selected by the
    // value string of its item.
    combo->SetItemIndex(IndiceValor(combo->Items(), valor));
}

// Puts a group back to the resting class that ClasseRepousoICMS gives for it, which removes any
// error mark that RecusaICMS set through ClasseErroICMS.
void Repoe(std::string_view grupo)
{
    MudaClasseGrupo(grupo, ClasseRepousoICMS(grupo));
}

// REPLACE when `substitui`, else INSERT, which fails on a key already filed.
void GravaLinhaICMS(TZQuery& query, const std::string& ncm, const TLinhaICMS& linha, bool substitui)
{
    // Both statements share one column list and one parameter list; only the verb differs. The key
    // columns come first, and TIC_DATACADASTRO is not among the columns written.
    query.SetSQL({substitui ? "REPLACE INTO NCM_TRIBUTACAO_ICMSIPI (" : "INSERT INTO NCM_TRIBUTACAO_ICMSIPI (",
                  "NCM_CODIGO,", "TIC_TIPOOPERACAO,", "TIC_UF,", "TIC_REGIME,", "TIC_TIPOTRANSACAO,", "TIC_ORIGEM,",
                  "CES_CODIGO,", "CFO_CODIGO,", "ICM_CST,", "ICM_MODALIDADEICMS,", "ICM_ALIQUOTA,",
                  "ICM_ALIQUOTAREDUCAOICMS,", "ICM_MODALIDADEICMSST,", "ICM_ALIQUOTAMVA,", "ICM_ALIQUOTAICMSST,",
                  "ICM_ALIQUOTAREDUCAOICMSST,", "IPI_CST,", "IPI_ALIQUOTA,", "IPI_ENQUADRAMENTO,", "TIC_OBSERVACAO,",
                  "TIC_DATAULTIMAALTERACAO", ") VALUES (", ":NCM_CODIGO,", ":TIC_TIPOOPERACAO,", ":TIC_UF,",
                  ":TIC_REGIME,", ":TIC_TIPOTRANSACAO,", ":TIC_ORIGEM,", ":CES_CODIGO,", ":CFO_CODIGO,", ":ICM_CST,",
                  ":ICM_MODALIDADEICMS,", ":ICM_ALIQUOTA,", ":ICM_ALIQUOTAREDUCAOICMS,", ":ICM_MODALIDADEICMSST,",
                  ":ICM_ALIQUOTAMVA,", ":ICM_ALIQUOTAICMSST,", ":ICM_ALIQUOTAREDUCAOICMSST,", ":IPI_CST,",
                  ":IPI_ALIQUOTA,", ":IPI_ENQUADRAMENTO,", ":TIC_OBSERVACAO,", ":TIC_DATAULTIMAALTERACAO", ")"});
    // The NCM comes in apart from the row; the five other key parts are read from `linha`, into
    // which GravaRegraICMS has already copied the key it chose.
    query.ParamByName("NCM_CODIGO").AsString(ncm);
    query.ParamByName("TIC_TIPOOPERACAO").AsInteger(linha.TipoOperacao);
    query.ParamByName("TIC_UF").AsString(linha.UF);
    query.ParamByName("TIC_REGIME").AsInteger(linha.Regime);
    query.ParamByName("TIC_TIPOTRANSACAO").AsInteger(linha.TipoTransacao);
    query.ParamByName("TIC_ORIGEM").AsInteger(linha.Origem);
    query.ParamByName("CES_CODIGO").AsString(linha.CEST);
    // Written as an integer, while EditaTribICMS reads the column back as text and converts it
    // with StrToIntDef.
    query.ParamByName("CFO_CODIGO").AsInteger(linha.CFOP);
    query.ParamByName("ICM_CST").AsString(linha.CST);
    query.ParamByName("ICM_MODALIDADEICMS").AsInteger(linha.ModalidadeICMS);
    query.ParamByName("ICM_ALIQUOTA").AsFloat(linha.Aliquota);
    query.ParamByName("ICM_ALIQUOTAREDUCAOICMS").AsFloat(linha.ReducaoICMS);
    query.ParamByName("ICM_MODALIDADEICMSST").AsInteger(linha.ModalidadeICMSST);
    query.ParamByName("ICM_ALIQUOTAMVA").AsFloat(linha.MVA);
    query.ParamByName("ICM_ALIQUOTAICMSST").AsFloat(linha.AliquotaICMSST);
    query.ParamByName("ICM_ALIQUOTAREDUCAOICMSST").AsFloat(linha.ReducaoICMSST);
    query.ParamByName("IPI_CST").AsString(linha.CSTIPI);
    query.ParamByName("IPI_ALIQUOTA").AsFloat(linha.AliquotaIPI);
    query.ParamByName("IPI_ENQUADRAMENTO").AsString(linha.Enquadramento);
    query.ParamByName("TIC_OBSERVACAO").AsString(linha.Observacao);
    // Stamped with the server's clock on every write, REPLACE and INSERT alike.
    query.ParamByName("TIC_DATAULTIMAALTERACAO").AsDateTime(Now());
    // A refusal arrives as an exception; GravaRegraICMS catches it and turns a duplicate key on
    // INSERT into a message for the user.
    query.ExecSQL();
}

}  // namespace

// The names given here are the ones the page's controls and async events are known by; each
// handler below is reached only through its registration here.
void TfrmBase_NCM_Ed::RegistraDialogoICMS()
{
    BindComponent("edtTIC_TIPOOPERACAO", edtTIC_TIPOOPERACAO);
    BindComponent("edtTIC_UF", edtTIC_UF);
    BindComponent("edtTIC_REGIME", edtTIC_REGIME);
    BindComponent("edtTIC_TIPOTRANSACAO", edtTIC_TIPOTRANSACAO);
    BindComponent("edtTIC_ORIGEM", edtTIC_ORIGEM);
    BindComponent("edtCES_CODIGO", edtCES_CODIGO);
    BindComponent("edtCFO_CODIGO", edtCFO_CODIGO);
    BindComponent("edtICM_CST", edtICM_CST);
    BindComponent("edtICM_MODALIDADEICMS", edtICM_MODALIDADEICMS);
    BindComponent("edtICM_ALIQUOTA", edtICM_ALIQUOTA);
    BindComponent("edtICM_ALIQUOTAREDUCAOICMS", edtICM_ALIQUOTAREDUCAOICMS);
    BindComponent("edtICM_MODALIDADEICMSST", edtICM_MODALIDADEICMSST);
    BindComponent("edtICM_ALIQUOTAMVA", edtICM_ALIQUOTAMVA);
    BindComponent("edtICM_ALIQUOTAICMSST", edtICM_ALIQUOTAICMSST);
    BindComponent("edtICM_ALIQUOTAREDUCAOICMSST", edtICM_ALIQUOTAREDUCAOICMSST);
    BindComponent("edtIPI_CST", edtIPI_CST);
    BindComponent("edtIPI_ALIQUOTA", edtIPI_ALIQUOTA);
    BindComponent("edtIPI_ENQUADRAMENTO", edtIPI_ENQUADRAMENTO);
    BindComponent("edtTIC_OBSERVACAO", edtTIC_OBSERVACAO);
    BindComponent("btnSalvarICMS", btnSalvarICMS);
    BindComponent("btnCancelarICMS", btnCancelarICMS);
    BindComponent("btnIncluiICMS", btnIncluiICMS);
    RegisterHandler("btnIncluiICMSAsyncClick", &TfrmBase_NCM_Ed::btnIncluiICMSAsyncClick);
    RegisterHandler("edtICM_CSTAsyncChange", &TfrmBase_NCM_Ed::edtICM_CSTAsyncChange);
    RegisterHandler("edtIPI_CSTAsyncChange", &TfrmBase_NCM_Ed::edtIPI_CSTAsyncChange);
    RegisterHandler("edtTIC_TIPOOPERACAOAsyncChange", &TfrmBase_NCM_Ed::edtTIC_TIPOOPERACAOAsyncChange);
    RegisterHandler("edtTIC_UFAsyncChange", &TfrmBase_NCM_Ed::edtTIC_UFAsyncChange);
    RegisterHandler("edtTIC_REGIMEAsyncChange", &TfrmBase_NCM_Ed::edtTIC_REGIMEAsyncChange);
    RegisterHandler("edtTIC_TIPOTRANSACAOAsyncChange", &TfrmBase_NCM_Ed::edtTIC_TIPOTRANSACAOAsyncChange);
    RegisterHandler("edtTIC_ORIGEMAsyncChange", &TfrmBase_NCM_Ed::edtTIC_ORIGEMAsyncChange);
    RegisterHandler("edtCES_CODIGOAsyncChange", &TfrmBase_NCM_Ed::edtCES_CODIGOAsyncChange);
    RegisterHandler("edtCFO_CODIGOAsyncChange", &TfrmBase_NCM_Ed::edtCFO_CODIGOAsyncChange);
    RegisterHandler("edtICM_MODALIDADEICMSAsyncChange", &TfrmBase_NCM_Ed::edtICM_MODALIDADEICMSAsyncChange);
    RegisterHandler("edtICM_ALIQUOTAAsyncChange", &TfrmBase_NCM_Ed::edtICM_ALIQUOTAAsyncChange);
    RegisterHandler("edtICM_ALIQUOTAREDUCAOICMSAsyncChange",
                    &TfrmBase_NCM_Ed::edtICM_ALIQUOTAREDUCAOICMSAsyncChange);
    RegisterHandler("edtICM_MODALIDADEICMSSTAsyncChange", &TfrmBase_NCM_Ed::edtICM_MODALIDADEICMSSTAsyncChange);
    RegisterHandler("edtICM_ALIQUOTAMVAAsyncChange", &TfrmBase_NCM_Ed::edtICM_ALIQUOTAMVAAsyncChange);
    RegisterHandler("edtICM_ALIQUOTAICMSSTAsyncChange", &TfrmBase_NCM_Ed::edtICM_ALIQUOTAICMSSTAsyncChange);
    RegisterHandler("edtICM_ALIQUOTAREDUCAOICMSSTAsyncChange",
                    &TfrmBase_NCM_Ed::edtICM_ALIQUOTAREDUCAOICMSSTAsyncChange);
    RegisterHandler("edtIPI_ALIQUOTAAsyncChange", &TfrmBase_NCM_Ed::edtIPI_ALIQUOTAAsyncChange);
    RegisterHandler("edtIPI_ENQUADRAMENTOAsyncChange", &TfrmBase_NCM_Ed::edtIPI_ENQUADRAMENTOAsyncChange);
    RegisterHandler("btnCancelarICMSAsyncClick", &TfrmBase_NCM_Ed::btnCancelarICMSAsyncClick);
    RegisterHandler("btnSalvarICMSAsyncClick", &TfrmBase_NCM_Ed::btnSalvarICMSAsyncClick);
}

// ---- opening ---------------------------------------------------------------------------

// A new rule is always an exit rule; its state is the list's state filter when there is
// one. The CST combos are emptied, so no ICMS group and no IPI rate shows until a code
// is chosen. A new rule whose save was sent back to the NCM's code comes back as typed.
void TfrmBase_NCM_Ed::btnIncluiICMSAsyncClick()
{
    // Forgetting the loaded key and its snapshot sends the next save down the INSERT path, so a
    // previously edited rule cannot be overwritten from a new one.
    ChaveICMSCarregada.reset();
    LinhaICMSCarregada.Esquece();
    // std::exchange returns the old flag and clears it in the same step: only the first opening
    // after a save sent back to the NCM's code keeps the typed values, and any later opening
    // starts from the defaults.
    if (!std::exchange(ICMSAguardaCodigo, false))
        LimpaDialogoICMS();
    // Clears the marks a refused save may have left, since the fields are reused from one opening
    // to the next.
    RepoeGruposICMS();
    ExibeGruposICMS();
    ExibeAliquotaIPI();
    AdicionaAResposta(kAbreModal);
    // The transaction combo gets the focus because the operation is locked and the transaction has
    // no default.
    edtTIC_TIPOTRANSACAO->SetFocus();
}

void TfrmBase_NCM_Ed::LimpaDialogoICMS()
{
    SelecionaValor(edtTIC_TIPOOPERACAO, "1");
    edtTIC_TIPOOPERACAO->SetEnabled(false);
    // With a state filter, say "SP", the combo selects "SP" and is locked; with no filter it
    // selects "MG" and stays editable.
    const std::string& filtroUF = UserSession()->FiltroUF;
    SelecionaValor(edtTIC_UF, filtroUF.empty() ? "MG" : filtroUF);
    edtTIC_UF->SetEnabled(filtroUF.empty());
    SelecionaValor(edtTIC_REGIME, "3");
    edtTIC_REGIME->SetEnabled(true);
    // Left unselected (index -1) so that the user picks a transaction himself.
    edtTIC_TIPOTRANSACAO->SetItemIndex(-1);
    edtTIC_TIPOTRANSACAO->SetEnabled(true);
    SelecionaValor(edtTIC_ORIGEM, "0");
    edtTIC_ORIGEM->SetEnabled(true);
    edtCES_CODIGO->SetText("");
    edtCFO_CODIGO->SetText("");
    // No CST selected: ExibeGruposICMS then reads -1 and shows no ICMS group.
    edtICM_CST->SetItemIndex(-1);
    // "3" here and "4" below match the COALESCE defaults that EditaTribICMS uses for these two
    // columns when they are null.
    SelecionaValor(edtICM_MODALIDADEICMS, "3");
    edtICM_ALIQUOTA->SetNumber(0);
    edtICM_ALIQUOTAREDUCAOICMS->SetNumber(0);
    SelecionaValor(edtICM_MODALIDADEICMSST, "4");
    edtICM_ALIQUOTAMVA->SetNumber(0);
    edtICM_ALIQUOTAICMSST->SetNumber(0);
    edtICM_ALIQUOTAREDUCAOICMSST->SetNumber(0);
    edtIPI_CST->SetItemIndex(-1);
    edtIPI_ALIQUOTA->SetNumber(0);
    edtIPI_ENQUADRAMENTO->SetText("");
    edtTIC_OBSERVACAO->SetText("");
}

// Loads the rule of that key with its key combos locked, so that saving writes the same
// key again. A rule that is no longer filed (deleted meanwhile) is not opened: the user
// is told, and the listing shows what is filed now. Any other failure is logged and
// leaves the dialog closed.
void TfrmBase_NCM_Ed::EditaTribICMS(const std::string& NCM, int TipoOperacao, const std::string& UF, int Regime,
                                     int TipoTransacao, int Origem)
{
    // The key and snapshot are cleared before loading, so a failed load leaves nothing from an
    // earlier rule that a save could REPLACE; the flag is cleared so the next new rule starts from
    // the defaults.
    TDM& dm = *UserSession()->DM;
    TZQuery& query = dm.qryConsulta2;
    ChaveICMSCarregada.reset();
    LinhaICMSCarregada.Esquece();
    ICMSAguardaCodigo = false;
    // Tells the user, then rebuilds the listing so that the vanished row disappears from it.
    const auto naoCadastrada = [this] {
        AddToInitProc(NotificaErro(kTitulo, "A Tributação de ICMS/IPI selecionada não está mais cadastrada.",
                                   kIconeAlerta, "4000"));
        CarregaTributacaoICMS();
    };
    try {
        // Takes the snapshot that LinhaComoCarregada later compares the stored row against before
        // any REPLACE.
        if (!LinhaICMSCarregada.Carrega(dm, {NCM, TipoOperacao, UF, Regime, TipoTransacao, Origem})) {
            naoCadastrada();
            return;
        }
        // A second read of the same key, this time for the values the fields show; null columns
        // come back with the defaults named in each COALESCE.
        query.SetSQL({"SELECT", "COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,",
                      "COALESCE(TIC_TIPOOPERACAO,1) AS TIC_TIPOOPERACAO,", "COALESCE(TIC_UF,'') AS TIC_UF,",
                      "COALESCE(TIC_REGIME,1) AS TIC_REGIME,",
                      "COALESCE(TIC_TIPOTRANSACAO,1) AS TIC_TIPOTRANSACAO,",
                      "COALESCE(TIC_ORIGEM,0) AS TIC_ORIGEM,", "COALESCE(CES_CODIGO,'') AS CES_CODIGO,",
                      "COALESCE(CFO_CODIGO,'') AS CFO_CODIGO,", "COALESCE(ICM_CST,'') AS ICM_CST,",
                      "COALESCE(ICM_MODALIDADEICMS,3) AS ICM_MODALIDADEICMS,",
                      "COALESCE(ICM_ALIQUOTA,0) AS ICM_ALIQUOTA,",
                      "COALESCE(ICM_ALIQUOTAREDUCAOICMS,0) AS ICM_ALIQUOTAREDUCAOICMS,",
                      "COALESCE(ICM_MODALIDADEICMSST,4) AS ICM_MODALIDADEICMSST,",
                      "COALESCE(ICM_ALIQUOTAMVA,0) AS ICM_ALIQUOTAMVA,",
                      "COALESCE(ICM_ALIQUOTAICMSST,0) AS ICM_ALIQUOTAICMSST,",
                      "COALESCE(ICM_ALIQUOTAREDUCAOICMSST,0) AS ICM_ALIQUOTAREDUCAOICMSST,",
                      "COALESCE(IPI_CST,'') AS IPI_CST,", "COALESCE(IPI_ALIQUOTA,0) AS IPI_ALIQUOTA,",
                      "COALESCE(IPI_ENQUADRAMENTO,'') AS IPI_ENQUADRAMENTO,", "TIC_OBSERVACAO,",
                      "TIC_DATACADASTRO,", "TIC_DATAULTIMAALTERACAO", "FROM NCM_TRIBUTACAO_ICMSIPI",
                      "WHERE NCM_CODIGO = :NCM_CODIGO", "AND TIC_TIPOOPERACAO = :TIC_TIPOOPERACAO",
                      "AND TIC_UF = :TIC_UF", "AND TIC_REGIME = :TIC_REGIME",
                      "AND TIC_TIPOTRANSACAO = :TIC_TIPOTRANSACAO", "AND TIC_ORIGEM = :TIC_ORIGEM"});
        query.ParamByName("NCM_CODIGO").AsString(NCM);
        query.ParamByName("TIC_TIPOOPERACAO").AsInteger(TipoOperacao);
        query.ParamByName("TIC_UF").AsString(UF);
        query.ParamByName("TIC_REGIME").AsInteger(Regime);
        query.ParamByName("TIC_TIPOTRANSACAO").AsInteger(TipoTransacao);
        query.ParamByName("TIC_ORIGEM").AsInteger(Origem);
        query.Open();
        query.First();
        // The row vanished between the snapshot and this read: the snapshot is dropped as well, so
        // no save can REPLACE it.
        if (query.Eof()) {
            query.Close();
            LinhaICMSCarregada.Esquece();
            naoCadastrada();
            return;
        }
        // Combos are selected by value strings, so an integer column such as 3 becomes "3" before
        // the match.
        const auto inteiro = [&query](const char* campo) {
            return std::to_string(query.FieldByName(campo).AsInteger());
        };
        const auto numero = [&query](const char* campo) { return query.FieldByName(campo).AsFloat(); };
        const auto texto = [&query](const char* campo) { return query.FieldByName(campo).AsString(); };

        SelecionaValor(edtTIC_TIPOOPERACAO, inteiro("TIC_TIPOOPERACAO"));
        SelecionaValor(edtTIC_UF, texto("TIC_UF"));
        SelecionaValor(edtTIC_REGIME, inteiro("TIC_REGIME"));
        SelecionaValor(edtTIC_TIPOTRANSACAO, inteiro("TIC_TIPOTRANSACAO"));
        SelecionaValor(edtTIC_ORIGEM, inteiro("TIC_ORIGEM"));
        // Locked so that the user cannot change the key; GravaRegraICMS takes the key from
        // ChaveICMSCarregada in any case, and its duplicate-key branch looks at whether the UF
        // combo is enabled.
        for (TIWComboBox* chave : {edtTIC_TIPOOPERACAO, edtTIC_UF, edtTIC_REGIME, edtTIC_TIPOTRANSACAO, edtTIC_ORIGEM})
            chave->SetEnabled(false);
        edtCES_CODIGO->SetText(texto("CES_CODIGO"));
        // The text is converted and written back in decimal: "5102" stays "5102", while an empty
        // or non-numeric value becomes "0".
        edtCFO_CODIGO->SetText(std::to_string(StrToIntDef(texto("CFO_CODIGO"), 0)));

        SelecionaValor(edtICM_CST, texto("ICM_CST"));
        SelecionaValor(edtICM_MODALIDADEICMS, inteiro("ICM_MODALIDADEICMS"));
        edtICM_ALIQUOTA->SetNumber(numero("ICM_ALIQUOTA"));
        edtICM_ALIQUOTAREDUCAOICMS->SetNumber(numero("ICM_ALIQUOTAREDUCAOICMS"));
        SelecionaValor(edtICM_MODALIDADEICMSST, inteiro("ICM_MODALIDADEICMSST"));
        edtICM_ALIQUOTAMVA->SetNumber(numero("ICM_ALIQUOTAMVA"));
        edtICM_ALIQUOTAICMSST->SetNumber(numero("ICM_ALIQUOTAICMSST"));
        edtICM_ALIQUOTAREDUCAOICMSST->SetNumber(numero("ICM_ALIQUOTAREDUCAOICMSST"));
        // Called directly, since setting the combo raises no event: it shows the groups of the
        // loaded CST and clears that group's mark.
        edtICM_CSTAsyncChange();

        SelecionaValor(edtIPI_CST, texto("IPI_CST"));
        edtIPI_ALIQUOTA->SetNumber(numero("IPI_ALIQUOTA"));
        edtIPI_ENQUADRAMENTO->SetText(texto("IPI_ENQUADRAMENTO"));
        // Comes after the rate is set at 561, so a CST that takes no IPI rate zeroes the stored
        // rate on screen.
        edtIPI_CSTAsyncChange();

        edtTIC_OBSERVACAO->SetText(texto("TIC_OBSERVACAO"));
        // NCM and UF are taken from the row as stored, the integer parts from the arguments that
        // matched it; a save writes this exact key.
        ChaveICMSCarregada =
            TChaveICMS{texto("NCM_CODIGO"), TipoOperacao, texto("TIC_UF"), Regime, TipoTransacao, Origem};
        RepoeGruposICMS();
        AdicionaAResposta(kAbreModal);
        edtCES_CODIGO->SetFocus();
    } catch (const std::exception& e) {
        GravaLog(std::string("EditaTribICMS: ") + e.what());
        ChaveICMSCarregada.reset();
        LinhaICMSCarregada.Esquece();
    }
    // Reached after the catch as well; the early returns either never opened the query or closed
    // it themselves.
    query.Close();
}

// The seventeen groups, then the CEST's, whose mark a refused save may have left.
void TfrmBase_NCM_Ed::RepoeGruposICMS()
{
    // Each group gets back the resting class that ClasseRepousoICMS gives for it.
    for (std::string_view grupo : GruposDialogoICMS())
        Repoe(grupo);
    Repoe("dvCES_CODIGO");
}

// ---- the CST display rules -------------------------------------------------------------

void TfrmBase_NCM_Ed::edtICM_CSTAsyncChange()
{
    // The groups are redrawn first, then the code's own error mark is cleared.
    ExibeGruposICMS();
    Repoe("dvICM_CST");
}

void TfrmBase_NCM_Ed::edtIPI_CSTAsyncChange()
{
    ExibeAliquotaIPI();
    Repoe("dvIPI_CST");
}

// Hides every ICMS group, then shows those of the chosen code. The hidden edits keep
// their values; the save writes neutral values for the columns the code does not use.
void TfrmBase_NCM_Ed::ExibeGruposICMS()
{
    AddToInitProc(ScriptOcultaGruposICMS());
    // ValorInteiro falls back to -1 when no integer is selected, for which the script comes back
    // empty and only the hiding runs.
    const std::string exibe = ScriptExibeGruposICMS(ValorInteiro(edtICM_CST->SelectedValue(), -1));
    if (!exibe.empty())
        AddToInitProc(exibe);
}

void TfrmBase_NCM_Ed::ExibeAliquotaIPI()
{
    // With no IPI CST selected the fallback is 99; whenever the code takes no rate, the rate is
    // zeroed, so a hidden rate is saved as 0 and never left over from an earlier code.
    const bool exibe = CSTIPIComAliquota(ValorInteiro(edtIPI_CST->SelectedValue(), 99));
    if (!exibe)
        edtIPI_ALIQUOTA->SetNumber(0);
    MudaExibicaoGrupo("dvIPI_ALIQUOTA", exibe);
}

// ---- error-mark resets -----------------------------------------------------------------

void TfrmBase_NCM_Ed::edtTIC_TIPOOPERACAOAsyncChange() { Repoe("dvTIC_TIPOOPERACAO"); }
// Each handler clears only its own group's mark, so the other marks of a refused save stay until
// their fields change.
void TfrmBase_NCM_Ed::edtTIC_UFAsyncChange() { Repoe("dvTIC_UF"); }
void TfrmBase_NCM_Ed::edtTIC_REGIMEAsyncChange() { Repoe("dvTIC_REGIME"); }
void TfrmBase_NCM_Ed::edtTIC_TIPOTRANSACAOAsyncChange() { Repoe("dvTIC_TIPOTRANSACAO"); }
void TfrmBase_NCM_Ed::edtTIC_ORIGEMAsyncChange() { Repoe("dvTIC_ORIGEM"); }
void TfrmBase_NCM_Ed::edtCES_CODIGOAsyncChange() { Repoe("dvCES_CODIGO"); }
void TfrmBase_NCM_Ed::edtCFO_CODIGOAsyncChange() { Repoe("dvCFO_CODIGO"); }
void TfrmBase_NCM_Ed::edtICM_MODALIDADEICMSAsyncChange() { Repoe("dvICM_MODALIDADEICMS"); }
void TfrmBase_NCM_Ed::edtICM_ALIQUOTAAsyncChange() { Repoe("dvICM_ALIQUOTA"); }
void TfrmBase_NCM_Ed::edtICM_ALIQUOTAREDUCAOICMSAsyncChange() { Repoe("dvICM_ALIQUOTAREDUCAOICMS"); }
void TfrmBase_NCM_Ed::edtICM_MODALIDADEICMSSTAsyncChange() { Repoe("dvICM_MODALIDADEICMSST"); }
void TfrmBase_NCM_Ed::edtICM_ALIQUOTAMVAAsyncChange() { Repoe("dvICM_ALIQUOTAMVA"); }
void TfrmBase_NCM_Ed::edtICM_ALIQUOTAICMSSTAsyncChange() { Repoe("dvICM_ALIQUOTAICMSST"); }
void TfrmBase_NCM_Ed::edtICM_ALIQUOTAREDUCAOICMSSTAsyncChange() { Repoe("dvICM_ALIQUOTAREDUCAOICMSST"); }
void TfrmBase_NCM_Ed::edtIPI_ALIQUOTAAsyncChange() { Repoe("dvIPI_ALIQUOTA"); }
void TfrmBase_NCM_Ed::edtIPI_ENQUADRAMENTOAsyncChange() { Repoe("dvIPI_ENQUADRAMENTO"); }

// ---- closing and saving ----------------------------------------------------------------

void TfrmBase_NCM_Ed::btnCancelarICMSAsyncClick()
{
    AdicionaAResposta(kFechaModal);
}

// Copies the raw texts and selected values, locked key combos included; conversion and checks are
// left to ConfereTributacaoICMS and LinhaGravadaICMS.
TDialogoICMS TfrmBase_NCM_Ed::LeDialogoICMS() const
{
    TDialogoICMS d;
    d.TipoOperacao = edtTIC_TIPOOPERACAO->SelectedValue();
    d.UF = edtTIC_UF->SelectedValue();
    d.Regime = edtTIC_REGIME->SelectedValue();
    d.TipoTransacao = edtTIC_TIPOTRANSACAO->SelectedValue();
    d.Origem = edtTIC_ORIGEM->SelectedValue();
    d.CEST = edtCES_CODIGO->Text();
    d.CFOP = edtCFO_CODIGO->Text();
    d.CST = edtICM_CST->SelectedValue();
    d.ModalidadeICMS = edtICM_MODALIDADEICMS->SelectedValue();
    d.Aliquota = edtICM_ALIQUOTA->AsNumber();
    d.ReducaoICMS = edtICM_ALIQUOTAREDUCAOICMS->AsNumber();
    d.ModalidadeICMSST = edtICM_MODALIDADEICMSST->SelectedValue();
    d.MVA = edtICM_ALIQUOTAMVA->AsNumber();
    d.AliquotaICMSST = edtICM_ALIQUOTAICMSST->AsNumber();
    d.ReducaoICMSST = edtICM_ALIQUOTAREDUCAOICMSST->AsNumber();
    d.CSTIPI = edtIPI_CST->SelectedValue();
    d.AliquotaIPI = edtIPI_ALIQUOTA->AsNumber();
    d.Enquadramento = edtIPI_ENQUADRAMENTO->Text();
    d.Observacao = edtTIC_OBSERVACAO->Text();
    return d;
}

// The first check that fails stops the save with its message on its field. A rule that
// passes is written (with the header first while the NCM is new, in one transaction);
// the listing is rebuilt and the dialog closes. A write the database refuses leaves the
// dialog open with what was typed, writes nothing, and tells the user. A refusal of the
// new NCM's code closes the dialog, so that the code behind it can be mended.
void TfrmBase_NCM_Ed::btnSalvarICMSAsyncClick()
{
    const TDialogoICMS dialogo = LeDialogoICMS();
    // Only the first failed check comes back, so the user sees one message at a time.
    if (const auto recusa = ConfereTributacaoICMS(dialogo)) {
        RecusaICMS(*recusa);
        return;
    }
    // The row as it will be written, with the key still as typed; GravaRegraICMS may replace that
    // key.
    const TLinhaICMS linha = LinhaGravadaICMS(dialogo);
    const TGravacao gravacao = GravaDoDialogo([&] { return GravaRegraICMS(linha); }, "btnSalvarICMS", kTitulo,
                                              "Não foi possível gravar a Tributação de ICMS/IPI!");
    // Refused: the dialog stays open with what was typed, and the field marks that were set stay
    // in place.
    if (gravacao == TGravacao::Recusada)
        return;
    if (gravacao == TGravacao::Gravada)
        CarregaTributacaoICMS();
    else
        ICMSAguardaCodigo = !ChaveICMSCarregada;
    AdicionaAResposta(kFechaModal);
}

void TfrmBase_NCM_Ed::RecusaICMS(const TRecusaICMS& recusa)
{
    AddToInitProc(NotificaErro(kTitulo, recusa.Mensagem, kIconeAlerta, "4000"));
    MudaClasseGrupo(recusa.Grupo, recusa.Classe);
    // When no control has that name, the message and the mark still appear, but the focus stays
    // where it was.
    if (TIWControl* controle = FindControl(recusa.Controle))
        controle->SetFocus();
}

// REPLACE over the rule the dialog loaded, under the key it loaded, while it is stored as
// it was loaded; a new rule must not take the place of one already filed: the INSERT
// fails on it, and the user is told which key it is, on the first key field he can change.
bool TfrmBase_NCM_Ed::GravaRegraICMS(const TLinhaICMS& linha)
{
    // A loaded key means editing: the stored rule is replaced. With none, the rule is new and is
    // inserted.
    const bool substitui = ChaveICMSCarregada.has_value();
    // A new rule's key joins the page's NCM code with the typed key values.
    const TChaveICMS chave = substitui ? *ChaveICMSCarregada
                                       : TChaveICMS{CodigoNCM,    linha.TipoOperacao,  linha.UF,
                                                    linha.Regime, linha.TipoTransacao, linha.Origem};
    // When the stored row no longer matches the snapshot, the user gets one of the three messages
    // and the listing is rebuilt; nothing is written.
    if (substitui &&
        !LinhaComoCarregada(LinhaICMSCarregada, kTitulo,
                            {"Outro usuário alterou esta Tributação de ICMS/IPI depois que ela foi aberta aqui: nada "
                             "foi gravado. Reabra-a pelo botão Editar na listagem.",
                             "Esta Tributação de ICMS/IPI foi excluída por outro usuário: nada foi gravado.",
                             "A gravação anterior desta Tributação de ICMS/IPI pode ter sido concluída: nada foi gravado "
                             "agora. Reabra-a pelo botão Editar na listagem para conferir."},
                            &TfrmBase_NCM_Ed::CarregaTributacaoICMS))
        return false;
    // The key is copied over the typed values so the written row always carries the key chosen
    // above, even though the key combos are read as they stand.
    TLinhaICMS gravada = linha;
    gravada.TipoOperacao = chave.TipoOperacao;
    gravada.UF = chave.UF;
    gravada.Regime = chave.Regime;
    gravada.TipoTransacao = chave.TipoTransacao;
    gravada.Origem = chave.Origem;
    TDM& dm = *UserSession()->DM;
    try {
        GravaLinhaICMS(dm.qryComando1, chave.NCM, gravada, substitui);
    } catch (const EDatabaseError& e) {
        // A REPLACE failure, or any refusal other than a duplicate key, goes on up to the caller.
        if (substitui || !ChaveDuplicada(e))
            throw;
        // The mark goes on the first key field the user can still change: with a state filter, say
        // "SP", the UF combo is locked, so Regime is marked instead.
        const std::string coluna = edtTIC_UF->Enabled() ? "TIC_UF" : "TIC_REGIME";
        // The operation, regime and transaction are named by their display texts, the UF and
        // origin by their stored values.
        RecusaICMS({"Já existe uma Tributação de ICMS/IPI para a Operação " + edtTIC_TIPOOPERACAO->SelectedText() +
                        ", UF " + linha.UF + ", " + edtTIC_REGIME->SelectedText() + ", Transação " +
                        edtTIC_TIPOTRANSACAO->SelectedText() + " e Origem " + std::to_string(linha.Origem) +
                        ". Para alterá-la, use o botão Editar na listagem.",
                    "dv" + coluna, ClasseErroICMS("dv" + coluna), "edt" + coluna});
        return false;
    }
    // After a REPLACE the snapshot is read again under the same key, so it matches the row just
    // written.
    if (substitui)
        LinhaICMSCarregada.Rele(dm, {chave.NCM, chave.TipoOperacao, chave.UF, chave.Regime, chave.TipoTransacao,
                                     chave.Origem});
    return true;
}

}  // namespace vs
