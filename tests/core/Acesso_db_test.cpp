// The sign-in page in a web application without a browser: the empty-field checks, the
// initial administrator, the three outcomes by number of active accounts, the account
// chooser and its pick, and the page's answers when the database is down.

#include "tests/core/SessaoTeste.h"

#include "core/Acesso.h"
#include "core/Navegacao.h"
#include "core/ScriptsDialogo.h"
#include "core/ScriptsNotificacao.h"
#include "core/SenhaUsuario.h"
#include "platform/web/FormText.h"
#include "platform/web/IWApplication.h"

#include <sodium.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace vs {
namespace {

// The reply script that every answer keeping the user on this page is expected to carry; a test
// that leaves for a start page expects no reply script at all.
const std::string kAguardeFalse = "Aguarde('false');";
// The one notification given for every refused sign-in in these tests, whether the password is
// wrong, the ID names nobody, the user is inactive or the ID or address is locked out, so the
// answer never tells the causes apart.
const std::string kInvalido =
    NotificaErro("Login", "Usuário e/ou Senha inválido(s)!", "fas fa-hand-paper", "4000");

// Each test gets a fresh sign-in page in a headless application over a session whose user,
// account, link, municipality and menu tables were emptied, with two menu rows that serve as start
// pages.
class AcessoTest : public test::SessaoTeste {
protected:
    // The start pages live in pages/, which these tests do not link: the sign-in page
    // itself stands in for them, so that opening one releases the page under test.
    static void SetUpTestSuite()
    {
        SessaoTeste::SetUpTestSuite();
        // The check keeps a name from being registered twice when the suite is set up again in the
        // same process or another suite has already registered it.
        for (const char* pagina : {"Inicio_Administrador", "Inicio_Assinante"})
            if (!PaginaRegistrada(pagina)) RegistraPagina<TfrmAcesso>(pagina);
    }

    void SetUp() override
    {
        SessaoTeste::SetUp();
        // Menu 1 belongs to profile 1 and menu 2 to profile 2, so after a sign-in MenuFormularios
        // holds exactly one of the two start pages, which tells an administrator from a subscriber
        // user.
        db_->Exec("DELETE FROM USUARIOS; DELETE FROM ASSINANTES; DELETE FROM USUARIOS_ASSINANTES;"
                  "DELETE FROM MUNICIPIOS; DELETE FROM SISTEMA_MENUS;"
                  "INSERT INTO SISTEMA_MENUS (MNU_CODIGO, MNU_PAI, MNU_INDICE, MNU_NOME, MNU_FORMULARIO, MNU_PERFIL,"
                  " MNU_GESTOR) VALUES (1, NULL, '1', 'Início', 'Inicio_Administrador', 1, 0),"
                  " (2, NULL, '2', 'Início', 'Inicio_Assinante', 2, 0)");
        aplicacao_.SetFormTexts(&textos_);
        // The application takes dono_ here; from this point the tests reach the session through
        // sessao_.
        aplicacao_.SetData(std::move(dono_));
        // dynamic_cast yields nullptr if CreateForm returned another kind of form, and the
        // assertion then ends SetUp before pagina_ is used.
        pagina_ = dynamic_cast<TfrmAcesso*>(aplicacao_.CreateForm([] { return std::make_unique<TfrmAcesso>(); }));
        ASSERT_NE(pagina_, nullptr);
        pagina_->Show();
        // The output and control changes of this first Show are dropped, so each test's assertions
        // see only what its own events produce.
        aplicacao_.TakePendingOutput();
        pagina_->ClearControlChanges();
    }

    void TearDown() override
    {
        // The forms are freed before the base fixture tears down the session they were created
        // over.
        aplicacao_.FreeAll();
        SessaoTeste::TearDown();
    }

    template <class C>
    C& Controle(const std::string& nome)
    {
        C* controle = pagina_->FindControlAs<C>(nome);
        // Throwing names the control, so a misspelt name fails the test plainly instead of
        // returning a null reference.
        if (controle == nullptr)
            throw std::logic_error("the page has no control " + nome);
        return *controle;
    }

