// The subscriber editor in a session: showing it for a new and for an existing
// subscriber, the checks of the save, the INSERT and the UPDATE it writes, two users
// saving one subscriber, a write that fails or whose answer is lost, the municipality
// lookup and pick, and input a browser would not send.

#include "pages/Assinantes_Ed/Assinantes_Ed.h"

#include <chrono>
#include <optional>
#include <thread>

#include "tests/pages/PaginaWebFixture.h"
#include "core/Log.h"
#include "support/DatabaseRelay.h"
#include "core/UserSession.h"
#include "pages/Assinantes/Assinantes.h"
#include "platform/web/IWComboBox.h"
#include "platform/web/IWEdit.h"

namespace vs {
namespace {

using Campos = std::vector<std::pair<std::string, std::string>>;

const char* const kNormalNome = "form-group col col-xs-12 col-sm-12 col-md-6 col-lg-6";

class Assinantes_EdTest : public test::PaginaWebFixture {
protected:
    void SetUp() override
    {
        PaginaWebFixture::SetUp();
        Exec("DELETE FROM ASSINANTES; DELETE FROM MUNICIPIOS;"
             "INSERT INTO MUNICIPIOS (MUN_CODIGO, MUN_NOME, MUN_UF) VALUES"
             " (3550308, 'São Paulo', 'SP'), (3304557, 'Rio de Janeiro', 'RJ');"
             "INSERT INTO ASSINANTES (ASS_CODIGO, ASS_STATUS, ASS_NOME, ASS_FANTASIA, ASS_CPFCNPJ, ASS_RGIE, ASS_IM,"
             " ASS_ENDERECO, ASS_NUMERO, ASS_COMPLEMENTO, ASS_BAIRRO, ASS_CEP, MUN_CODIGO, ASS_TELEFONE1,"
             " ASS_TELEFONE2, ASS_TELEFONE3, ASS_EMAIL, ASS_SKYPE, ASS_SITE, ASS_OBSERVACOES, ASS_CHAVEAPI,"
             " ASS_DATACADASTRO, ASS_DATAULTIMAALTERACAO) VALUES"
             " (7, 2, 'COMERCIAL ALFA LTDA', 'ALFA ', '11222333000181', '123', '456', 'RUA A', '10', 'SALA 1',"
             "  'CENTRO', '01310100', 3550308, '1133334444', '11987654321', '', 'alfa@alfa.com.br', 'alfa.skype',"
             "  'www.alfa.com.br', 'Linha 1\\nLinha 2', 'CHAVE123', '2020-01-02 03:04:05', '2021-01-02 03:04:05'),"
             " (8, 5, 'BETA ME', 'BETA', '11144477735', '', '', '', '', '', '', '', 0, '', '', '', '', '', '', NULL,"
             "  '', '2020-01-02 03:04:05', NULL),"
             " (9, NULL, 'GAMA', 'GAMA', '52998224725', '', '', '', '', '', '', '', NULL, '', '', '', '', '', '',"
             "  NULL, '', NULL, NULL)");
        Entra(1, 1, {"Inicio_Administrador", "Assinantes"});
    }

    // Opens the editor the way the subscriber list does, with `acao` ("CRUD|I|",
    // "CRUD|E|7"); the page as drawn then.
    std::string AbreEditor(const std::string& acao)
    {
        AbrePagina<TfrmAssinantes>();
        EnviaAcao(acao);
        return Desenha();
    }

    bool EditorAberto() const
    {
        return PaginaAtiva() != nullptr && PaginaAtiva()->ClassName() == "TfrmAssinantes_Ed";
    }
    bool ListaAberta() const { return PaginaAtiva() != nullptr && PaginaAtiva()->ClassName() == "TfrmAssinantes"; }
    TIWEdit& Edit(const std::string& nome) const { return ControleAtivo<TIWEdit>(nome); }
    TIWComboBox& Status() const { return ControleAtivo<TIWComboBox>("edtASS_STATUS"); }

    nlohmann::json Salva(const Campos& campos) { return EnviaEvento("BTNSALVAR", "click", campos); }

    static std::string Coluna(const std::string& coluna, int codigo)
    {
        return Valor("SELECT " + coluna + " FROM ASSINANTES WHERE ASS_CODIGO = " + std::to_string(codigo));
    }

    // The value an event's reply sends for the control `id`, if it sends one.
    static std::optional<std::string> Enviado(const nlohmann::json& resposta, const std::string& id)
    {
        for (const auto& u : resposta.at("updates"))
            if (u.at("id") == id && u.contains("value"))
                return u.at("value").is_string() ? u.at("value").get<std::string>() : u.at("value").dump();
        return std::nullopt;
    }

