#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"

#include <exception>

#include "core/Formatacao.h"
#include "core/Log.h"
#include "core/Navegacao.h"
#include "core/ScriptsNotificacao.h"
#include "core/UserSession.h"
#include "pages/Base_NCM_Ed/ChavesNCM.h"
#include "pages/Base_NCM_Ed/ListagensNCM.h"
#include "pages/comum/GruposCampos.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/UserMessage.h"
#include "platform/db/ZTransaction.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Escape.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"
#include "platform/web/IWApplication.h"

namespace vs {
namespace {

// MySQL's error number for a key that is already taken.
constexpr unsigned kChaveDuplicada = 1062;

constexpr char kTituloCadastro[] = "Cadastro de NCM";
constexpr char kIconeAlerta[] = "fas fa-exclamation-circle";
constexpr char kClasseDescricao[] = "form-group col col-xs-12 col-sm-12 col-md-8 col-lg-9";
constexpr char kClasseDescricaoErro[] = "form-group has-error col col-xs-12 col-sm-12 col-md-8 col-lg-9";

TDM& DM()
{
    return *UserSession()->DM;
}

// Whether the save that raised `erro` may have been stored all the same.
bool GravacaoIncerta(const std::exception_ptr& erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        return MayHaveBeenApplied(e);
    } catch (...) {
        return false;
    }
}

}  // namespace

TfrmBase_NCM_Ed::TfrmBase_NCM_Ed() : TfrmPadrao("TfrmBase_NCM_Ed")
{
    BindComponent("edtNCM_CODIGO", edtNCM_CODIGO);
    BindComponent("edtNCM_DESCRICAO", edtNCM_DESCRICAO);
    BindComponent("edtNCM_STATUS", edtNCM_STATUS);
    BindComponent("btnSalvar", btnSalvar);
    BindComponent("btnCancelar", btnCancelar);
    BindComponent("BTNCONFEXCLUSAO", BTNCONFEXCLUSAO);
    BindComponent("lblTIC_UF", lblTIC_UF);
    BindComponent("lblTribICMS", lblTribICMS);
    BindComponent("lblTribPIS", lblTribPIS);
    BindComponent("lblGTIN", lblGTIN);
    RegisterHandler("frmBase_NCM_EdShow", &TfrmBase_NCM_Ed::frmBase_NCM_EdShow);
    RegisterHandler("frmBase_NCM_EdRefreshForm", &TfrmBase_NCM_Ed::frmBase_NCM_EdRefreshForm);
    RegisterHandler("IWBTNACAOAsyncClick", &TfrmBase_NCM_Ed::IWBTNACAOAsyncClick);
    RegisterHandler("BTNCONFEXCLUSAOAsyncClick", &TfrmBase_NCM_Ed::BTNCONFEXCLUSAOAsyncClick);
    RegisterHandler("btnSalvarAsyncClick", &TfrmBase_NCM_Ed::btnSalvarAsyncClick);
    RegisterHandler("btnCancelarAsyncClick", &TfrmBase_NCM_Ed::btnCancelarAsyncClick);
    RegisterHandler("edtNCM_CODIGOAsyncChange", &TfrmBase_NCM_Ed::edtNCM_CODIGOAsyncChange);
    RegisterHandler("edtNCM_CODIGOAsyncExit", &TfrmBase_NCM_Ed::edtNCM_CODIGOAsyncExit);
    RegisterHandler("edtNCM_DESCRICAOAsyncChange", &TfrmBase_NCM_Ed::edtNCM_DESCRICAOAsyncChange);
    RegistraDialogoICMS();
    RegistraDialogoPIS();
    RegistraDialogoGTIN();
}

// ---- showing and refreshing -----------------------------------------------------------