    // One asynchronous event of `controle`, with the values the browser posts.
    TPendingOutput Evento(const std::string& controle, TAsyncEvent evento,
                          const std::map<std::string, std::string>& valores = {})
    {
        // Posted values are applied before the handler runs, in the same way the browser sends the
        // fields with the event; a value the control rejects is reported with its control's name.
        for (const auto& [nome, valor] : valores)
            EXPECT_TRUE(pagina_->FindControl(nome)->ApplyPostedValue(valor)) << nome;
        const TIWControl::THandler* handler = pagina_->FindControl(controle)->EventHandler(evento);
        EXPECT_NE(handler, nullptr) << controle;
        // The handler runs between these two calls so that what it queues is gathered as one
        // asynchronous reply, which TakePendingOutput then hands back.
        aplicacao_.BeginAsyncEvent();
        (*handler)();
        aplicacao_.EndAsyncEvent();
        return aplicacao_.TakePendingOutput();
    }

    TPendingOutput Acessa(const std::string& login, const std::string& senha)
    {
        // A click on the sign-in button with both fields posted; blank or whitespace-only text
        // counts as empty.
        return Evento("btnAcessar", TAsyncEvent::Click, {{"edtUSR_EMAIL", login}, {"edtUSR_SENHA", senha}});
    }

    TPendingOutput Escolhe(const std::string& acao)
    {
        // The chooser posts its pick through IWACAO; the tests use the form "CRUD|H|<account
        // code>", for example "CRUD|H|3" picks account 3.
        return Evento("IWBTNACAO", TAsyncEvent::Click, {{"IWACAO", acao}});
    }

    // Whether the sign-in page has let go (a start page was asked for).
    bool SaiuDaPagina() const { return pagina_->Released(); }