    static bool TemInit(const nlohmann::json& resposta, const std::string& trecho)
    {
        for (const auto& s : resposta.at("init"))
            if (s.get<std::string>().find(trecho) != std::string::npos)
                return true;
        return false;
    }
};

// A valid document and the two names: what every save needs to pass the checks.
const Campos kValido = {{"EDTASS_NOME", "Nova Empresa"}, {"EDTASS_FANTASIA", "Nova"},
                        {"EDTASS_CPFCNPJ", "11222333000181"}};

Campos Com(Campos campos, const Campos& mais)
{
    campos.insert(campos.end(), mais.begin(), mais.end());
    return campos;
}

TEST_F(Assinantes_EdTest, ANewSubscriberIsWrittenUnderTheNextKeyWithDigitsTrimsAndDefaults)
{
    AbreEditor("CRUD|I|");
    ASSERT_TRUE(EditorAberto());
    EXPECT_FALSE(Edit("edtASS_CODIGO").ReadOnly());
    EXPECT_EQ(Status().SelectedText(), "Ativo");
    EXPECT_EQ(Edit("edtASS_NOME").Text(), "");

    const auto resposta = Salva({{"EDTASS_CODIGO", "555"},  // not written: the key is taken by the save
                                 {"EDTASS_NOME", "  Nova Empresa Ltda  "},
                                 {"EDTASS_FANTASIA", " Nova "},
                                 {"EDTASS_CPFCNPJ", "11222333000181"},
                                 {"EDTASS_RGIE", " ISENTO "},
                                 {"EDTASS_CEP", " 01310-100 "},
                                 {"EDTASS_TELEFONE1", "(11) 3333-4444"},
                                 {"EDTASS_TELEFONE2", "11 98765.4321"},
                                 {"EDTASS_EMAIL", " contato@nova.com.br "},
                                 {"EDTASS_OBSERVACOES", "  Primeira linha\nSegunda  "},
                                 {"EDTASS_CHAVEAPI", " abc "}});
    EXPECT_EQ(resposta.value("reload", false), true) << resposta.dump();
    EXPECT_TRUE(ListaAberta());

    EXPECT_EQ(Valor("SELECT MAX(ASS_CODIGO) FROM ASSINANTES"), "10");
    EXPECT_EQ(Coluna("ASS_NOME", 10), "NOVA EMPRESA LTDA");
    EXPECT_EQ(Coluna("ASS_FANTASIA", 10), "NOVA");
    EXPECT_EQ(Coluna("ASS_CPFCNPJ", 10), "11222333000181");
    EXPECT_EQ(Coluna("ASS_RGIE", 10), "ISENTO");
    EXPECT_EQ(Coluna("ASS_CEP", 10), "01310100");
    EXPECT_EQ(Coluna("ASS_TELEFONE1", 10), "1133334444");
    EXPECT_EQ(Coluna("ASS_TELEFONE2", 10), "11987654321");
    EXPECT_EQ(Coluna("ASS_TELEFONE3", 10), "");
    EXPECT_EQ(Coluna("ASS_EMAIL", 10), "contato@nova.com.br");
    EXPECT_EQ(Coluna("ASS_OBSERVACOES", 10), "Primeira linha\nSegunda");
    EXPECT_EQ(Coluna("ASS_CHAVEAPI", 10), "abc");
    EXPECT_EQ(Coluna("ASS_STATUS", 10), "1");
    EXPECT_EQ(Coluna("MUN_CODIGO", 10), "0");
    EXPECT_EQ(Coluna("ABS(TIMESTAMPDIFF(SECOND, ASS_DATACADASTRO, NOW())) < 60", 10), "1");
    EXPECT_EQ(Coluna("ASS_DATACADASTRO = ASS_DATAULTIMAALTERACAO", 10), "1");
    EXPECT_EQ(Log(), "");
}

TEST_F(Assinantes_EdTest, AnExistingSubscriberIsShownAsStoredWithItsMunicipality)
{
    AbreEditor("CRUD|E|7;qualquer coisa");  // only the first part of the key counts
    ASSERT_TRUE(EditorAberto());
    EXPECT_EQ(Edit("edtASS_CODIGO").Text(), "7");
    EXPECT_TRUE(Edit("edtASS_CODIGO").ReadOnly());
    EXPECT_EQ(Edit("edtASS_NOME").Text(), "COMERCIAL ALFA LTDA");
    EXPECT_EQ(Edit("edtASS_FANTASIA").Text(), "ALFA ");  // untrimmed, as stored
    EXPECT_EQ(Edit("edtASS_CEP").Text(), "01310100");
    EXPECT_EQ(Edit("edtMUN_CODIGO").Text(), "3550308");
    EXPECT_EQ(Edit("edtMUN_NOME").Text(), "São Paulo");
    EXPECT_EQ(Edit("edtMUN_UF").Text(), "SP");
    EXPECT_EQ(Edit("edtASS_SITE").Text(), "www.alfa.com.br");
    EXPECT_EQ(Status().SelectedText(), "Bloqueado");
    EXPECT_EQ(PaginaAtiva()->FindControlAs<TIWMemo>("edtASS_OBSERVACOES")->Text(), "Linha 1\nLinha 2");
    EXPECT_EQ(Edit("edtASS_CHAVEAPI").Text(), "CHAVE123");

    AbreEditor("CRUD|E|8");  // municipality 0, status outside the combo, no remarks
    EXPECT_EQ(Edit("edtMUN_CODIGO").Text(), "");
    EXPECT_EQ(Edit("edtMUN_NOME").Text(), "");
    EXPECT_EQ(Status().ItemIndex(), -1);
    EXPECT_EQ(PaginaAtiva()->FindControlAs<TIWMemo>("edtASS_OBSERVACOES")->Text(), "");

    AbreEditor("CRUD|E|9");  // NULL status reads as active
    EXPECT_EQ(Status().SelectedText(), "Ativo");
}

TEST_F(Assinantes_EdTest, AnUpdateWritesTheFieldsButNotTheKeyOrTheCreationStamp)
{
    AbreEditor("CRUD|E|8");
    Salva({{"EDTASS_CODIGO", "99"}, {"EDTASS_NOME", "Beta Novo"}, {"EDTASS_CEP", "20.040-002"},
           {"EDTMUN_CODIGO", "3304557"}});
    EXPECT_TRUE(ListaAberta());
    EXPECT_EQ(Coluna("ASS_NOME", 8), "BETA NOVO");
    EXPECT_EQ(Coluna("ASS_CEP", 8), "20040002");
    EXPECT_EQ(Coluna("MUN_CODIGO", 8), "3304557");
    EXPECT_EQ(Coluna("ASS_STATUS", 8), "1");  // no status chosen: active
    EXPECT_EQ(Coluna("ASS_DATACADASTRO", 8), "2020-01-02 03:04:05");
    EXPECT_EQ(Coluna("ABS(TIMESTAMPDIFF(SECOND, ASS_DATAULTIMAALTERACAO, NOW())) < 60", 8), "1");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "3");

