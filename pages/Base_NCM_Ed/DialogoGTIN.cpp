// The EAN/GTIN barcode dialog of the NCM editor ("ModalGTIN"): one barcode of the
// page's NCM with its product description. A barcode is filed under one NCM at most;
// its check digit is not tested.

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
#include "platform/rtl/Text.h"
#include "platform/web/IWApplication.h"

namespace vs {
namespace {

constexpr char kTitulo[] = "Cadastro de GTIN";
constexpr char kIconeAlerta[] = "fas fa-exclamation-circle";
constexpr char kAbreModal[] = "$('#ModalGTIN').modal('show');";
constexpr char kFechaModal[] = "$('#ModalGTIN').modal('hide');";
constexpr char kClasseRepouso[] = "form-group col col-auto";
constexpr char kClasseCodigo[] = "form-group";
constexpr char kClasseCodigoErro[] = "form-group has-error col col-auto";
constexpr char kClasseDescricao[] = "form-group col col-xs-12 col-sm-12 col-md-8 col-lg-9";
constexpr char kClasseDescricaoErro[] = "form-group has-error col col-xs-12 col-sm-12 col-md-8 col-lg-9";
constexpr char kCodigoInvalido[] = "Informe um Código de Barras válido";

// The lengths of the GTIN family: GTIN-8 up to GTIN-14.
constexpr std::size_t kMinimoDigitos = 8;
constexpr std::size_t kMaximoDigitos = 14;

}  // namespace

void TfrmBase_NCM_Ed::RegistraDialogoGTIN()
{
    BindComponent("edtGTI_CODIGO", edtGTI_CODIGO);
    BindComponent("edtGTI_DESCRICAO", edtGTI_DESCRICAO);
    BindComponent("btnSalvarGTIN", btnSalvarGTIN);
    BindComponent("btnCancelarGTIN", btnCancelarGTIN);
    BindComponent("btnIncluiGTIN", btnIncluiGTIN);
    RegisterHandler("btnIncluiGTINAsyncClick", &TfrmBase_NCM_Ed::btnIncluiGTINAsyncClick);
    RegisterHandler("edtGTI_CODIGOAsyncChange", &TfrmBase_NCM_Ed::edtGTI_CODIGOAsyncChange);
    RegisterHandler("edtGTI_DESCRICAOAsyncChange", &TfrmBase_NCM_Ed::edtGTI_DESCRICAOAsyncChange);
    RegisterHandler("btnCancelarGTINAsyncClick", &TfrmBase_NCM_Ed::btnCancelarGTINAsyncClick);
    RegisterHandler("btnSalvarGTINAsyncClick", &TfrmBase_NCM_Ed::btnSalvarGTINAsyncClick);
}

// A new code whose save was sent back to the NCM's code comes back as typed.
void TfrmBase_NCM_Ed::btnIncluiGTINAsyncClick()
{
    ChaveGTINCarregada.reset();
    LinhaGTINCarregada.Esquece();
    if (!std::exchange(GTINAguardaCodigo, false)) {
        edtGTI_CODIGO->SetText("");
        edtGTI_DESCRICAO->SetText("");
    }
    edtGTI_CODIGO->SetEnabled(true);
    MudaClasseGrupo("dvGTI_CODIGO", kClasseRepouso);
    MudaClasseGrupo("dvGTI_DESCRICAO", kClasseRepouso);
    WebApplication()->CallBackResponse().AddJavaScriptToExecute(kAbreModal);
    edtGTI_CODIGO->SetFocus();
}

// A row that another session deleted meanwhile is not opened: the user is told, and the
// listing shows what is filed now.
void TfrmBase_NCM_Ed::EditaGTIN(const std::string& NCM, const std::string& GTIN)
{
    TDM& dm = *UserSession()->DM;
    TZQuery& query = dm.qryConsulta2;
    ChaveGTINCarregada.reset();
    LinhaGTINCarregada.Esquece();
    GTINAguardaCodigo = false;
    const auto naoCadastrado = [this] {
        AddToInitProc(
            NotificaErro(kTitulo, "O Código de Barras selecionado não está mais cadastrado.", kIconeAlerta, "4000"));
        CarregaGTIN();
    };
    try {
        if (!LinhaGTINCarregada.Carrega(dm, {NCM, GTIN})) {
            naoCadastrado();
            return;
        }
        query.SetSQL({"SELECT", "COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,", "COALESCE(GTI_CODIGO,'') AS GTI_CODIGO,",
                      "COALESCE(GTI_DESCRICAO,'') AS GTI_DESCRICAO", "FROM NCM_GTIN",
                      "WHERE NCM_CODIGO = :NCM_CODIGO", "AND GTI_CODIGO = :GTI_CODIGO"});
        query.ParamByName("NCM_CODIGO").AsString(NCM);
        query.ParamByName("GTI_CODIGO").AsString(GTIN);
        query.Open();
        query.First();
        if (query.Eof()) {
            query.Close();
            LinhaGTINCarregada.Esquece();
            naoCadastrado();
            return;
        }
        edtGTI_CODIGO->SetText(query.FieldByName("GTI_CODIGO").AsString());
        edtGTI_CODIGO->SetEnabled(false);
        edtGTI_DESCRICAO->SetText(query.FieldByName("GTI_DESCRICAO").AsString());
        ChaveGTINCarregada = TChaveGTIN{query.FieldByName("NCM_CODIGO").AsString(), edtGTI_CODIGO->Text()};
        MudaClasseGrupo("dvGTI_CODIGO", kClasseRepouso);
        MudaClasseGrupo("dvGTI_DESCRICAO", kClasseRepouso);
        WebApplication()->CallBackResponse().AddJavaScriptToExecute(kAbreModal);
        edtGTI_DESCRICAO->SetFocus();
    } catch (const std::exception& e) {
        GravaLog(std::string("EditaGTIN: ") + e.what());
        ChaveGTINCarregada.reset();
        LinhaGTINCarregada.Esquece();
    }
    query.Close();
}

void TfrmBase_NCM_Ed::edtGTI_CODIGOAsyncChange()
{
    MudaClasseGrupo("dvGTI_CODIGO", kClasseCodigo);
}

void TfrmBase_NCM_Ed::edtGTI_DESCRICAOAsyncChange()
{
    MudaClasseGrupo("dvGTI_DESCRICAO", kClasseDescricao);
}

void TfrmBase_NCM_Ed::btnCancelarGTINAsyncClick()
{
    WebApplication()->CallBackResponse().AddJavaScriptToExecute(kFechaModal);
}

// The checks in order: the code's digits (whatever else the edit holds is dropped), the
// description, then, with the header written when the NCM is new, that no other NCM
// files the code. A write the database refuses leaves the dialog open with what was
// typed, writes nothing, and tells the user. A refusal of the new NCM's code closes the
// dialog, so that the code behind it can be mended.
void TfrmBase_NCM_Ed::btnSalvarGTINAsyncClick()
{
    const std::string digitos = SomenteNumeros(edtGTI_CODIGO->Text());
    if (digitos.size() < kMinimoDigitos || digitos.size() > kMaximoDigitos) {
        RecusaGTIN(kCodigoInvalido, "dvGTI_CODIGO", kClasseCodigoErro, edtGTI_CODIGO);
        return;
    }
    const std::string descricao = UpperCase(Trim(edtGTI_DESCRICAO->Text()));
    if (descricao.empty()) {
        RecusaGTIN("Informe uma Descrição do Produto para o Código de Barras", "dvGTI_DESCRICAO", kClasseDescricaoErro,
                   edtGTI_DESCRICAO);
        return;
    }
    const TGravacao gravacao = GravaDoDialogo([&] { return GravaGTIN(digitos, descricao); }, "btnSalvarGTIN",
                                              kTitulo, "Não foi possível gravar o Código de Barras!");
    if (gravacao == TGravacao::Recusada)
        return;
    if (gravacao == TGravacao::Gravada)
        CarregaGTIN();
    else
        GTINAguardaCodigo = !ChaveGTINCarregada;
    WebApplication()->CallBackResponse().AddJavaScriptToExecute(kFechaModal);
}

// REPLACE over the barcode the dialog loaded, under the key it loaded, while it is stored
// as it was loaded; a new one is INSERTed, so that a code this NCM files already is
// refused instead of having its description replaced.
bool TfrmBase_NCM_Ed::GravaGTIN(const std::string& digitos, const std::string& descricao)
{
    const bool substitui = ChaveGTINCarregada.has_value();
    const TChaveGTIN chave = substitui ? *ChaveGTINCarregada : TChaveGTIN{CodigoNCM, digitos};
    if (substitui &&
        !LinhaComoCarregada(LinhaGTINCarregada, kTitulo,
                            {"Outro usuário alterou este Código de Barras depois que ele foi aberto aqui: nada foi "
                             "gravado. Reabra-o pelo botão Editar na listagem.",
                             "Este Código de Barras foi excluído por outro usuário: nada foi gravado.",
                             "A gravação anterior deste Código de Barras pode ter sido concluída: nada foi gravado "
                             "agora. Reabra-o pelo botão Editar na listagem para conferir."},
                            &TfrmBase_NCM_Ed::CarregaGTIN))
        return false;
    TDM& dm = *UserSession()->DM;
    TZQuery& consulta = dm.qryConsulta2;
    consulta.SetSQL({"SELECT COALESCE(NCM_CODIGO,'') AS NCM_CODIGO", "FROM NCM_GTIN", "WHERE GTI_CODIGO = :GTI_CODIGO",
                     "AND NCM_CODIGO <> :NCM_CODIGO"});
    consulta.ParamByName("GTI_CODIGO").AsString(chave.GTIN);
    consulta.ParamByName("NCM_CODIGO").AsString(chave.NCM);
    consulta.Open();
    if (!consulta.Eof()) {
        const std::string outro = consulta.FieldByName("NCM_CODIGO").AsString();
        consulta.Close();
        RecusaGTIN("O Código de Barras informado já está vinculado ao NCM " + outro, "dvGTI_CODIGO", kClasseCodigoErro,
                   edtGTI_CODIGO);
        return false;
    }
    consulta.Close();
    TZQuery& comando = dm.qryComando1;
    comando.SetSQL({substitui ? "REPLACE INTO NCM_GTIN (" : "INSERT INTO NCM_GTIN (", "NCM_CODIGO,", "GTI_CODIGO,",
                    "GTI_DESCRICAO,", "GTI_DATAULTIMAALTERACAO", ") VALUES (", ":NCM_CODIGO,", ":GTI_CODIGO,",
                    ":GTI_DESCRICAO,", ":GTI_DATAULTIMAALTERACAO", ")"});
    comando.ParamByName("NCM_CODIGO").AsString(chave.NCM);
    comando.ParamByName("GTI_CODIGO").AsString(chave.GTIN);
    comando.ParamByName("GTI_DESCRICAO").AsString(descricao);
    comando.ParamByName("GTI_DATAULTIMAALTERACAO").AsDateTime(Now());
    try {
        comando.ExecSQL();
    } catch (const EDatabaseError& e) {
        if (substitui || !ChaveDuplicada(e))
            throw;
        RecusaGTIN("O Código de Barras " + digitos +
                       " já está cadastrado neste NCM. Para alterar a descrição, use o botão Editar na listagem.",
                   "dvGTI_CODIGO", kClasseCodigoErro, edtGTI_CODIGO);
        return false;
    }
    if (substitui)
        LinhaGTINCarregada.Rele(dm, {chave.NCM, chave.GTIN});
    return true;
}

void TfrmBase_NCM_Ed::RecusaGTIN(const std::string& mensagem, const char* grupo, const char* classe,
                                 TIWControl* controle)
{
    AddToInitProc(NotificaErro(kTitulo, mensagem, kIconeAlerta, "4000"));
    MudaClasseGrupo(grupo, classe);
    controle->SetFocus();
}

}  // namespace vs
