/*
 * Handles the subscriber editor's events: showing either clears the controls for a new subscriber
 * or loads the stored one, and records the row in RegistroCarregado and the widths of over-long
 * stored texts. The save checks the fields, builds a TDadosAssinante from the trimmed and cut
 * texts, and writes it. An insert is written under a named lock with a freshly taken key. An
 * update is written in a transaction, only after RegistroCarregado confirms that the stored row is
 * unchanged. When a failed write may still have reached the database, InsercaoIncerta or the
 * record's uncertain mark makes the next save refuse instead of writing twice.
 */
#include "pages/Assinantes_Ed/Assinantes_Ed.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "core/Formatacao.h"
#include "core/Log.h"
#include "core/Navegacao.h"
#include "core/ScriptsNotificacao.h"
#include "core/UserSession.h"
#include "pages/Assinantes_Ed/ChecagensAssinante.h"
#include "pages/Assinantes_Ed/PesquisaMunicipio.h"
#include "pages/comum/GruposCampos.h"
#include "pages/comum/TabelaServidor.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/UserMessage.h"
#include "platform/db/ZTransaction.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"
#include "platform/web/IWApplication.h"

namespace vs {

namespace {

// Every warning of this page is shown with this title, icon and time.
constexpr char kTituloAviso[] = "Cadastro de Assinantes";
constexpr char kIconeAviso[] = "fas fa-exclamation-circle";
constexpr char kTempoAviso[] = "4000";
// A save after one whose answer was lost, which finds the record changed (or, for a new
// one, filed): the change may be the page's own.
constexpr char kGravacaoIncerta[] = "A gravação anterior deste assinante pode ter sido concluída: o cadastro não foi "
                                    "salvo agora. Reabra o cadastro para conferir como ele ficou.";

// ASS_OBSERVACOES is a TEXT column: at most this many bytes of UTF-8, so the limit counts
// bytes (an accented letter takes two); a count of characters would let a text through that
// the column cannot hold.
constexpr std::size_t kMaximoObservacoes = 65535;

}  // namespace

// The browser keeps to an edit's limit, a forged request need not: the save cuts every
// text to it, so that no text reaches a column longer than the column takes.
std::size_t TfrmAssinantes_Ed::Limite(const TIWEdit* edit) const
{
    // An edit with no positive MaxLength has no limit, and npos stands for that.
    if (edit->MaxLength() <= 0)
        return std::string::npos;
    const auto carregado = ComprimentoCarregado.find(edit);
    const auto limite = static_cast<std::size_t>(edit->MaxLength());
    // Example: an edit with MaxLength 60 that loaded a stored text of 80 characters keeps up to
    // 80; an edit with no entry keeps up to 60.
    return carregado == ComprimentoCarregado.end() ? limite : std::max(limite, carregado->second);
}

std::string TfrmAssinantes_Ed::Texto(const TIWEdit* edit) const
{
    // Trimming before the cut keeps leading spaces from using up the limit; trimming after it
    // drops a space left at the cut. Example: "  Ana Maria " with limit 4 becomes "Ana Maria",
    // then "Ana ", then "Ana".
    return Trim(LeftStr(Trim(edit->Text()), Limite(edit)));
}

std::string TfrmAssinantes_Ed::Digitos(const TIWEdit* edit) const
{
    // The limit applies to what is left after SomenteNumeros and Trim, not to the text as typed.
    return LeftStr(Trim(SomenteNumeros(edit->Text())), Limite(edit));
}

TfrmAssinantes_Ed::TfrmAssinantes_Ed() : TfrmPadrao("TfrmAssinantes_Ed")
{
    BindComponent("edtASS_CODIGO", edtASS_CODIGO);
    BindComponent("edtASS_CPFCNPJ", edtASS_CPFCNPJ);
    BindComponent("edtASS_RGIE", edtASS_RGIE);
    BindComponent("edtASS_IM", edtASS_IM);
    BindComponent("edtASS_STATUS", edtASS_STATUS);
    BindComponent("edtASS_NOME", edtASS_NOME);
    BindComponent("edtASS_FANTASIA", edtASS_FANTASIA);
    BindComponent("edtASS_ENDERECO", edtASS_ENDERECO);
    BindComponent("edtASS_NUMERO", edtASS_NUMERO);
    BindComponent("edtASS_COMPLEMENTO", edtASS_COMPLEMENTO);
    BindComponent("edtASS_BAIRRO", edtASS_BAIRRO);
    BindComponent("edtASS_CEP", edtASS_CEP);
    BindComponent("edtMUN_CODIGO", edtMUN_CODIGO);
    BindComponent("btnBuscarMunicipio", btnBuscarMunicipio);
    BindComponent("edtMUN_NOME", edtMUN_NOME);
    BindComponent("edtMUN_UF", edtMUN_UF);
    BindComponent("edtASS_TELEFONE1", edtASS_TELEFONE1);
    BindComponent("edtASS_TELEFONE2", edtASS_TELEFONE2);
    BindComponent("edtASS_TELEFONE3", edtASS_TELEFONE3);
    BindComponent("edtASS_EMAIL", edtASS_EMAIL);
    BindComponent("edtASS_SKYPE", edtASS_SKYPE);
    BindComponent("edtASS_SITE", edtASS_SITE);
    BindComponent("edtASS_CHAVEAPI", edtASS_CHAVEAPI);
    BindComponent("edtASS_OBSERVACOES", edtASS_OBSERVACOES);
    BindComponent("btnSalvar", btnSalvar);
    BindComponent("btnCancelar", btnCancelar);
    RegisterHandler("frmAssinantes_EdCreate", &TfrmAssinantes_Ed::frmAssinantes_EdCreate);
    RegisterHandler("frmAssinantes_EdShow", &TfrmAssinantes_Ed::frmAssinantes_EdShow);
    RegisterHandler("frmAssinantes_EdRefreshForm", &TfrmAssinantes_Ed::frmAssinantes_EdRefreshForm);
    RegisterHandler("IWBTNACAOAsyncClick", &TfrmAssinantes_Ed::IWBTNACAOAsyncClick);
    RegisterHandler("btnSalvarAsyncClick", &TfrmAssinantes_Ed::btnSalvarAsyncClick);
    RegisterHandler("btnCancelarAsyncClick", &TfrmAssinantes_Ed::btnCancelarAsyncClick);
    RegisterHandler("edtASS_NOMEAsyncChange", &TfrmAssinantes_Ed::edtASS_NOMEAsyncChange);
    RegisterHandler("edtASS_FANTASIAAsyncChange", &TfrmAssinantes_Ed::edtASS_FANTASIAAsyncChange);
    RegisterHandler("edtASS_CPFCNPJAsyncChange", &TfrmAssinantes_Ed::edtASS_CPFCNPJAsyncChange);
    RegisterHandler("edtMUN_CODIGOAsyncChange", &TfrmAssinantes_Ed::edtMUN_CODIGOAsyncChange);
    RegisterHandler("btnBuscarMunicipioAsyncClick", &TfrmAssinantes_Ed::btnBuscarMunicipioAsyncClick);
}

void TfrmAssinantes_Ed::frmAssinantes_EdCreate()
{
    // Registered at creation, so the search table can ask for rows before any other event.
    RegisterCallBack(
        "PesquisaMunicipio", [this](const TNameValueList& campos) { return Pesquisa_Municipio(campos); }, kTipoJson);
}

void TfrmAssinantes_Ed::frmAssinantes_EdShow()
{
    const TfrmUserSession* sessao = UserSession();
    // Any action but "I" loads an existing subscriber.
    Inserindo = sessao->Acao == "I";
    if (Inserindo) {
        LimpaControles();
    } else {
        // The code is the first part of the key; a part that is no number gives 0.
        CodigoAssinante = StrToIntDef(SplitString(sessao->Chave, ";").front(), 0);
        if (!CarregaAssinante()) {
            // Deleted meanwhile, or a key that names no one: an empty form here would
            // save as a new subscriber.
            AddToInitProc(NotificaErro(kTituloAviso, "Assinante não encontrado: o cadastro pode ter sido excluído.",
                                       kIconeAviso, kTempoAviso));
            // Returns before SetFocus, because the list page is opened instead.
            AbreFormulario("Assinantes");
            return;
        }
    }
    edtASS_NOME->SetFocus();
}

void TfrmAssinantes_Ed::frmAssinantes_EdRefreshForm() {}

void TfrmAssinantes_Ed::LimpaControles()
{
    edtASS_CODIGO->SetText("");
    edtASS_CODIGO->SetReadOnly(false);
    for (TIWEdit* edit : {edtASS_NOME, edtASS_CPFCNPJ, edtASS_RGIE, edtASS_IM})
        edit->SetText("");
    // A new subscriber starts on the status value "1", which the list shows as "Ativo".
    edtASS_STATUS->SetItemIndex(IndiceValor(edtASS_STATUS->Items(), "1"));
    for (TIWEdit* edit : {edtASS_FANTASIA, edtASS_ENDERECO, edtASS_NUMERO, edtASS_COMPLEMENTO, edtASS_BAIRRO, edtASS_CEP,
                          edtMUN_CODIGO, edtMUN_NOME, edtMUN_UF, edtASS_TELEFONE1, edtASS_TELEFONE2, edtASS_TELEFONE3,
                          edtASS_EMAIL, edtASS_SKYPE, edtASS_SITE})
        edit->SetText("");
    edtASS_OBSERVACOES->SetText("");
    edtASS_CHAVEAPI->SetText("");
}

bool TfrmAssinantes_Ed::CarregaAssinante()
{
    TDM& dm = *UserSession()->DM;
    // The stored row is recorded first; the save's Confere compares against this record, not
    // against the controls.
    if (!RegistroCarregado.Carrega(dm, {CodigoAssinante}))
        return false;
    TZQuery& query = dm.qryConsulta2;
    AbreAssinante(query, CodigoAssinante);
    // The row was recorded but is gone by the time its fields are read.
    if (query.Eof()) {
        query.Close();
        return false;
    }
    const auto campo = [&query](const char* nome) { return query.FieldByName(nome).AsString(); };
    edtASS_CODIGO->SetText(std::to_string(query.FieldByName("ASS_CODIGO").AsInteger()));
    edtASS_CODIGO->SetReadOnly(true);
    edtASS_NOME->SetText(campo("ASS_NOME"));
    edtASS_FANTASIA->SetText(campo("ASS_FANTASIA"));
    edtASS_CPFCNPJ->SetText(campo("ASS_CPFCNPJ"));
    edtASS_RGIE->SetText(campo("ASS_RGIE"));
    edtASS_IM->SetText(campo("ASS_IM"));
    edtASS_ENDERECO->SetText(campo("ASS_ENDERECO"));
    edtASS_NUMERO->SetText(campo("ASS_NUMERO"));
    edtASS_COMPLEMENTO->SetText(campo("ASS_COMPLEMENTO"));
    edtASS_BAIRRO->SetText(campo("ASS_BAIRRO"));
    edtASS_CEP->SetText(campo("ASS_CEP"));
    const std::int64_t municipio = query.FieldByName("MUN_CODIGO").AsInteger();
    // A code of 0 or less means no municipality: all three edits stay empty instead of showing
    // "0".
    edtMUN_CODIGO->SetText(municipio > 0 ? std::to_string(municipio) : std::string());
    edtMUN_NOME->SetText(municipio > 0 ? campo("MUN_NOME") : std::string());
    edtMUN_UF->SetText(municipio > 0 ? campo("MUN_UF") : std::string());
    edtASS_TELEFONE1->SetText(campo("ASS_TELEFONE1"));
    edtASS_TELEFONE2->SetText(campo("ASS_TELEFONE2"));
    edtASS_TELEFONE3->SetText(campo("ASS_TELEFONE3"));
    edtASS_EMAIL->SetText(campo("ASS_EMAIL"));
    edtASS_SKYPE->SetText(campo("ASS_SKYPE"));
    edtASS_SITE->SetText(campo("ASS_SITE"));
    edtASS_STATUS->SetItemIndex(IndiceValor(edtASS_STATUS->Items(), campo("ASS_STATUS")));
    edtASS_OBSERVACOES->SetText(campo("ASS_OBSERVACOES"));
    edtASS_CHAVEAPI->SetText(campo("ASS_CHAVEAPI"));
    // Closed so that the session's shared query is free for the next use.
    query.Close();
    for (const TIWEdit* edit : {edtASS_NOME, edtASS_FANTASIA, edtASS_CPFCNPJ, edtASS_RGIE, edtASS_IM, edtASS_ENDERECO,
                                edtASS_NUMERO, edtASS_COMPLEMENTO, edtASS_BAIRRO, edtASS_CEP, edtASS_TELEFONE1,
                                edtASS_TELEFONE2, edtASS_TELEFONE3, edtASS_EMAIL, edtASS_SKYPE, edtASS_SITE,
                                edtASS_CHAVEAPI}) {
        // Measured in UTF-16 units, the way MaxLength counts. Example: with MaxLength 60 and a
        // stored text of 75 characters, 75 is kept and Limite allows it. The memo and the status
        // combo are not in this list.
        const std::size_t comprimento = Utf8ToUtf16(edit->Text()).size();
        if (comprimento > static_cast<std::size_t>(edit->MaxLength()))
            ComprimentoCarregado[edit] = comprimento;
    }
    return true;
}

void TfrmAssinantes_Ed::btnSalvarAsyncClick()
{
    // Cadastro checks run first and telephones only after they pass, so a single failure is shown
    // at a time.
    const TCamposChecados campos{edtASS_NOME->Text(), edtASS_FANTASIA->Text(), edtASS_CPFCNPJ->Text(),
                                 edtMUN_CODIGO->Text()};
    auto falha = ChecaCadastro(campos, UserSession()->Validador);
    if (!falha)
        falha = ChecaTelefones({edtASS_TELEFONE1->Text(), edtASS_TELEFONE2->Text(), edtASS_TELEFONE3->Text()});
    if (falha) {
        // Marks the failing field's group and puts the focus on that field.
        MarcaGrupo(*falha->Grupo, true);
        Avisa(falha->Mensagem);
        switch (falha->Campo) {
        case TCampoChecado::Nome: edtASS_NOME->SetFocus(); break;
        case TCampoChecado::Fantasia: edtASS_FANTASIA->SetFocus(); break;
        case TCampoChecado::CpfCnpj: edtASS_CPFCNPJ->SetFocus(); break;
        case TCampoChecado::Municipio: edtMUN_CODIGO->SetFocus(); break;
        case TCampoChecado::Telefone1: edtASS_TELEFONE1->SetFocus(); break;
        case TCampoChecado::Telefone2: edtASS_TELEFONE2->SetFocus(); break;
        case TCampoChecado::Telefone3: edtASS_TELEFONE3->SetFocus(); break;
        }
        return;
    }
    // Counted in bytes of the trimmed text, the same text DadosDaPagina writes. Example: 40,000
    // "ç" take 80,000 bytes and are refused, though they are only 40,000 characters.
    if (Trim(edtASS_OBSERVACOES->Text()).size() > kMaximoObservacoes) {
        Avisa("As observações passam do tamanho máximo permitido (65.535 bytes; letras acentuadas e símbolos "
              "ocupam mais de um byte cada).");
        edtASS_OBSERVACOES->SetFocus();
        return;
    }
    // On a failed save the user stays on the page with what was typed.
    if (GravarAssinante())
        AbreFormulario("Assinantes");
}

TDadosAssinante TfrmAssinantes_Ed::DadosDaPagina() const
{
    TDadosAssinante dados;
    // For an insert, GravarAssinante replaces this with the newly taken key.
    dados.Codigo = CodigoAssinante;
    dados.Nome = Texto(edtASS_NOME);
    dados.Fantasia = Texto(edtASS_FANTASIA);
    dados.CpfCnpj = Digitos(edtASS_CPFCNPJ);
    dados.RgIe = Texto(edtASS_RGIE);
    dados.Im = Texto(edtASS_IM);
    dados.Endereco = Texto(edtASS_ENDERECO);
    dados.Numero = Texto(edtASS_NUMERO);
    dados.Complemento = Texto(edtASS_COMPLEMENTO);
    dados.Bairro = Texto(edtASS_BAIRRO);
    dados.Cep = Digitos(edtASS_CEP);
    dados.Municipio = CodigoMunicipio(edtMUN_CODIGO->Text());  // checked: 0 or a code
    // Checked: never too long.
    dados.Telefone1 = DigitosTelefone(edtASS_TELEFONE1->Text()).value_or("");
    dados.Telefone2 = DigitosTelefone(edtASS_TELEFONE2->Text()).value_or("");
    dados.Telefone3 = DigitosTelefone(edtASS_TELEFONE3->Text()).value_or("");
    dados.Email = Texto(edtASS_EMAIL);
    dados.Skype = Texto(edtASS_SKYPE);
    dados.Site = Texto(edtASS_SITE);
    // An empty or non-numeric selection saves status 1.
    dados.Status = StrToIntDef(edtASS_STATUS->SelectedValue(), 1);
    // Not cut here: the byte check in btnSalvarAsyncClick has already bounded it.
    dados.Observacoes = Trim(edtASS_OBSERVACOES->Text());
    dados.ChaveApi = Texto(edtASS_CHAVEAPI);
    return dados;
}

bool TfrmAssinantes_Ed::GravarAssinante()
{
    TDM& dm = *UserSession()->DM;
    try {
        TDadosAssinante dados = DadosDaPagina();
        if (Inserindo) {
            // The last insert's answer was lost: were it stored, another would file the
            // subscriber twice.
            if (InsercaoIncerta && dm.LeLinha("ASSINANTES", {"ASS_CODIGO"}, {CodigoAssinante}, false)) {
                // A row found under the key of the uncertain insert is refused. When none is
                // found, a fresh key is taken below.
                Avisa(kGravacaoIncerta);
                return false;
            }
            // The lock keeps the new key ours until the row holds it, across sessions
            // and server processes.
            TDM::TravaNomeada trava(dm, "ASSINANTES");
            const std::int64_t novo = dm.RetornaAutoIncremento("ASSINANTES", "ASS_CODIGO", "", 1);
            // The key must be positive and fit the 32-bit CodigoAssinante; 2147483648, for
            // example, is refused as a failure.
            if (novo <= 0 || novo > std::numeric_limits<std::int32_t>::max())
                throw EDatabaseError("no new ASS_CODIGO could be taken");
            // Set before the insert, so that if its answer is lost, the InsercaoIncerta check on
            // the next save looks up this key.
            CodigoAssinante = dados.Codigo = static_cast<std::int32_t>(novo);
            InsereAssinante(dm.qryComando1, dados, Now());
            return true;
        }
        // The page closes once saved: the row written is not read back.
        TZTransaction transacao(dm.conConexao);
        switch (RegistroCarregado.Confere(dm)) {
        case TConferencia::Inalterada:
            break;
        case TConferencia::Alterada:
            Avisa("Outro usuário alterou este assinante depois que ele foi aberto aqui: o cadastro não foi salvo. "
                  "Reabra o cadastro para ver como ele está agora.");
            return false;
        case TConferencia::Excluida:
            Avisa("Este assinante foi excluído por outro usuário: o cadastro não foi salvo.");
            return false;
        // An earlier save of this page may have written the row: its own change cannot be told
        // from another user's.
        case TConferencia::Incerta:
            Avisa(kGravacaoIncerta);
            return false;
        }
        AlteraAssinante(dm.qryComando1, dados, Now());
        transacao.Commit();
        return true;
    } catch (const std::exception& e) {
        GravaLog(std::string("GravarAssinante: ") + e.what());
        // Only an error after which the write may have reached the database marks the outcome
        // uncertain; any other failure leaves the next save free to try again.
        if (MayHaveBeenApplied(e)) {
            if (Inserindo)
                InsercaoIncerta = true;
            else
                RegistroCarregado.MarcaIncerta();
        }
        Avisa(FailureNotice("Não foi possível salvar o cadastro.", e));
        return false;
    }
}

void TfrmAssinantes_Ed::btnCancelarAsyncClick()
{
    AbreFormulario("Assinantes");
}

void TfrmAssinantes_Ed::edtASS_NOMEAsyncChange()
{
    // Typing in the field clears its group's error mark; the telephones have no such handler.
    MarcaGrupo(kGrupoNome, false);
}

void TfrmAssinantes_Ed::edtASS_FANTASIAAsyncChange()
{
    MarcaGrupo(kGrupoFantasia, false);
}

void TfrmAssinantes_Ed::edtASS_CPFCNPJAsyncChange()
{
    MarcaGrupo(kGrupoCpfCnpj, false);
}

void TfrmAssinantes_Ed::Avisa(const std::string& mensagem)
{
    AddToInitProc(NotificaErro(kTituloAviso, mensagem, kIconeAviso, kTempoAviso));
}

void TfrmAssinantes_Ed::MarcaGrupo(const TGrupoCampo& grupo, bool erro)
{
    MudaClasseGrupo(grupo.Id, erro ? grupo.ClasseErro : grupo.ClasseNormal);
}

// ---- the municipality: lookup, search dialog and pick ----------------------------------

void TfrmAssinantes_Ed::edtMUN_CODIGOAsyncChange()
{
    MarcaGrupo(kGrupoMunicipio, false);
    // An empty code, or a text that is no code, gives 0.
    const std::int32_t codigo = CodigoMunicipio(edtMUN_CODIGO->Text());
    std::string nome;
    std::string uf;
    // An empty code, or a text that is no code, names no municipality.
    if (codigo > 0) {
        TZQuery& query = UserSession()->DM->qryConsulta3;
        AbreMunicipio(query, codigo);
        // An unknown code leaves the name and state empty.
        if (!query.Eof()) {
            nome = query.FieldByName("MUN_NOME").AsString();
            uf = query.FieldByName("MUN_UF").AsString();
        }
        // Closed whether or not a row was found.
        query.Close();
    }
    edtMUN_NOME->SetText(nome);
    edtMUN_UF->SetText(uf);
}

void TfrmAssinantes_Ed::btnBuscarMunicipioAsyncClick()
{
    TIWCallBackResponse& resposta = WebApplication()->CallBackResponse();
    // Reloaded before the dialog opens, so it lists current rows.
    resposta.AddJavaScriptToExecute("$('#psqMunicipio').DataTable().ajax.reload();");
    resposta.AddJavaScriptToExecute("$('#ModalBuscaMunicipio').modal('show');");
}

void TfrmAssinantes_Ed::IWBTNACAOAsyncClick()
{
    if (!TrataAcaoPadrao())
        return;
    const TfrmUserSession* sessao = UserSession();
    const std::vector<std::string> partes = SplitString(sessao->Chave, ";");
    // A key without the code part picks nothing.
    if (sessao->Acao != "H" || partes.front() != "MUN" || partes.size() < 2)
        return;
    // A code part that is no number puts "0" in the edit, which names no municipality.
    edtMUN_CODIGO->SetText(std::to_string(StrToIntDef(partes[1], 0)));
    // Looks up the name and state as a typed change would, and clears the group's mark.
    edtMUN_CODIGOAsyncChange();
    FechaBusca("municipios");
}

std::string TfrmAssinantes_Ed::Pesquisa_Municipio(const TNameValueList& campos)
{
    // A query of its own for each request, on the session's connection.
    TZQuery query(&UserSession()->DM->conConexao);
    return RespondePesquisaMunicipio(query, campos);
}

}  // namespace vs