    AbreEditor("CRUD|E|7");
    Salva({{"EDTASS_STATUS", "2"}, {"EDTMUN_CODIGO", ""}});  // "Inativo"; the municipality taken away
    EXPECT_EQ(Coluna("ASS_STATUS", 7), "0");
    EXPECT_EQ(Coluna("MUN_CODIGO", 7), "0");
    EXPECT_EQ(Coluna("ASS_NOME", 7), "COMERCIAL ALFA LTDA");
    EXPECT_EQ(Coluna("ASS_FANTASIA", 7), "ALFA");  // trimmed on the way back
}

TEST_F(Assinantes_EdTest, AKeyThatNamesNoSubscriberReturnsToTheListWithAMessage)
{
    for (const std::string chave : {"999", "", "abc", "7x"}) {
        AbrePagina<TfrmAssinantes>();
        EnviaAcao("CRUD|E|" + chave);
        EXPECT_TRUE(ListaAberta()) << chave;
        const auto lista = Boot(Desenha());
        EXPECT_TRUE(TemInit(lista, "Assinante não encontrado")) << chave << lista.dump();
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "3");
}

TEST_F(Assinantes_EdTest, TheChecksRunInOrderAndTheFirstFailureMarksItsGroup)
{
    struct TCaso {
        Campos campos;
        std::string grupo;
        std::string classe;
        std::string mensagem;
        std::string foco;
    };
    const std::string erroNome = "form-group has-error col col-xs-12 col-sm-12 col-md-6 col-lg-6";
    const TCaso casos[] = {
        {{{"EDTASS_NOME", "   "}, {"EDTASS_FANTASIA", ""}, {"EDTASS_CPFCNPJ", ""}}, "dvASS_NOME", erroNome,
         "Informe o Nome/Razão Social para o cadastro", "EDTASS_NOME"},
        {{{"EDTASS_NOME", "A"}, {"EDTASS_FANTASIA", " "}, {"EDTASS_CPFCNPJ", "1"}}, "dvASS_FANTASIA", erroNome,
         "Informe o Apelido/Fantasia para o cadastro", "EDTASS_FANTASIA"},
        {{{"EDTASS_NOME", "A"}, {"EDTASS_FANTASIA", "B"}, {"EDTASS_CPFCNPJ", "  "}}, "dvASS_CPFCNPJ",
         "form-group has-error", "Informe o CPF/CNPJ para o cadastro", "EDTASS_CPFCNPJ"},
        {{{"EDTASS_NOME", "A"}, {"EDTASS_FANTASIA", "B"}, {"EDTASS_CPFCNPJ", "11222333000182"}}, "dvASS_CPFCNPJ",
         "form-group has-error", "CPF/CNPJ informado é inválido", "EDTASS_CPFCNPJ"},
        // Twelve digits are checked as a CNPJ (and fail), eleven as a CPF.
        {{{"EDTASS_NOME", "A"}, {"EDTASS_FANTASIA", "B"}, {"EDTASS_CPFCNPJ", "111444777350"}}, "dvASS_CPFCNPJ",
         "form-group has-error", "CPF/CNPJ informado é inválido", "EDTASS_CPFCNPJ"},
        {{{"EDTASS_NOME", "A"}, {"EDTASS_FANTASIA", "B"}, {"EDTASS_CPFCNPJ", "11144477736"}}, "dvASS_CPFCNPJ",
         "form-group has-error", "CPF/CNPJ informado é inválido", "EDTASS_CPFCNPJ"},
        {Com(kValido, {{"EDTMUN_CODIGO", "12345678"}}), "dvMUN_CODIGO", "form-group has-error",
         "Código de município inválido: informe até 7 dígitos", "EDTMUN_CODIGO"},
        {Com(kValido, {{"EDTMUN_CODIGO", "-3550308"}}), "dvMUN_CODIGO", "form-group has-error",
         "Código de município inválido: informe até 7 dígitos", "EDTMUN_CODIGO"},
    };
    for (const auto& caso : casos) {
        AbreEditor("CRUD|I|");
        const auto resposta = Salva(caso.campos);
        SCOPED_TRACE(caso.mensagem);
        EXPECT_EQ(resposta.at("scripts"),
                  nlohmann::json::array({"document.getElementById(\"" + caso.grupo + "\").className = \"" +
                                         caso.classe + "\";"}));
        ASSERT_EQ(resposta.at("init").size(), 1u);
        const std::string aviso = resposta.at("init").at(0);
        EXPECT_NE(aviso.find("content.title = 'Cadastro de Assinantes';"), std::string::npos) << aviso;
        EXPECT_NE(aviso.find("content.message = '" + caso.mensagem + "';"), std::string::npos) << aviso;
        EXPECT_NE(aviso.find("content.icon = 'fas fa-exclamation-circle';"), std::string::npos);
        EXPECT_NE(aviso.find("type: 'danger'"), std::string::npos);
        EXPECT_NE(aviso.find("delay: 4000,"), std::string::npos);
        EXPECT_EQ(resposta.at("focus"), caso.foco);
        EXPECT_TRUE(EditorAberto());
    }
    // The CPF/CNPJ and municipality edits take whole numbers only: a punctuated number or
    // letters are refused by the edit before any check runs, and nothing is written.
    AbreEditor("CRUD|I|");
    for (const auto& [edit, texto] : {std::pair{"EDTASS_CPFCNPJ", "111.444.777-35"}, {"EDTMUN_CODIGO", "35a"}}) {
        const auto recusa = EnviaEvento("BTNSALVAR", "click", Com(kValido, {{edit, texto}}));
        EXPECT_EQ(recusa.at("focus"), edit);
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "3");

    // A CPF's 11 digits are checked as a CPF and pass.
    AbreEditor("CRUD|I|");
    Salva({{"EDTASS_NOME", "A"}, {"EDTASS_FANTASIA", "B"}, {"EDTASS_CPFCNPJ", "11144477735"}});
    EXPECT_TRUE(ListaAberta());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "4");
}