void TfrmBase_NCM_Ed::frmBase_NCM_EdShow()
{
    TfrmUserSession* sessao = UserSession();
    Inserindo = sessao->Acao == "I";
    const std::string& uf = sessao->FiltroUF;
    lblTIC_UF->SetCaption(uf.empty() ? std::string() : " - <b>" + HtmlEscape(uf) + "</b>");
    const std::vector<std::string> partes = SplitString(sessao->Chave, ";");
    if (Inserindo)
        MostraInclusao(partes);
    else
        MostraEdicao(partes.front());
    // The listings are not built here: a page shown is always drawn next (the event that
    // opened it answers with a reload), and every draw runs frmBase_NCM_EdRefreshForm
    // first, which builds them from the database of that moment. Built here as well, they
    // would be read twice and the first result never seen.
}

// Only a key of two parts or more (a notification's "<code>;NCM") brings a code along,
// without the blanks it may carry at its ends, which a new code may not hold (and the
// read-only edit could not lose).
void TfrmBase_NCM_Ed::MostraInclusao(const std::vector<std::string>& partes)
{
    if (partes.size() >= 2) {
        CodigoNCM = Trim(partes[0]);
        edtNCM_CODIGO->SetText(CodigoNCM);
        edtNCM_CODIGO->SetReadOnly(true);
        edtNCM_DESCRICAO->SetFocus();
    } else {
        edtNCM_CODIGO->SetText("");
        edtNCM_CODIGO->SetReadOnly(false);
        edtNCM_CODIGO->SetFocus();
    }
    edtNCM_DESCRICAO->SetText("");
    edtNCM_STATUS->SetItemIndex(IndiceValor(edtNCM_STATUS->Items(), "0"));
}

// Loads the header of `codigo`. A code that is not filed (deleted meanwhile, or a key
// made up) sends the user back to the NCM list with a notification. From then on the
// page keys everything by the code as filed, which the database found for `codigo`
// whatever its case and trailing blanks.
void TfrmBase_NCM_Ed::MostraEdicao(const std::string& codigo)
{
    CodigoNCM = codigo;
    TZQuery& query = DM().qryConsulta2;
    const auto naoCadastrado = [&] {
        AddToInitProc(NotificaErro(kTituloCadastro, "O NCM " + codigo + " não está cadastrado.", kIconeAlerta, "4000"));
        AbreFormulario("Base_NCM");
    };
    if (!CabecalhoCarregado.Carrega(DM(), {codigo})) {
        naoCadastrado();
        return;
    }
    query.SetSQL({"SELECT", "COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,",
                  "COALESCE(NCM_DESCRICAO,'') AS NCM_DESCRICAO,", "COALESCE(NCM_STATUS,1) AS NCM_STATUS",
                  "FROM NCM", "WHERE NCM_CODIGO = :NCM_CODIGO"});
    query.ParamByName("NCM_CODIGO").AsString(CodigoNCM);
    query.Open();
    if (query.Eof()) {
        query.Close();
        naoCadastrado();
        return;
    }
    CodigoNCM = query.FieldByName("NCM_CODIGO").AsString();
    edtNCM_CODIGO->SetText(CodigoNCM);
    edtNCM_CODIGO->SetReadOnly(true);
    edtNCM_DESCRICAO->SetText(query.FieldByName("NCM_DESCRICAO").AsString());
    edtNCM_STATUS->SetItemIndex(
        IndiceValor(edtNCM_STATUS->Items(), std::to_string(query.FieldByName("NCM_STATUS").AsInteger())));
    query.Close();
    edtNCM_DESCRICAO->SetFocus();
}

void TfrmBase_NCM_Ed::frmBase_NCM_EdRefreshForm()
{
    CarregaListagens();
}

void TfrmBase_NCM_Ed::CarregaListagens()
{
    CarregaTributacaoICMS();
    CarregaTributacaoPIS();
    CarregaGTIN();
}

void TfrmBase_NCM_Ed::CarregaTributacaoICMS()
{
    lblTribICMS->SetCaption(MontaListagemICMS(DM().qryConsulta3, CodigoNCM, UserSession()->FiltroUF));
}

