/*
 * Runs the sign-in form: it checks the two fields, then, under the limits on repeated failures,
 * looks the user up and checks the password. A user of type 1 opens the administrator start page.
 * Any other user opens his only active account, is told he has none, or is shown a chooser of his
 * accounts. The chooser's links write a pick that IWBTNACAOAsyncClick reads. EscolhaOferecida is
 * set only when the chooser is shown and cleared on every sign-in click, so a pick is taken only
 * then, and the account must still belong to the user.
 */
#include "core/Acesso.h"

#include "core/AcaoPagina.h"
#include "core/AcessoConsultas.h"
#include "core/Configuracao.h"
#include "core/Formatacao.h"
#include "core/LimiteAcesso.h"
#include "core/Log.h"
#include "core/Navegacao.h"
#include "core/ScriptsDialogo.h"
#include "core/ScriptsNotificacao.h"
#include "core/UserSession.h"
#include "core/VezesDeVerificacao.h"
#include "platform/db/UserMessage.h"
#include "platform/rtl/Escape.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"
#include "platform/web/IWApplication.h"
#include "platform/web/http/ClientAddress.h"

#include <exception>

namespace vs {
namespace {

constexpr char kTitulo[] = "Login";
constexpr char kIconeCartao[] = "fas fa-id-card";
constexpr char kIconeMao[] = "fas fa-hand-paper";
constexpr char kIconeErro[] = "fas fa-exclamation-circle";
constexpr char kCssNormal[] = "form-control input-border-bottom";
constexpr char kCssErro[] = "form-control form-control-danger";
constexpr char kEscondeAguarde[] = "Aguarde('false');";
constexpr char kUsuarioInvalido[] = "Usuário e/ou Senha inválido(s)!";

void EscondeAguarde()
{
    WebApplication()->ExecuteJS(kEscondeAguarde);
}

// The link passes "H" and the code, the second and third parts LeEscolhaConta reads; the text is
// escaped so that account data is shown as text.
std::string Celula(std::int32_t codigo, const std::string& texto)
{
    return "<td><a href=\"javascript:SetaCrud('H','" + std::to_string(codigo) + "');\">" + HtmlEscape(texto) +
           "</td>";
}

// Logs an address that the failure or busy answer just counted has locked out.
void RelataBloqueio(bool bloqueado, const std::string& endereco)
{
    // Logs only when the register call reports that this answer locked the address out.
    if (bloqueado)
        GravaLog("Acesso: tentativas de entrada vindas de " + http::ClientKey(endereco) + " suspensas por " +
                 std::to_string(LimiteAcesso().BloqueioDoEndereco(endereco).count()) + " s depois de falhas seguidas.");
}

TLimiteAcesso::TUsuarios Codigos(const std::vector<TUsuarioDoLogin>& usuarios)
{
    TLimiteAcesso::TUsuarios codigos;
    for (const auto& usuario : usuarios) codigos.push_back(usuario.Usuario.Codigo);
    return codigos;
}

// The user that `login` and `senha` name, looked up and checked under the limits on
// guessing, which count a failure or a busy answer; none when refused.
std::optional<TUsuarioEncontrado> Confere(TDM& dm, const std::string& login, const std::string& senha,
                                          const std::string& endereco)
{
    std::vector<TUsuarioDoLogin> usuarios = UsuariosDoLogin(dm, login);
    const TLimiteAcesso::TUsuarios codigos = Codigos(usuarios);
    // A user locked out under another of his spellings: his password is not looked at, and
    // the answer costs what a wrong password costs (a check against the fixed hash, a
    // failure counted), so it tells nothing of the text typed.
    if (!LimiteAcesso().Permite(codigos)) usuarios.clear();
    std::optional<TUsuarioEncontrado> usuario;
    try {
        usuario = ConfereSenha(usuarios, senha, endereco);
    } catch (const ESenhaOcupada&) {
        // Counted for an address whose checks fail: free busy answers would let a guesser
        // retry at once and keep the line full.
        RelataBloqueio(LimiteAcesso().RegistraOcupado(endereco), endereco);
        // Rethrown after counting, so the busy answer still reaches the caller.
        throw;
    }
    // Only a refusal counts a failure against the login, the user codes and the address.
    if (!usuario) RelataBloqueio(LimiteAcesso().RegistraFalha(login, codigos, endereco), endereco);
    return usuario;
}

std::string CpfCnpjFormatado(const std::string& documento)
{
    // The length is counted in UTF-16 units: 11 characters take the CPF mask, and any other length
    // takes the CNPJ mask.
    return FormataMascara(documento, Utf8ToUtf16(documento).size() == 11 ? "999.999.999-99" : "99.999.999/9999-99");
}

}  // namespace

TfrmAcesso::TfrmAcesso() : TIWAppForm("TfrmAcesso")
{
    BindComponent("btnAcessar", btnAcessar);
    BindComponent("edtUSR_EMAIL", edtUSR_EMAIL);
    BindComponent("edtUSR_SENHA", edtUSR_SENHA);
    BindComponent("grdAssinantes", grdAssinantes);
    BindComponent("IWACAO", IWACAO);
    BindComponent("IWBTNACAO", IWBTNACAO);
    RegisterHandler("frmAcessoShow", &TfrmAcesso::frmAcessoShow);
    RegisterHandler("btnAcessarAsyncClick", &TfrmAcesso::btnAcessarAsyncClick);
    RegisterHandler("edtUSR_EMAILAsyncChange", &TfrmAcesso::edtUSR_EMAILAsyncChange);
    RegisterHandler("edtUSR_SENHAAsyncChange", &TfrmAcesso::edtUSR_SENHAAsyncChange);
    RegisterHandler("IWBTNACAOAsyncClick", &TfrmAcesso::IWBTNACAOAsyncClick);
}

void TfrmAcesso::frmAcessoShow()
{
    SetTitle(UserSession()->Sistema->Nome + " | " + Title());
    edtUSR_EMAIL->SetFocus();
}

void TfrmAcesso::edtUSR_EMAILAsyncChange()
{
    // Clears the error style that RecusaCampoVazio sets, once the user edits the field.
    edtUSR_EMAIL->SetCss(kCssNormal);
}

void TfrmAcesso::edtUSR_SENHAAsyncChange()
{
    edtUSR_SENHA->SetCss(kCssNormal);
}

void TfrmAcesso::RecusaCampoVazio(TIWEdit& edit, const char* mensagem)
{
    edit.SetCss(kCssErro);
    EscondeAguarde();
    AddToInitProc(NotificaInfo(kTitulo, mensagem, kIconeCartao, "2000"));
    edit.SetFocus();
}

void TfrmAcesso::btnAcessarAsyncClick()
{
    // Cleared at every attempt, so a chooser from an earlier sign-in cannot be picked from until a
    // new one is shown.
    EscolhaOferecida = false;
    // A field of blanks only counts as empty; the login itself is used untrimmed later.
    if (Trim(edtUSR_EMAIL->Text()).empty()) {
        RecusaCampoVazio(*edtUSR_EMAIL, "Informe a ID ou E-mail para acesso!");
        return;
    }
    if (Trim(edtUSR_SENHA->Text()).empty()) {
        RecusaCampoVazio(*edtUSR_SENHA, "Informe a senha para acesso!");
        return;
    }
    try {
        Autentica();
    } catch (const std::exception& e) {
        GravaLog(std::string("TfrmAcesso.btnAcessarAsyncClick: ") + e.what());
        EscondeAguarde();
        AddToInitProc(NotificaErro(kTitulo, "Não foi possível autenticar o usuário! " + UserMessage(e), kIconeErro,
                                   "4000"));
        edtUSR_EMAIL->SetFocus();
    }
}

void TfrmAcesso::RecusaCredenciais()
{
    EscondeAguarde();
    AddToInitProc(NotificaErro(kTitulo, kUsuarioInvalido, kIconeMao, "4000"));
    edtUSR_SENHA->SetFocus();
}

void TfrmAcesso::Autentica()
{
    TfrmUserSession& sessao = *UserSession();
    TDM& dm = *sessao.DM;
    const std::string login = edtUSR_EMAIL->Text();
    // The client address is what the lockout and the failure counts are kept by.
    const std::string endereco = WebApplication()->IP();

    // An ID or address locked out after repeated failures gets the answer of wrong
    // credentials at once, without a look at the password.
    if (!LimiteAcesso().Permite(login, endereco)) {
        RecusaCredenciais();
        return;
    }

    // Checked after the lockout, so a locked-out request never reaches the user table; with an
    // empty table and no initial administrator configured, nobody can sign in.
    if (GaranteAdministradorInicial(dm, Configuracao().AdministradorInicial) ==
        TAdministradorInicial_Resultado::NaoConfigurado) {
        GravaLog("Acesso recusado: a tabela de usuários está vazia e faltam dados do administrador inicial "
                 "(seção [ADMIN] do config.ini).");
        EscondeAguarde();
        AddToInitProc(NotificaErro(kTitulo,
                                   "O servidor ainda não está configurado: faltam os dados do administrador inicial.",
                                   kIconeErro, "4000"));
        edtUSR_EMAIL->SetFocus();
        return;
    }

    // The password is looked at only here, after both earlier refusals.
    const std::optional<TUsuarioEncontrado> usuario = Confere(dm, login, edtUSR_SENHA->Text(), endereco);
    if (!usuario) {
        RecusaCredenciais();
        return;
    }
    LimiteAcesso().RegistraSucesso(login, usuario->Codigo);

    // The user is loaded before the id is renewed and before ContasAtivas, which reads his code
    // from the session.
    sessao.CarregaDadosUsuario(usuario->Codigo);
    // The session now holds a signed-in user: it leaves the id it had before, which
    // someone else may know (or have planted), for a new one.
    WebApplication()->RenewSessionId();
    // Type 1 opens the administrator's start page with account 0 loaded, and no account is chosen.
    if (usuario->Tipo == 1) {
        sessao.CarregaDadosAssinante(0);
        AbreFormulario("Inicio_Administrador");
        return;
    }

    const std::vector<std::int32_t> contas = ContasAtivas(dm, sessao.Sistema->Usuario->Codigo);
    // One active account opens at once; none leaves the form with a note; several show the
    // chooser.
    if (contas.size() == 1) {
        sessao.CarregaDadosAssinante(contas.front());
        AbreFormulario("Inicio_Assinante");
    } else if (contas.empty()) {
        AddToInitProc(NotificaInfo(kTitulo, "Nenhuma conta ativa foi encontrada para esse usuário!", kIconeMao, "5000"));
    } else {
        MostraContas(sessao.Sistema->Usuario->Codigo);
    }
}

void TfrmAcesso::MostraContas(std::int32_t CodigoUsuario)
{
    // The query is closed after the table is built or fails, so the next use of qryConsulta1
    // starts from a closed state.
    TZQuery& query = UserSession()->DM->qryConsulta1;
    try {
        const std::string tabela = TabelaDeContas(CodigoUsuario);
        if (!tabela.empty()) {
            grdAssinantes->SetCaption(tabela);
            WebApplication()->CallBackResponse().AddJavaScriptToExecute("$('#ModalBuscaAssinante').modal('show');");
            EscolhaOferecida = true;
        } else {
            AddToInitProc(NotificaErro(kTitulo, kUsuarioInvalido, kIconeMao, "4000"));
        }
    } catch (const std::exception&) {
        // A query error gives a general notice, and EscolhaOferecida stays false, as the sign-in
        // click left it.
        AddToInitProc(MontaAviso("", "Não foi possível realizar login no momento!"));
    }
    query.Close();
}

// The chooser's table of every account linked to the user, whatever its status; the
// empty text when he has none.
std::string TfrmAcesso::TabelaDeContas(std::int32_t CodigoUsuario)
{
    TZQuery& query = UserSession()->DM->qryConsulta1;
    query.SetSQL({"SELECT",
                  "COALESCE(USUARIOS_ASSINANTES.ASS_CODIGO,0) AS ASS_CODIGO,",
                  "COALESCE(ASSINANTES.ASS_NOME,'') AS ASS_NOME,",
                  "COALESCE(ASSINANTES.ASS_FANTASIA,'') AS ASS_FANTASIA,",
                  "COALESCE(ASSINANTES.ASS_CPFCNPJ,'') AS ASS_CPFCNPJ,",
                  "COALESCE(MUNICIPIOS.MUN_NOME,'') AS MUN_NOME,",
                  "COALESCE(MUNICIPIOS.MUN_UF,'') AS MUN_UF",
                  "FROM USUARIOS_ASSINANTES",
                  "LEFT JOIN ASSINANTES ON USUARIOS_ASSINANTES.ASS_CODIGO = ASSINANTES.ASS_CODIGO",
                  "LEFT JOIN MUNICIPIOS ON ASSINANTES.MUN_CODIGO = MUNICIPIOS.MUN_CODIGO",
                  "WHERE USUARIOS_ASSINANTES.USR_CODIGO = :USR_CODIGO",
                  "ORDER BY ASS_FANTASIA, ASS_NOME"});
    query.ParamByName("USR_CODIGO").AsInteger(CodigoUsuario);
    query.Open();
    if (query.RecordCount() == 0)
        return "";

    std::string html = "<div class=\"table-responsive\"><table class=\"table table-striped table-hover\"><thead><tr>"
                       "<th>Conta</th><th>CPF/CNPJ</th><th>Município</th></tr></thead><tbody>";
    // In each row, all three cells link to the same account code.
    for (query.First(); !query.Eof(); query.Next()) {
        const auto codigo = static_cast<std::int32_t>(query.FieldByName("ASS_CODIGO").AsInteger());
        const std::string fantasia = query.FieldByName("ASS_FANTASIA").AsString();
        // The trade name is shown, or the legal name when it is empty; the town becomes "name -
        // UF", and with both parts empty it trims to "-".
        const std::string conta = Trim(fantasia.empty() ? query.FieldByName("ASS_NOME").AsString() : fantasia);
        const std::string municipio =
            Trim(query.FieldByName("MUN_NOME").AsString() + " - " + query.FieldByName("MUN_UF").AsString());
        html += "<tr>" + Celula(codigo, conta) + Celula(codigo, CpfCnpjFormatado(query.FieldByName("ASS_CPFCNPJ").AsString())) +
                Celula(codigo, municipio) + "</tr>";
    }
    return html + "</tbody></table></div>";
}

void TfrmAcesso::IWBTNACAOAsyncClick()
{
    const std::optional<std::string> conta = LeEscolhaConta(IWACAO->Text());
    // A pick is ignored unless the text is a pick and the chooser was shown after the latest
    // sign-in click.
    if (!conta || !EscolhaOferecida)
        return;
    std::int32_t codigo = 0;
    // A code that is not a number becomes 0 and is then checked like any other.
    if (!TryStrToInt(*conta, codigo))
        codigo = 0;

    TfrmUserSession& sessao = *UserSession();
    // Nothing is loaded unless ContaDoUsuario accepts the code for the signed-in user.
    if (!ContaDoUsuario(*sessao.DM, sessao.Sistema->Usuario->Codigo, codigo))
        return;
    sessao.CarregaDadosAssinante(codigo);
    AbreFormulario("Inicio_Assinante");
}

}  // namespace vs