// A telephone is stored as its digits however it was written (as the list shows it,
// from abroad, with hyphens of any kind), without a country code that makes it longer
// than the field; one still too long is refused on its group, never cut.
TEST_F(Assinantes_EdTest, ATelephoneIsItsDigitsAndOneTooLongIsRefused)
{
    struct TCaso {
        std::string texto;
        std::optional<std::string> gravado;  // none: refused
    };
    const TCaso casos[] = {
        {"(31)93536-8615", "31935368615"},
        {"+55 (31) 93536-8615", "31935368615"},
        {"(31) 93536\u2011" "8615", "31935368615"},  // a non-breaking hyphen
        {"+55 31 3536-8615", "3135368615"},
        {"(55) 99936-8615", "55999368615"},  // area code 55 fits: it stays
        {"+55 55 99936-8615", "55999368615"},
        {"+1 (212) 555-0100 22", std::nullopt},
        {"+55 (31) 93536-86150", std::nullopt},
        {"3193536861501", std::nullopt},
        {"", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        const std::string antes = Coluna("ASS_TELEFONE2", 7);
        AbreEditor("CRUD|E|7");
        const auto resposta = Salva({{"EDTASS_TELEFONE2", caso.texto}});
        EXPECT_EQ(Coluna("ASS_TELEFONE2", 7), caso.gravado.value_or(antes));
        EXPECT_EQ(ListaAberta(), caso.gravado.has_value());
        if (caso.gravado)
            continue;
        EXPECT_EQ(resposta.at("scripts"), nlohmann::json::array({"document.getElementById(\"dvASS_TELEFONE2\").className "
                                                                 "= \"form-group has-error col-12 col-md-4\";"}));
        EXPECT_TRUE(TemInit(resposta, "content.message = 'Telefone 2 informado tem dígitos demais: informe o DDD e o "
                                      "número, até 11 dígitos';"))
            << resposta.dump();
        EXPECT_EQ(resposta.at("focus"), "EDTASS_TELEFONE2");
    }
}

TEST_F(Assinantes_EdTest, ChangingAMarkedFieldGivesItsGroupTheNormalClassAgain)
{
    AbreEditor("CRUD|I|");
    const std::pair<const char*, std::string> casos[] = {
        {"EDTASS_NOME", std::string("document.getElementById(\"dvASS_NOME\").className = \"") + kNormalNome + "\";"},
        {"EDTASS_FANTASIA",
         std::string("document.getElementById(\"dvASS_FANTASIA\").className = \"") + kNormalNome + "\";"},
        {"EDTASS_CPFCNPJ", "document.getElementById(\"dvASS_CPFCNPJ\").className = \"form-group\";"},
    };
    for (const auto& [edit, script] : casos) {
        const auto resposta = EnviaEvento(edit, "change", {{edit, "1"}});
        EXPECT_EQ(resposta.at("scripts"), nlohmann::json::array({script})) << edit;
        EXPECT_TRUE(resposta.at("init").empty());
    }
}

// Another process about to insert holds the table's named lock: the save waits for it
// and then takes the key after the other's, instead of the same one.
TEST_F(Assinantes_EdTest, ANewKeyIsTakenOnlyUnderTheTablesNamedLock)
{
    AbreEditor("CRUD|I|");
    ASSERT_EQ(Valor("SELECT GET_LOCK(CONCAT(DATABASE(), '.ASSINANTES'), 10)"), "1");
    std::jthread salva([this] { Salva(kValido); });
    // Until the save stands waiting for the lock (or, without the lock, has written).
    const std::string esperando = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE()"
                                  " AND STATE = 'User lock' AND INFO LIKE '%GET_LOCK%'";
    for (int i = 0; i < 100 && Valor(esperando) == "0" && Valor("SELECT COUNT(*) FROM ASSINANTES") == "3"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "3");
    Exec("INSERT IGNORE INTO ASSINANTES (ASS_CODIGO, ASS_NOME) VALUES (10, 'OUTRO PROCESSO')");
    Valor("SELECT RELEASE_LOCK(CONCAT(DATABASE(), '.ASSINANTES'))");
    salva.join();
    EXPECT_TRUE(ListaAberta());
    EXPECT_EQ(Coluna("ASS_NOME", 10), "OUTRO PROCESSO");
    EXPECT_EQ(Coluna("ASS_FANTASIA", 11), "NOVA");
    EXPECT_EQ(Log(), "");
}

TEST_F(Assinantes_EdTest, AFailedWriteIsLoggedAndToldAndTheTypedDataStays)
{
    Exec("ALTER TABLE ASSINANTES ADD CONSTRAINT CK_TESTE_FALHA CHECK (ASS_NOME <> 'RECUSADO')");
    struct TRemove {
        ~TRemove() { Exec("ALTER TABLE ASSINANTES DROP CONSTRAINT CK_TESTE_FALHA"); }
    } remove;
    for (const std::string acao : {"CRUD|I|", "CRUD|E|7"}) {
        AbreEditor(acao);
        const auto resposta = Salva(Com({{"EDTASS_NOME", "recusado"}, {"EDTASS_FANTASIA", "Fica"},
                                         {"EDTASS_CPFCNPJ", "11222333000181"}},
                                        {{"EDTASS_BAIRRO", "Centro"}}));
        EXPECT_TRUE(EditorAberto()) << acao;
        EXPECT_TRUE(TemInit(resposta, "Não foi possível salvar o cadastro. O banco de dados recusou a operação."))
            << resposta.dump();
        EXPECT_EQ(Edit("edtASS_FANTASIA").Text(), "FICA");
        EXPECT_EQ(Edit("edtASS_BAIRRO").Text(), "Centro");
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "3");
    EXPECT_EQ(Coluna("ASS_NOME", 7), "COMERCIAL ALFA LTDA");
    EncerraLog();  // the second failure, the same as the first, is only counted until then
    const std::string log = Log();
    EXPECT_NE(log.find(" - GravarAssinante: CONSTRAINT `CK_TESTE_FALHA` failed"), std::string::npos) << log;
    EXPECT_NE(log.find("`ASSINANTES` (repetida 1 vez)"), std::string::npos) << log;
}

TEST_F(Assinantes_EdTest, SavingASubscriberAnotherSessionDeletedSaysSoAndWritesNothing)
{
    AbreEditor("CRUD|E|8");
    Exec("DELETE FROM ASSINANTES WHERE ASS_CODIGO = 8");
    const auto resposta = Salva({{"EDTASS_NOME", "Beta"}});
    EXPECT_TRUE(EditorAberto());
    EXPECT_TRUE(TemInit(resposta, "foi excluído por outro usuário")) << resposta.dump();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "2");
}