void TfrmBase_NCM_Ed::CarregaTributacaoPIS()
{
    lblTribPIS->SetCaption(MontaListagemPIS(DM().qryConsulta3, CodigoNCM));
}

void TfrmBase_NCM_Ed::CarregaGTIN()
{
    lblGTIN->SetCaption(MontaListagemGTIN(DM().qryConsulta3, CodigoNCM));
}

// ---- the listings' buttons ------------------------------------------------------------

// "E" opens the row's dialog, "X" asks before deleting it. A key that names no row (of
// another kind, with parts missing or left over, or an integer part that is not one)
// does nothing.
void TfrmBase_NCM_Ed::IWBTNACAOAsyncClick()
{
    if (!TrataAcaoPadrao())
        return;
    const TfrmUserSession* sessao = UserSession();
    const TChaveLinha chave = LeChaveLinha(sessao->Chave);
    if (std::holds_alternative<std::monostate>(chave))
        return;
    if (sessao->Acao == "E") {
        if (const auto* icms = std::get_if<TChaveICMS>(&chave))
            EditaTribICMS(icms->NCM, icms->TipoOperacao, icms->UF, icms->Regime, icms->TipoTransacao, icms->Origem);
        else if (const auto* pis = std::get_if<TChavePIS>(&chave))
            EditaTribPIS(pis->NCM, pis->TipoOperacao, pis->Regime, pis->TipoTransacao);
        else if (const auto* gtin = std::get_if<TChaveGTIN>(&chave))
            EditaGTIN(gtin->NCM, gtin->GTIN);
    } else if (sessao->Acao == "X") {
        PerguntaExclusao(sessao->Chave, "Confirma exclusão do registro selecionado?", "BTNCONFEXCLUSAO");
    }
}

// Deletes the row whose "Excluir" put the question, whatever the session did since. A
// failure says why, for as long as the saves' notices stay.
void TfrmBase_NCM_Ed::BTNCONFEXCLUSAOAsyncClick()
{
    const std::optional<std::string> chave = ChaveExclusao();
    if (!chave)
        return;
    try {
        ExcluiLinha(*chave);
    } catch (const std::exception& e) {
        GravaLog(std::string("TfrmBase_NCM_Ed.BTNCONFEXCLUSAOAsyncClick: ") + e.what());
        AddToInitProc(NotificaErro("Exclusão de Tributação", FailureNotice("Não foi possível exclusão do registro!", e),
                                   "none", "4000"));
    }
}