    TFormTextCache textos_{VS_SOURCE_DIR "/forms"};
    TIWApplication aplicacao_{"sessao-de-teste"};
    // escopo_ is declared after aplicacao_, so it is built once the application exists and is
    // destroyed before it.
    TCurrentApplicationScope escopo_{&aplicacao_};
    // Not owned here: SetUp sets it and FreeAll releases it.
    TfrmAcesso* pagina_ = nullptr;
};

TEST_F(AcessoTest, ShowingThePagePrefixesTheTitleAndFocusesTheLogin)
{
    EXPECT_EQ(pagina_->Title(), "Vendrasol | Acesso");
    // Every Show adds the "Vendrasol | " prefix again, so a second Show doubles it.
    pagina_->Show();
    EXPECT_EQ(pagina_->Title(), "Vendrasol | Vendrasol | Acesso");
    EXPECT_EQ(aplicacao_.TakePendingOutput().focus, "EDTUSR_EMAIL");
}

TEST_F(AcessoTest, EmptyFieldsAreMarkedAndToldBeforeTheDatabaseIsTouched)
{
    // The administrator's settings are complete, so the empty USUARIOS checked at the end proves
    // the blank-field check ran before any creation of the initial administrator.
    Configura("[ADMIN]\nid=chefe\nemail=chefe@x.com\nnome=Chefe\nsenha=" + Criptografa("segredo") + "\n");

    auto saida = Acessa("   ", "");
    EXPECT_EQ(Controle<TIWEdit>("edtUSR_EMAIL").Css(), "form-control form-control-danger");
    // The password is not looked at while the login is still blank.
    EXPECT_EQ(Controle<TIWEdit>("edtUSR_SENHA").Css(), "form-control input-border-bottom") << "not tested yet";
    EXPECT_EQ(saida.replyScripts, std::vector<std::string>{kAguardeFalse});
    EXPECT_EQ(saida.initScripts, std::vector<std::string>{NotificaInfo(
                                     "Login", "Informe a ID ou E-mail para acesso!", "fas fa-id-card", "2000")});
    EXPECT_EQ(saida.focus, "EDTUSR_EMAIL");

    // Typing in a marked field (a Change event) takes the danger class off again.
    saida = Evento("edtUSR_EMAIL", TAsyncEvent::Change, {{"edtUSR_EMAIL", "ana"}});
    EXPECT_EQ(Controle<TIWEdit>("edtUSR_EMAIL").Css(), "form-control input-border-bottom");

    // A tab and a space count as an empty password, just as "   " counted as an empty login.
    saida = Acessa("ana", " \t");
    EXPECT_EQ(Controle<TIWEdit>("edtUSR_SENHA").Css(), "form-control form-control-danger");
    EXPECT_EQ(saida.initScripts, std::vector<std::string>{NotificaInfo("Login", "Informe a senha para acesso!",
                                                                       "fas fa-id-card", "2000")});
    EXPECT_EQ(saida.focus, "EDTUSR_SENHA");
    Evento("edtUSR_SENHA", TAsyncEvent::Change, {{"edtUSR_SENHA", "x"}});
    EXPECT_EQ(Controle<TIWEdit>("edtUSR_SENHA").Css(), "form-control input-border-bottom");

    EXPECT_EQ(Valor("SELECT COUNT(*) FROM USUARIOS"), "0") << "no initial administrator yet";
    EXPECT_FALSE(SaiuDaPagina());
}

TEST_F(AcessoTest, FirstAttemptOnAnEmptyTableCreatesTheAdministratorWhoThenSignsIn)
{
    Configura("[ADMIN]\nid=Chefe\nemail=chefe@x.com\nnome=Chefe Geral\nsenha=" + Criptografa("Segredo") + "\n");
    // The first attempt on an empty table creates the administrator from [ADMIN] even though its
    // password is wrong; the row gets code 1, type 1, master 1, status 1, online 0.
    auto saida = Acessa("chefe", "errada");
    EXPECT_EQ(saida.initScripts, std::vector<std::string>{kInvalido});
    EXPECT_EQ(Valor("SELECT CONCAT_WS(',', USR_CODIGO, USR_TIPO, USR_MASTER, USR_STATUS, USR_ONLINE) FROM USUARIOS"),
              "1,1,1,1,0");
    // The configured password arrives in the Criptografa form but is stored as an argon2id hash.
    EXPECT_EQ(Valor("SELECT LEFT(USR_SENHA, 10) FROM USUARIOS"), "$argon2id$");

    saida = Acessa("chefe@x.com", "SEGREDO");
    EXPECT_TRUE(SaiuDaPagina());
    EXPECT_EQ(Usuario().Codigo, 1);
    // The name is stored upper-cased.
    EXPECT_EQ(Usuario().Nome, "CHEFE GERAL");
    // An administrator has no account: code 0, and the menu holds only the administrator's start
    // page.
    EXPECT_EQ(Assinante().Codigo, 0);
    EXPECT_EQ(sessao_->MenuFormularios, std::vector<std::string>{"Inicio_Administrador"});
    // "egredo" covers both spellings of the password used above, so the log holds neither of them.
    EXPECT_EQ(Log().find("egredo"), std::string::npos);
}

TEST_F(AcessoTest, EmptyTableWithoutTheAdministratorsSettingsSaysTheServerIsNotSetUp)
{
    // [ADMIN] has no senha key, so no administrator can be created.
    Configura("[ADMIN]\nid=chefe\nemail=chefe@x.com\nnome=Chefe\n");
    const auto saida = Acessa("chefe", "segredo");
    EXPECT_EQ(saida.replyScripts, std::vector<std::string>{kAguardeFalse});
    ASSERT_EQ(saida.initScripts.size(), 1u);
    EXPECT_NE(saida.initScripts[0].find("O servidor ainda não está configurado"), std::string::npos);
    EXPECT_NE(saida.initScripts[0].find("type: 'danger'"), std::string::npos);
    EXPECT_EQ(saida.focus, "EDTUSR_EMAIL");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM USUARIOS"), "0");
    // The log names the section that needs setting, while the user sees only a generic danger
    // notice.
    EXPECT_NE(Log().find("[ADMIN]"), std::string::npos);
    EXPECT_FALSE(SaiuDaPagina());
}

TEST_F(AcessoTest, EveryFailedLookUpGetsTheSameMessageAndChangesNothing)
{
    InsereUsuario(1, "ana", Criptografa("ana123"), 1);
    // The fifth argument 0 makes caio inactive, so even his right password is refused.
    InsereUsuario(2, "caio", Criptografa("caio123"), 1, 0);
    db_->Exec("UPDATE USUARIOS SET USR_DATAULTIMOACESSO = '2001-01-01'");
    // The cases are: a wrong password, an inactive user, an unknown ID, a trailing space, SQL
    // quoting, quotes and backslashes, 3000-character texts and accented letters.
    for (auto [login, senha] : {std::pair<std::string, std::string>{"ana", "errada"},
                                {"caio", "caio123"},
                                {"ninguem", "ana123"},
                                {"ana ", "ana123"},
                                {"' OR '1'='1", "' OR ''='"},
                                {"ana\"; --", "x'y\"z\\"},
                                {std::string(3000, 'a'), std::string(3000, 'b')},
                                {"ánã", "çãõ"}}) {
        // Only the first 20 characters are traced, so the 3000-character login does not flood the
        // failure output.
        SCOPED_TRACE(login.substr(0, 20));
        const auto saida = Acessa(login, senha);
        EXPECT_EQ(saida.replyScripts, std::vector<std::string>{kAguardeFalse});
        EXPECT_EQ(saida.initScripts, std::vector<std::string>{kInvalido});
        // A refusal puts the focus on the password field, while a blank login or a database
        // failure puts it on the login field.
        EXPECT_EQ(saida.focus, "EDTUSR_SENHA");
    }
    EXPECT_EQ(Usuario().Codigo, 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM USUARIOS WHERE USR_DATAULTIMOACESSO > '2001-01-01'"), "0");
    EXPECT_FALSE(SaiuDaPagina());
    EXPECT_FALSE(aplicacao_.TakeSessionIdRenewal()) << "nobody signed in: the session keeps its id";
}

// Guessing: past its failures an ID is refused with the same answer, even with the right
// password, before the database is asked; other IDs still sign in.
TEST_F(AcessoTest, RepeatedFailuresLockTheIdOutWithTheAnswerOfWrongCredentials)
{
    // The ID limit is 3 and the address limit so high that only the per-ID count can lock.
    Configura("[ACESSO]\nfalhas_por_id=3\nfalhas_por_endereco=100\n");
    InsereUsuario(1, "ana", Criptografa("ana123"), 1);
    InsereUsuario(2, "bia", Criptografa("bia123"), 1);
    db_->Exec("UPDATE USUARIOS SET USR_DATAULTIMOACESSO = '2001-01-01'");
    // "x", "y" and "z" reach the limit of 3, so the fourth try is refused even though "ana123" is
    // right.
    for (const char* senha : {"x", "y", "z", "ana123"}) {
        const auto saida = Acessa("ana", senha);
        EXPECT_EQ(saida.initScripts, std::vector<std::string>{kInvalido}) << senha;
        EXPECT_EQ(saida.focus, "EDTUSR_SENHA") << senha;
    }
    // The lockout is keyed without regard to letter case.
    EXPECT_EQ(Acessa("ANA", "ana123").initScripts, std::vector<std::string>{kInvalido}) << "the ID in any case";
    EXPECT_EQ(Usuario().Codigo, 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM USUARIOS WHERE USR_DATAULTIMOACESSO > '2001-01-01'"), "0");

    // All attempts came from one address; bia still gets in, so the lock lies on the ID alone.
    Acessa("bia", "bia123");
    EXPECT_EQ(Usuario().Codigo, 2);
}

// An address is locked out after its failures whatever IDs it tried, and logged once.
TEST_F(AcessoTest, AnAddressLockedOutIsLoggedOnceAndOthersGoOn)
{
    // Now the address limit is 3; bloqueio_segundos=45 sets the time that the log line reports.
    Configura("[ACESSO]\nfalhas_por_id=100\nfalhas_por_endereco=3\nbloqueio_segundos=45\n");
    InsereUsuario(1, "ana", Criptografa("ana123"), 1);
    aplicacao_.SetIP("203.0.113.9");
    // "a", "b" and "c" fail and reach the limit of 3, so "d" and then ana with her right password
    // are both refused.
    for (const char* login : {"a", "b", "c", "d", "ana"})
        EXPECT_EQ(Acessa(login, login == std::string("ana") ? "ana123" : "x").initScripts,
                  std::vector<std::string>{kInvalido})
            << login;
    const std::string log = Log();
    EXPECT_NE(log.find("203.0.113.9 suspensas por 45 s"), std::string::npos) << log;
    // The second search starts past the first hit; finding nothing there shows the address was
    // logged only once.
    EXPECT_EQ(log.find("203.0.113.9", log.find("203.0.113.9") + 1), std::string::npos) << "logged once";
    EXPECT_EQ(Usuario().Codigo, 0);

    // The same ID signs in from another address, which shows the lock lies on the address and not
    // on the ID.
    aplicacao_.SetIP("203.0.113.10");
    Acessa("ana", "ana123");
    EXPECT_EQ(Usuario().Codigo, 1);
}

// Failures with one spelling of a user lock his other spellings out as well, even with the
// right password, answered as a wrong password is and at its cost (one hash check, as for
// an ID that names nobody), so the answer tells nothing of the text typed.
TEST_F(AcessoTest, FailuresWithOneSpellingOfAUserLockOutEveryOther)
{
    Configura("[ACESSO]\nfalhas_por_id=3\nfalhas_por_endereco=100\n");
    InsereUsuario(1, "operador", Criptografa("certa"), 1);
    // Three failures spread over two spellings of the ID reach the per-ID limit of 3.
    for (const char* login : {"operador", "OPERADOR", "operador"}) Acessa(login, "errada");
    for (const char* login : {"operador@x.com", "Operador@X.com"}) {
        const auto antes = HashesConferidos();
        EXPECT_EQ(Acessa(login, "certa").initScripts, std::vector<std::string>{kInvalido}) << login;
        // Even when locked, exactly one hash check is made, as for an unknown ID.
        EXPECT_EQ(HashesConferidos() - antes, 1u) << login;
    }
    EXPECT_EQ(Usuario().Codigo, 0);
}

// With the line of checks full, every sign-in is told busy at once. Busy answers count
// only for an address whose checks fail: an office whose users type their passwords right
// is told busy round after round and still signs in once the line frees; an address that
// guessed is locked out by them (and logged), answered as wrong credentials without a
// check, while the ID still signs in from elsewhere.
TEST_F(AcessoTest, BusyAnswersLockOutOnlyAnAddressWhoseChecksFail)
{
    Configura("[ACESSO]\nfalhas_por_id=100\nfalhas_por_endereco=3\nbloqueio_segundos=45\n");
    InsereUsuario(1, "ana", Criptografa("ana123"), 1);
    // One check may run at a time and no waiting is allowed per address, so while the turn is held
    // every attempt is answered busy at once.
    LimitaVerificacoes({.Simultaneas = 1, .EsperasPorEndereco = 0});
    const std::string ocupado = NotificaErro(
        "Login", std::string("Não foi possível autenticar o usuário! ") + ESenhaOcupada().what(), "fas fa-exclamation-circle",
        "4000");
    const auto enquantoCheia = [&](const std::string& endereco, int vezes) {
        aplicacao_.SetIP(endereco);
        // The turn is held for another address only while this object lives, that is, until the
        // lambda returns.
        TVezDeVerificacao outra("198.51.100.7");  // holds the one turn
        for (int i = 0; i < vezes; ++i)
            EXPECT_EQ(Acessa("ana", "ana123").initScripts, std::vector<std::string>{ocupado}) << endereco << " " << i;
    };
    aplicacao_.SetIP("203.0.113.9");
    Acessa("ana", "x");
    Acessa("ana", "y");
    // Two failed checks and one busy answer make 3 events from an address whose checks fail, which
    // is the address limit.
    enquantoCheia("203.0.113.9", 1);
    const auto antes = HashesConferidos();
    EXPECT_EQ(Acessa("ana", "ana123").initScripts, std::vector<std::string>{kInvalido});
    EXPECT_EQ(HashesConferidos(), antes) << "locked out, unchecked";
    EXPECT_NE(Log().find("203.0.113.9 suspensas por 45 s"), std::string::npos) << Log();

    // Twenty busy answers, far past the limit of 3, from an address with no failed check do not
    // lock it out.
    enquantoCheia("203.0.113.10", 20);
    Acessa("ana", "ana123");
    EXPECT_EQ(Usuario().Codigo, 1);
}

// Whatever the typed ID and however its password is kept, a refused sign-in makes one
// hash check at full cost (against the user's hash, or else against a fixed one), so the
// time of the answer does not tell which IDs exist.
TEST_F(AcessoTest, EveryRefusedSignInMakesOneFullHashCheck)
{
    const std::string hash = GeraHashSenha("certa");
    std::string custosa = hash;
    // The hash from GeraHashSenha carries m=65536; this copy asks for 262144, four times the
    // memory.
    custosa.replace(custosa.find("m=65536"), 7, "m=262144");
    char barata[crypto_pwhash_STRBYTES];
    // The libsodium minimum limits give a cheap but valid hash; 5 is the length of "certa".
    ASSERT_EQ(crypto_pwhash_str(barata, "certa", 5, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN), 0);
    InsereUsuario(1, "argon", hash, 1);
    InsereUsuario(2, "antiga", Criptografa("certa"), 1);
    // The cases cover argon2id, the older Criptografa form, an empty hash, inactive users in both
    // forms, a costlier hash, a cheaper hash, a malformed hash and (in the loop) an unknown ID.
    InsereUsuario(3, "vazia", "", 1);
    InsereUsuario(4, "inativa", hash, 1, 0);
    InsereUsuario(5, "inativa-antiga", Criptografa("certa"), 1, 0);
    InsereUsuario(6, "custosa", custosa, 1);
    InsereUsuario(7, "barata", barata, 1);
    InsereUsuario(8, "quebrada", "$argon2id$lixo", 1);
    for (const char* login :
         {"argon", "antiga", "vazia", "inativa", "inativa-antiga", "custosa", "barata", "quebrada", "ninguem"}) {
        const auto antes = HashesConferidos();
        EXPECT_EQ(Acessa(login, "errada").initScripts, std::vector<std::string>{kInvalido}) << login;
        // Exactly one check per refusal, whatever stored form the check met.
        EXPECT_EQ(HashesConferidos() - antes, 1u) << login;
    }
    Acessa("barata", "certa");
    EXPECT_EQ(Usuario().Codigo, 7) << "a cheaper hash still signs its user in";
}

TEST_F(AcessoTest, SubscriberUserWithOneActiveAccountGoesToItsStartPage)
{
    InsereUsuario(5, "joao", Criptografa("joao123"), 2);
    db_->Exec("INSERT INTO ASSINANTES (ASS_CODIGO, ASS_STATUS, ASS_NOME) VALUES (1, 0, 'Velha'), (2, 1, 'Nova');"
              "INSERT INTO USUARIOS_ASSINANTES (USR_CODIGO, ASS_CODIGO, USR_GESTOR) VALUES (5, 1, 0), (5, 2, 1)");
    // Both the ID and the password differ from the stored ones only in letter case.
    const auto saida = Acessa("JOAO", "Joao123");
    EXPECT_TRUE(SaiuDaPagina());
    EXPECT_EQ(Usuario().Codigo, 5);
    EXPECT_EQ(Assinante().Codigo, 2);
    EXPECT_TRUE(Usuario().Gestor);
    EXPECT_EQ(sessao_->MenuFormularios, std::vector<std::string>{"Inicio_Assinante"});
    EXPECT_TRUE(saida.replyScripts.empty()) << "the start page replaces the overlay";
}

TEST_F(AcessoTest, SubscriberUserWithoutActiveAccountStaysWithHisLastAccessStamped)
{
    InsereUsuario(6, "pedro", Criptografa("pedro123"), 2);
    // Status 2 does not count as active, so joao's single linked account gives no way in.
    db_->Exec("INSERT INTO ASSINANTES (ASS_CODIGO, ASS_STATUS) VALUES (7, 2);"
              "INSERT INTO USUARIOS_ASSINANTES (USR_CODIGO, ASS_CODIGO) VALUES (6, 7)");
    const auto saida = Acessa("pedro", "pedro123");
    EXPECT_FALSE(SaiuDaPagina());
    EXPECT_EQ(saida.initScripts, std::vector<std::string>{NotificaInfo(
                                     "Login", "Nenhuma conta ativa foi encontrada para esse usuário!",
                                     "fas fa-hand-paper", "5000")});
    // The focus is left empty here.
    EXPECT_EQ(saida.focus, "");
    // The user is loaded and stamped even though no account is entered.
    EXPECT_EQ(Usuario().Codigo, 6);
    EXPECT_EQ(Assinante().Codigo, 0);
    EXPECT_EQ(Valor("SELECT USR_DATAULTIMOACESSO IS NOT NULL FROM USUARIOS"), "1");
    EXPECT_TRUE(aplicacao_.TakeSessionIdRenewal()) << "the session holds a user: it gets a new id";

    // No chooser was offered: a forged pick of his blocked account enters nothing.
    Escolhe("CRUD|H|7");
    EXPECT_FALSE(SaiuDaPagina());
    EXPECT_EQ(Assinante().Codigo, 0);
}

TEST_F(AcessoTest, SeveralActiveAccountsOpenTheChooserWithEveryLinkedAccount)
{
    InsereUsuario(3, "maria", Criptografa("maria123"), 2);
    InsereUsuario(4, "outra", Criptografa("outra123"), 2);
    db_->Exec("INSERT INTO MUNICIPIOS (MUN_CODIGO, MUN_NOME, MUN_UF) VALUES (1, 'Belo Horizonte', 'MG');"
              "INSERT INTO ASSINANTES (ASS_CODIGO, ASS_STATUS, ASS_NOME, ASS_FANTASIA, ASS_CPFCNPJ, MUN_CODIGO) VALUES"
              " (1, 1, 'Horizonte Ltda', 'Horizonte', '17674936000109', 1),"
              " (2, 1, ' Maria <Consultoria> & Cia ', '', '47100472008', 99),"
              " (3, 2, 'Bloqueada', 'Bloq', '123', 1),"
              " (4, 1, 'Alheia', 'Alheia', '', 1);"
              "INSERT INTO USUARIOS_ASSINANTES (USR_CODIGO, ASS_CODIGO) VALUES (3, 1), (3, 2), (3, 3), (3, 8), (4, 4)");
    const auto saida = Acessa("maria", "maria123");
    EXPECT_FALSE(SaiuDaPagina());
    // The chooser is opened by script alone, with no notification.
    EXPECT_EQ(saida.replyScripts, std::vector<std::string>{"$('#ModalBuscaAssinante').modal('show');"});
    EXPECT_TRUE(saida.initScripts.empty());

    auto linha = [](int codigo, const std::string& conta, const std::string& documento, const std::string& municipio) {
        const std::string a = "<td><a href=\"javascript:SetaCrud('H','" + std::to_string(codigo) + "');\">";
        return "<tr>" + a + conta + "</td>" + a + documento + "</td>" + a + municipio + "</td></tr>";
    };
    EXPECT_EQ(Controle<TIWLabel>("grdAssinantes").Caption(),
              "<div class=\"table-responsive\"><table class=\"table table-striped table-hover\"><thead><tr>"
              "<th>Conta</th><th>CPF/CNPJ</th><th>Município</th></tr></thead><tbody>" +
                  linha(8, "", "", "-") +
                  linha(2, "Maria &lt;Consultoria&gt; &amp; Cia", "471.004.720-08", "-") +
                  linha(3, "Bloq", "12.3  .   /    -  ", "Belo Horizonte - MG") +
                  linha(1, "Horizonte", "17.674.936/0001-09", "Belo Horizonte - MG") +
                  "</tbody></table></div>");

    // A pick is accepted for any account linked to him, whatever its status.
    Escolhe("CRUD|H|3");
    EXPECT_TRUE(SaiuDaPagina());
    EXPECT_EQ(Assinante().Codigo, 3);
    // After the pick the account's full name is loaded, not the fantasy name shown in the list.
    EXPECT_EQ(Assinante().Nome, "Bloqueada");
}

TEST_F(AcessoTest, APickIsAcceptedOnlyForAnAccountOfTheSignedInUser)
{
    InsereUsuario(3, "maria", Criptografa("maria123"), 2);
    db_->Exec("INSERT INTO ASSINANTES (ASS_CODIGO, ASS_STATUS, ASS_NOME) VALUES (1, 1, 'A'), (2, 1, 'B'), (4, 1, 'C');"
              "INSERT INTO USUARIOS_ASSINANTES (USR_CODIGO, ASS_CODIGO) VALUES (3, 1), (3, 2), (9, 4)");

    // No chooser has been offered yet, so this pick is ignored.
    Escolhe("CRUD|H|1");
    EXPECT_FALSE(SaiuDaPagina()) << "nobody is signed in yet";
    EXPECT_EQ(Assinante().Codigo, 0);

    Acessa("maria", "maria123");
    for (const char* acao : {"CRUD|H|4", "CRUD|H|0", "CRUD|H|x1", "CRUD|H|", "CRUD|H", "CRUD", "", "CRUD|h|1",
                             "CRUD|H |1", "CRUD|H|1;2", "CRUD|H|99999999999999999999"}) {
        const auto saida = Escolhe(acao);
        EXPECT_FALSE(SaiuDaPagina()) << acao;
        EXPECT_EQ(Assinante().Codigo, 0) << acao;
        // A refused pick produces no output of any kind.
        EXPECT_TRUE(saida.initScripts.empty() && saida.replyScripts.empty() && saida.alerts.empty()) << acao;
    }
    EXPECT_EQ(Usuario().Codigo, 3) << "the user stays as he was";

    // A new attempt withdraws the chooser, until it is offered again.
    Acessa("maria", "errada");
    Escolhe("CRUD|H|2");
    EXPECT_FALSE(SaiuDaPagina()) << "the chooser was withdrawn";
    Acessa("maria", "maria123");

    // The text is split on "|": the second part must be exactly "H" and the third a whole number,
    // while a fourth part is ignored.
    Escolhe("qualquer|H|2|resto");
    EXPECT_TRUE(SaiuDaPagina()) << "the first part is not looked at";
    EXPECT_EQ(Assinante().Codigo, 2);
}

TEST_F(AcessoTest, DatabaseDownGivesMessageFiveAndThePageStaysUsable)
{
    InsereUsuario(1, "ana", Criptografa("ana123"), 1);
    TZConnection& conexao = sessao_->DM->conConexao;
    const int porta = conexao.Port;
    // The connection is dropped and pointed at port 1, so the page's attempt to reconnect fails.
    conexao.SetConnected(false);
    conexao.Port = 1;

    // The user reads what happened in his terms; the client library's text is logged.
    const auto saida = Acessa("ana", "ana123");
    EXPECT_EQ(saida.replyScripts, std::vector<std::string>{kAguardeFalse});
    EXPECT_EQ(saida.initScripts,
              std::vector<std::string>{NotificaErro("Login",
                                                    "Não foi possível autenticar o usuário! O banco de dados não está "
                                                    "acessível no momento. Tente novamente em instantes.",
                                                    "fas fa-exclamation-circle", "4000")});
    EXPECT_EQ(saida.focus, "EDTUSR_EMAIL");
    // The log names the handler and carries the client library's text.
    EXPECT_NE(Log().find(" - TfrmAcesso.btnAcessarAsyncClick: Can't connect to server on"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("ana123"), std::string::npos);
    EXPECT_FALSE(SaiuDaPagina());

    // With the port restored, the next attempt reconnects by itself, so no restart of the page is
    // needed.
    conexao.Port = porta;
    Acessa("ana", "ana123");
    EXPECT_TRUE(SaiuDaPagina());
    EXPECT_EQ(Usuario().Codigo, 1);
}

}  // namespace
}  // namespace vs