// The second of two users who opened one subscriber is told, when he saves, that the
// first changed it meanwhile: nothing of his is written and what he typed stays, until
// he reopens it. A change of a column the editor does not show counts as well.
TEST_F(Assinantes_EdTest, TwoUsersSavingOneSubscriberTheSecondIsToldAndUndoesNothing)
{
    const std::string alterado = "Outro usuário alterou este assinante depois que ele foi aberto aqui: o cadastro não "
                                 "foi salvo. Reabra o cadastro para ver como ele está agora.";
    AbreEditor("CRUD|E|7");
    TrocaNavegador();
    EnviaAcao("CRUD|E|7");
    Desenha();
    ASSERT_TRUE(EditorAberto());
    TrocaNavegador();
    Salva({{"EDTASS_FANTASIA", "Alfa Nova"}});
    EXPECT_TRUE(ListaAberta());

    TrocaNavegador();
    auto resposta = Salva({{"EDTASS_TELEFONE3", "1122223333"}});
    EXPECT_TRUE(EditorAberto());
    EXPECT_TRUE(TemInit(resposta, alterado)) << resposta.dump();
    EXPECT_EQ(Edit("edtASS_TELEFONE3").Text(), "1122223333");
    EXPECT_EQ(Coluna("CONCAT(ASS_FANTASIA, '|', ASS_TELEFONE3)", 7), "ALFA NOVA|");

    // Reopened, the record holds the first user's change and takes the second's.
    EnviaEvento("BTNCANCELAR", "click");
    EnviaAcao("CRUD|E|7");
    Desenha();
    Salva({{"EDTASS_TELEFONE3", "1122223333"}});
    EXPECT_TRUE(ListaAberta());
    EXPECT_EQ(Coluna("CONCAT(ASS_FANTASIA, '|', ASS_TELEFONE3)", 7), "ALFA NOVA|1122223333");

    AbreEditor("CRUD|E|7");
    Exec("UPDATE ASSINANTES SET ASS_DATANASCIMENTO = '1990-05-06' WHERE ASS_CODIGO = 7");
    resposta = Salva({{"EDTASS_NOME", "Outro Nome"}});
    EXPECT_TRUE(TemInit(resposta, alterado)) << resposta.dump();
    EXPECT_EQ(Coluna("ASS_NOME", 7), "COMERCIAL ALFA LTDA");
}