// The number of rows deleted is not looked at: a row that another session deleted first
// is gone all the same.
void TfrmBase_NCM_Ed::ExcluiLinha(const std::string& texto)
{
    TZQuery& query = DM().qryComando2;
    const TChaveLinha chave = LeChaveLinha(texto);
    if (const auto* icms = std::get_if<TChaveICMS>(&chave)) {
        query.SetSQL({"DELETE FROM NCM_TRIBUTACAO_ICMSIPI", "WHERE NCM_CODIGO = :NCM_CODIGO",
                      "AND TIC_TIPOOPERACAO = :TIC_TIPOOPERACAO", "AND TIC_UF = :TIC_UF",
                      "AND TIC_REGIME = :TIC_REGIME", "AND TIC_TIPOTRANSACAO = :TIC_TIPOTRANSACAO",
                      "AND TIC_ORIGEM = :TIC_ORIGEM"});
        query.ParamByName("NCM_CODIGO").AsString(icms->NCM);
        query.ParamByName("TIC_TIPOOPERACAO").AsInteger(icms->TipoOperacao);
        query.ParamByName("TIC_UF").AsString(icms->UF);
        query.ParamByName("TIC_REGIME").AsInteger(icms->Regime);
        query.ParamByName("TIC_TIPOTRANSACAO").AsInteger(icms->TipoTransacao);
        query.ParamByName("TIC_ORIGEM").AsInteger(icms->Origem);
        query.ExecSQL();
        CarregaTributacaoICMS();
        AddToInitProc(NotificaSucesso("Exclusão de Tributação", "Tributação de ICMS/IPI excluída com sucesso!",
                                      "far fa-check-circle", "2000"));
    } else if (const auto* pis = std::get_if<TChavePIS>(&chave)) {
        query.SetSQL({"DELETE FROM NCM_TRIBUTACAO_PISCOFINS", "WHERE NCM_CODIGO = :NCM_CODIGO",
                      "AND TPC_TIPOOPERACAO = :TPC_TIPOOPERACAO", "AND TPC_REGIME = :TPC_REGIME",
                      "AND TPC_TIPOTRANSACAO = :TPC_TIPOTRANSACAO"});
        query.ParamByName("NCM_CODIGO").AsString(pis->NCM);
        query.ParamByName("TPC_TIPOOPERACAO").AsInteger(pis->TipoOperacao);
        query.ParamByName("TPC_REGIME").AsInteger(pis->Regime);
        query.ParamByName("TPC_TIPOTRANSACAO").AsInteger(pis->TipoTransacao);
        query.ExecSQL();
        CarregaTributacaoPIS();
        AddToInitProc(NotificaSucesso("Exclusão de Tributação", "Tributação de PIS/COFINS excluída com sucesso!",
                                      "far fa-check-circle", "2000"));
    } else if (const auto* gtin = std::get_if<TChaveGTIN>(&chave)) {
        query.SetSQL({"DELETE FROM NCM_GTIN", "WHERE NCM_CODIGO = :NCM_CODIGO", "AND GTI_CODIGO = :GTI_CODIGO"});
        query.ParamByName("NCM_CODIGO").AsString(gtin->NCM);
        query.ParamByName("GTI_CODIGO").AsString(gtin->GTIN);
        query.ExecSQL();
        CarregaGTIN();
        AddToInitProc(
            NotificaSucesso("Exclusão de EAN/GTIN", "EAN/GTIN excluído com sucesso!", "far fa-check-circle", "2000"));
    }
}

// ---- the header -----------------------------------------------------------------------

void TfrmBase_NCM_Ed::btnSalvarAsyncClick()
{
    if (Trim(edtNCM_DESCRICAO->Text()).empty()) {
        AddToInitProc(NotificaErro(kTituloCadastro, "Informe uma Descrição para o NCM", kIconeAlerta, "4000"));
        MudaClasseGrupo("dvNCM_DESCRICAO", kClasseDescricaoErro);
        edtNCM_DESCRICAO->SetFocus();
        return;
    }
    if (Inserindo) {
        if (const std::string motivo = MotivoRecusaCodigo(); !motivo.empty()) {
            RecusaCodigo(motivo);
            return;
        }
    }
    try {
        NumaTransacao([this] {
            GravarNCM();
            return true;
        });
    } catch (const ENCMJaCadastrado& e) {
        RecusaCodigo(e.what());
        return;
    } catch (const ENCMAlterado& e) {
        AddToInitProc(NotificaErro(kTituloCadastro, e.what(), kIconeAlerta, "4000"));
        return;
    } catch (const std::exception& e) {
        // Nothing written (or, when the answer of the commit was lost, maybe all of it):
        // the page stays with what was typed.
        GravaLog(std::string("TfrmBase_NCM_Ed.btnSalvarAsyncClick: ") + e.what());
        AddToInitProc(NotificaErro(kTituloCadastro, FailureNotice("Não foi possível salvar o NCM.", e), kIconeAlerta,
                                   "4000"));
        return;
    }
    AbreFormulario("Base_NCM");
}

// Once the header is on file its code is CodigoNCM, which keys every later write: the
// code edit turns read-only, and what it may still hold or be sent is not read again.
void TfrmBase_NCM_Ed::GravarNCM()
{
    TZQuery& query = DM().qryComando1;
    const TDateTime agora = Now();
    const std::string codigo = Inserindo ? edtNCM_CODIGO->Text() : CodigoNCM;
    if (Inserindo) {
        query.SetSQL({"INSERT INTO NCM (", "NCM_CODIGO,", "NCM_DESCRICAO,", "NCM_STATUS,", "NCM_DATACADASTRO,",
                      "NCM_DATAULTIMAALTERACAO", ") VALUES (", ":NCM_CODIGO,", ":NCM_DESCRICAO,", ":NCM_STATUS,",
                      ":NCM_DATACADASTRO,", ":NCM_DATAULTIMAALTERACAO", ")"});
        query.ParamByName("NCM_DATACADASTRO").AsDateTime(agora);
    } else {
        switch (CabecalhoCarregado.Confere(DM())) {
        case TConferencia::Inalterada:
            break;
        case TConferencia::Alterada:
            throw ENCMAlterado("Outro usuário alterou este NCM depois que ele foi aberto aqui: nada foi salvo. "
                               "Reabra o NCM para ver como ele está agora.");
        case TConferencia::Excluida:
            throw ENCMAlterado("Este NCM foi excluído por outro usuário: nada foi salvo.");
        case TConferencia::Incerta:
            throw ENCMAlterado("A gravação anterior deste NCM pode ter sido concluída: nada foi salvo agora. "
                               "Reabra o NCM para conferir como ele ficou.");
        }
        query.SetSQL({"UPDATE NCM SET", "NCM_DESCRICAO = :NCM_DESCRICAO,", "NCM_STATUS = :NCM_STATUS,",
                      "NCM_DATAULTIMAALTERACAO = :NCM_DATAULTIMAALTERACAO", "WHERE NCM_CODIGO = :NCM_CODIGO;"});
    }
    std::int32_t status = 0;
    if (!TryStrToInt(edtNCM_STATUS->SelectedValue(), status))
        status = 0;
    query.ParamByName("NCM_CODIGO").AsString(codigo);
    query.ParamByName("NCM_DESCRICAO").AsString(UpperCase(Trim(edtNCM_DESCRICAO->Text())));
    query.ParamByName("NCM_STATUS").AsInteger(status);
    query.ParamByName("NCM_DATAULTIMAALTERACAO").AsDateTime(agora);
    try {
        query.ExecSQL();
    } catch (const EDatabaseError& e) {
        if (Inserindo && ChaveDuplicada(e))
            throw ENCMJaCadastrado("O NCM " + codigo + " já está cadastrado.");
        throw;
    }
    // What the next save of the header compares with: this page's own write.
    CabecalhoCarregado.Rele(DM(), {codigo});
    CodigoNCM = codigo;
    Inserindo = false;
    edtNCM_CODIGO->SetReadOnly(true);
}

bool TfrmBase_NCM_Ed::NumaTransacao(const std::function<bool()>& grava)
{
    const bool inserindo = Inserindo;
    const std::string codigoAnterior = CodigoNCM;
    const bool somenteLeitura = edtNCM_CODIGO->ReadOnly();
    TZTransaction transacao(DM().conConexao);
    try {
        const bool gravou = grava();
        transacao.Commit();
        ConfirmaLinhas();
        return gravou;
    } catch (...) {
        // Nothing of this save stays: the page goes on as it was (creating its NCM, if it
        // was). Unless the commit's answer was lost: then the rows it wrote may be stored.
        Inserindo = inserindo;
        CodigoNCM = codigoAnterior;
        edtNCM_CODIGO->SetReadOnly(somenteLeitura);
        DescartaLinhas(GravacaoIncerta(std::current_exception()));
        throw;
    }
}

void TfrmBase_NCM_Ed::ConfirmaLinhas()
{
    for (TLinhaCarregada* linha : {&CabecalhoCarregado, &LinhaICMSCarregada, &LinhaPISCarregada, &LinhaGTINCarregada})
        linha->Confirma();
}

void TfrmBase_NCM_Ed::DescartaLinhas(bool incerta)
{
    for (TLinhaCarregada* linha : {&CabecalhoCarregado, &LinhaICMSCarregada, &LinhaPISCarregada, &LinhaGTINCarregada})
        linha->Descarta(incerta);
}