// The database gone: the save says so. Its answer lost once the change had reached the
// server: the save says that it may have been saved and to look, not that it failed.
TEST_F(Assinantes_EdTest, ASaveWhoseDatabaseFallsSaysWhatBecameOfIt)
{
    struct Caso {
        std::string acao;
        bool perdeResposta;  // else the database is gone
        std::string aviso;
        std::string gravado;  // the names stored then under 10 (a new subscriber) and 7
    };
    const std::string naoSalvo =
        "Não foi possível salvar o cadastro. O banco de dados não está acessível no momento. Tente novamente em "
        "instantes.";
    const std::string talvezSalvo = "A conexão com o banco de dados caiu antes da confirmação, e a alteração pode ter "
                                    "sido gravada. Reabra o registro para conferir.";
    const std::string reabra = "A gravação anterior deste assinante pode ter sido concluída: o cadastro não foi salvo "
                               "agora. Reabra o cadastro para conferir como ele ficou.";
    const std::vector<Caso> casos = {
        {"CRUD|E|7", false, naoSalvo, "COMERCIAL ALFA LTDA"},
        {"CRUD|E|7", true, talvezSalvo, "NOVO NOME"},
        {"CRUD|I|", true, talvezSalvo, "NOVO NOME,COMERCIAL ALFA LTDA"},  // the answer to the INSERT lost
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.acao + (caso.perdeResposta ? ", answer lost" : ", database gone"));
        test::DatabaseRelay repasse(ServidorBanco().Host, ServidorBanco().Port);
        ConfiguraBanco("127.0.0.1", repasse.Port());
        AbreEditor(caso.acao);
        if (caso.perdeResposta)
            repasse.LoseAnswerTo(caso.acao == "CRUD|I|" ? "NOVO NOME" : "COMMIT");  // the INSERT's values
        else
            repasse.Stop();
        const auto resposta = Salva(Com(kValido, {{"EDTASS_NOME", "Novo Nome"}}));
        EXPECT_EQ(repasse.AnswerLost(), caso.perdeResposta);
        EXPECT_TRUE(EditorAberto());
        EXPECT_TRUE(TemInit(resposta, caso.aviso)) << resposta.dump();
        EXPECT_EQ(Edit("edtASS_NOME").Text(), "NOVO NOME");
        if (caso.perdeResposta) {
            // Saved again from the same page, which finds its own change (or its new
            // subscriber) stored: it asks to reopen, not blaming another user nor filing
            // the subscriber twice.
            const auto outra = Salva(Com(kValido, {{"EDTASS_NOME", "Outro Nome"}}));
            EXPECT_TRUE(TemInit(outra, reabra)) << outra.dump();
            EXPECT_TRUE(EditorAberto());
        }
        EXPECT_EQ(Valor("SELECT GROUP_CONCAT(ASS_NOME ORDER BY ASS_CODIGO DESC) FROM ASSINANTES WHERE ASS_CODIGO IN "
                        "(7, 10, 11)"),
                  caso.gravado);
        Exec("UPDATE ASSINANTES SET ASS_NOME = 'COMERCIAL ALFA LTDA' WHERE ASS_CODIGO = 7;"
             "DELETE FROM ASSINANTES WHERE ASS_CODIGO >= 10");
    }
    EXPECT_NE(Log().find(" - GravarAssinante: Lost connection"), std::string::npos) << Log();
}

TEST_F(Assinantes_EdTest, CancelReturnsToTheListWithoutWriting)
{
    AbreEditor("CRUD|E|7");
    EnviaEvento("BTNCANCELAR", "click", {{"EDTASS_NOME", "Outro Nome"}});
    EXPECT_TRUE(ListaAberta());
    EXPECT_EQ(Coluna("ASS_NOME", 7), "COMERCIAL ALFA LTDA");
    EXPECT_EQ(Coluna("ASS_DATAULTIMAALTERACAO", 7), "2021-01-02 03:04:05");
}

// The CPF/CNPJ edit takes digits only; a punctuated number (pasted) stays in it as the
// browser shows it. The save reads it and fails with the edit's sentence on it; the
// events that do not read it run.
TEST_F(Assinantes_EdTest, APunctuatedCpfFailsOnlyTheEventsThatReadIt)
{
    AbreEditor("CRUD|I|");
    const Campos pontuado = Com(kValido, {{"EDTASS_CPFCNPJ", "11.222.333/0001-81"}});
    EXPECT_EQ(EnviaEvento("BTNSALVAR", "click", pontuado),
              nlohmann::json({{"error", "Digite um número inteiro, só com algarismos."}, {"focus", "EDTASS_CPFCNPJ"}}));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "3");

    EXPECT_TRUE(TemScript(EnviaEvento("BTNBUSCARMUNICIPIO", "click"), "$('#ModalBuscaMunicipio').modal('show');"));
    EnviaEvento("EDTASS_NOME", "change");
    Salva(Com(pontuado, {{"EDTASS_CPFCNPJ", "11222333000181"}}));  // mended, it is read again
    EXPECT_TRUE(ListaAberta());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "4");
}

TEST_F(Assinantes_EdTest, TheCodeLookupFillsOrClearsNameAndState)
{
    AbreEditor("CRUD|I|");
    auto resposta = EnviaEvento("EDTMUN_CODIGO", "change", {{"EDTMUN_CODIGO", "3550308"}});
    EXPECT_EQ(Enviado(resposta, "EDTMUN_NOME"), "São Paulo");
    EXPECT_EQ(Enviado(resposta, "EDTMUN_UF"), "SP");
    for (const std::string codigo : {"1234567", "", "12345678", "-3550308"}) {
        EnviaEvento("EDTMUN_CODIGO", "change", {{"EDTMUN_CODIGO", "3304557"}});
        resposta = EnviaEvento("EDTMUN_CODIGO", "change", {{"EDTMUN_CODIGO", codigo}});
        EXPECT_EQ(Enviado(resposta, "EDTMUN_NOME"), "") << codigo;
        EXPECT_EQ(Enviado(resposta, "EDTMUN_UF"), "") << codigo;
        EXPECT_EQ(Edit("edtMUN_CODIGO").Text(), codigo);  // the code stays as typed
    }
    EXPECT_EQ(EnviaEvento("EDTMUN_CODIGO", "change", {{"EDTMUN_CODIGO", "abc"}}).value("focus", ""), "EDTMUN_CODIGO")
        << "the edit takes digits only";
}

TEST_F(Assinantes_EdTest, APickFromTheSearchFillsTheMunicipalityAndClosesTheDialog)
{
    AbreEditor("CRUD|I|");
    const auto busca = EnviaEvento("BTNBUSCARMUNICIPIO", "click");
    EXPECT_EQ(busca.at("scripts"), nlohmann::json::array({"$('#psqMunicipio').DataTable().ajax.reload();",
                                                          "$('#ModalBuscaMunicipio').modal('show');"}));

    auto resposta = EnviaAcao("CRUD|H|MUN;3304557");
    EXPECT_EQ(Enviado(resposta, "EDTMUN_CODIGO"), "3304557");
    EXPECT_EQ(Enviado(resposta, "EDTMUN_NOME"), "Rio de Janeiro");
    EXPECT_EQ(Enviado(resposta, "EDTMUN_UF"), "RJ");
    EXPECT_TRUE(TemScript(resposta, "$('#ModalBuscaMunicipio').modal('hide');")) << resposta.dump();
    EXPECT_EQ(Sessao()->Acao, "H");
    EXPECT_EQ(Sessao()->Chave, "MUN;3304557");

    resposta = EnviaAcao("CRUD|H|MUN;abc");
    EXPECT_EQ(Enviado(resposta, "EDTMUN_CODIGO"), "0");
    EXPECT_EQ(Enviado(resposta, "EDTMUN_NOME"), "");

    for (const std::string acao : {"CRUD|H|NCM;3550308", "CRUD|E|MUN;3550308", "CRUD|H|MUN", "CRUD|H|mun;3550308"}) {
        resposta = EnviaAcao(acao);
        EXPECT_FALSE(Enviado(resposta, "EDTMUN_CODIGO").has_value()) << acao;
        EXPECT_TRUE(resposta.at("scripts").empty()) << acao;
        EXPECT_TRUE(EditorAberto());
    }

    // The pick does not change the page's mode: the save still inserts.
    Salva(Com(kValido, {{"EDTMUN_CODIGO", "3550308"}}));
    EXPECT_EQ(Coluna("MUN_CODIGO", 10), "3550308");
}