TGravacao TfrmBase_NCM_Ed::GravaComCabecalho(const std::function<bool()>& grava)
{
    if (Inserindo) {
        if (const std::string motivo = MotivoRecusaCodigo(); !motivo.empty()) {
            RecusaCodigo(motivo);
            return TGravacao::CodigoRecusado;
        }
    }
    try {
        const bool gravou = NumaTransacao([&] {
            if (Inserindo)
                GravarNCM();
            return grava();
        });
        return gravou ? TGravacao::Gravada : TGravacao::Recusada;
    } catch (const ENCMJaCadastrado& e) {
        RecusaCodigo(e.what());
        return TGravacao::CodigoRecusado;
    }
}

TGravacao TfrmBase_NCM_Ed::GravaDoDialogo(const std::function<bool()>& grava, const std::string& botao,
                                          const std::string& titulo, const std::string& falha)
{
    try {
        return GravaComCabecalho(grava);
    } catch (const std::exception& e) {
        GravaLog("TfrmBase_NCM_Ed." + botao + "AsyncClick: " + e.what());
        AddToInitProc(NotificaErro(titulo, FailureNotice(falha, e), kIconeAlerta, "4000"));
        return TGravacao::Recusada;
    }
}

bool TfrmBase_NCM_Ed::LinhaComoCarregada(const TLinhaCarregada& linha, const std::string& titulo,
                                         const TAvisosLinha& avisos, void (TfrmBase_NCM_Ed::*recarrega)())
{
    const char* aviso = nullptr;
    switch (linha.Confere(DM())) {
    case TConferencia::Inalterada:
        return true;
    case TConferencia::Alterada:
        aviso = avisos.alterada;
        break;
    case TConferencia::Excluida:
        aviso = avisos.excluida;
        break;
    case TConferencia::Incerta:
        aviso = avisos.incerta;
        break;
    }
    AddToInitProc(NotificaErro(titulo, aviso, kIconeAlerta, "4000"));
    (this->*recarrega)();
    return false;
}

// The code travels in the listings' row keys and in the action string, whose
// separators it must not hold, or its rows could never be opened or deleted. Blanks at
// its ends would be filed, though the list shows the code as if they were not there.
std::string TfrmBase_NCM_Ed::MotivoRecusaCodigo() const
{
    const std::string& codigo = edtNCM_CODIGO->Text();
    if (Trim(codigo).empty())
        return "Informe um Código para o NCM";
    if (!CodigoCabeNaChave(codigo))
        return "O Código do NCM não pode conter \";\" nem \"|\"";
    if (TrimView(codigo) != codigo)
        return "O Código do NCM não pode começar nem terminar com espaços";
    return {};
}

void TfrmBase_NCM_Ed::RecusaCodigo(const std::string& mensagem)
{
    AddToInitProc(NotificaErro(kTituloCadastro, mensagem, kIconeAlerta, "4000"));
    MudaClasseGrupo("dvNCM_CODIGO", "form-group has-error");
    edtNCM_CODIGO->SetFocus();
}

bool ChaveDuplicada(const EDatabaseError& erro)
{
    return erro.ErrorCode() == kChaveDuplicada;
}

void TfrmBase_NCM_Ed::btnCancelarAsyncClick()
{
    AbreFormulario("Base_NCM");
}

// ---- field groups ---------------------------------------------------------------------

void TfrmBase_NCM_Ed::edtNCM_CODIGOAsyncChange()
{
    MudaClasseGrupo("dvNCM_CODIGO", "form-group");
}

void TfrmBase_NCM_Ed::edtNCM_CODIGOAsyncExit()
{
    if (Trim(edtNCM_CODIGO->Text()).empty())
        MudaClasseGrupo("dvNCM_CODIGO", "form-group has-error");
}

void TfrmBase_NCM_Ed::edtNCM_DESCRICAOAsyncChange()
{
    MudaClasseGrupo("dvNCM_DESCRICAO", kClasseDescricao);
}

}  // namespace vs