TEST_F(Assinantes_EdTest, MarkUpQuotesAndBackslashesAreStoredAsTypedAndShownEscaped)
{
    const std::string nome = "<b>\"O'Hara\" \\ & Cia</b>";
    AbreEditor("CRUD|I|");
    Salva(Com(kValido, {{"EDTASS_NOME", nome}, {"EDTASS_SITE", "<script>alert(1)</script>"},
                        {"EDTASS_OBSERVACOES", "</textarea><script>x()</script>"}}));
    EXPECT_EQ(Coluna("ASS_NOME", 10), "<B>\"O'HARA\" \\ & CIA</B>");
    const std::string html = AbreEditor("CRUD|E|10");
    EXPECT_NE(html.find("value=\"&lt;B&gt;&quot;O&#39;HARA&quot; \\ &amp; CIA&lt;/B&gt;\""), std::string::npos);
    EXPECT_EQ(html.find("<script>alert(1)"), std::string::npos);
    EXPECT_EQ(html.find("</textarea><script>x()"), std::string::npos);
}

TEST_F(Assinantes_EdTest, ValuesNoBrowserSendsAreCutOrRefused)
{
    AbreEditor("CRUD|I|");
    // A status outside the combo: the event is refused and nothing is written.
    EnviaEvento("BTNSALVAR", "click", Com(kValido, {{"EDTASS_STATUS", "7"}}), 400);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "3");

    // Observations beyond the 65,535 bytes the column holds: refused with a message, also
    // when they are far fewer characters (two bytes each); 65,535 bytes are stored whole.
    std::string cedilhas;
    for (int i = 0; i < 32767; ++i)
        cedilhas += "ç";
    auto resposta = Salva(Com(kValido, {{"EDTASS_OBSERVACOES", cedilhas + "ç"}}));
    EXPECT_TRUE(TemInit(resposta, "As observações passam do tamanho máximo permitido (65.535 bytes;"))
        << resposta.at("init").dump();
    EXPECT_EQ(resposta.at("focus"), "EDTASS_OBSERVACOES");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ASSINANTES"), "3");

    // Texts longer than their edit's limit are cut to it, never failing the statement.
    resposta = Salva(Com(kValido, {{"EDTASS_OBSERVACOES", cedilhas + "x"},
                                   {"EDTASS_NOME", std::string(150, 'n')},
                                   {"EDTASS_NUMERO", "12345678901234"},
                                   {"EDTASS_CEP", "123456789012345"},
                                   {"EDTASS_CHAVEAPI", std::string(60, 'k')},
                                   {"EDTASS_EMAIL", std::string(99, 'e') + "çç"}}));
    EXPECT_TRUE(ListaAberta()) << resposta.dump();
    EXPECT_EQ(Coluna("CHAR_LENGTH(ASS_NOME)", 10), "100");
    EXPECT_EQ(Coluna("ASS_NUMERO", 10), "1234567890");
    EXPECT_EQ(Coluna("ASS_CEP", 10), "12345678901");
    EXPECT_EQ(Coluna("CHAR_LENGTH(ASS_CHAVEAPI)", 10), "20");
    EXPECT_EQ(Coluna("ASS_EMAIL", 10), std::string(99, 'e') + "ç");
    EXPECT_EQ(Coluna("LENGTH(ASS_OBSERVACOES)", 10), "65535");
    EXPECT_EQ(Log(), "");
}

// Columns wider than their edit: a stored text longer than the edit's limit is shown whole
// by the browser and must survive a save of the page; a longer text is still cut.
TEST_F(Assinantes_EdTest, AStoredTextLongerThanItsEditSurvivesASave)
{
    const std::string chave(40, 'K');
    Exec("UPDATE ASSINANTES SET ASS_RGIE = '12345678901234567890', ASS_CHAVEAPI = '" + chave +
         "' WHERE ASS_CODIGO = 7");
    AbreEditor("CRUD|E|7");
    Salva({{"EDTASS_NOME", "Alfa Renomeada"}, {"EDTASS_IM", "1234567890123456789"}});
    EXPECT_TRUE(ListaAberta());
    EXPECT_EQ(Coluna("ASS_NOME", 7), "ALFA RENOMEADA");
    EXPECT_EQ(Coluna("ASS_RGIE", 7), "12345678901234567890");
    EXPECT_EQ(Coluna("ASS_CHAVEAPI", 7), chave);
    EXPECT_EQ(Coluna("ASS_IM", 7), "123456789012345");  // typed past the limit: cut

    AbreEditor("CRUD|E|7");
    Salva({{"EDTASS_CHAVEAPI", std::string(50, 'x')}, {"EDTASS_RGIE", "123"}});
    EXPECT_EQ(Coluna("ASS_CHAVEAPI", 7), std::string(40, 'x'));  // no longer than what was stored
    EXPECT_EQ(Coluna("ASS_RGIE", 7), "123");
}

}  // namespace
}  // namespace vs
