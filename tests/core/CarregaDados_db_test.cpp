// Loading the signed-in user and the chosen account: defaults for NULL columns, the
// photo address, the clean-up of the user's report files, the last-access stamp and
// the manager flag; and how an account load that fails is reported.

#include "tests/core/SessaoTeste.h"

#include "platform/rtl/DateTime.h"
#include "platform/web/IWApplication.h"

#include <fstream>

namespace vs {
namespace {

namespace fs = std::filesystem;

// Each test starts from empty user, account and link tables; menu 3 (profile 2, manager 1) is the
// one only a manager should see.
class CarregaDadosTest : public test::SessaoTeste {
protected:
    void SetUp() override
    {
        SessaoTeste::SetUp();
        db_->Exec("DELETE FROM USUARIOS; DELETE FROM ASSINANTES; DELETE FROM USUARIOS_ASSINANTES;"
                  "DELETE FROM SISTEMA_MENUS;"
                  "INSERT INTO SISTEMA_MENUS (MNU_CODIGO, MNU_PAI, MNU_INDICE, MNU_NOME, MNU_FORMULARIO, MNU_PERFIL,"
                  " MNU_GESTOR) VALUES (1, NULL, '1', 'Início', 'Inicio_Administrador', 1, 0),"
                  " (2, NULL, '2', 'Início', 'Inicio_Assinante', 2, 0), (3, NULL, '3', 'Gestão', 'Assinantes', 2, 1)");
    }

    // Creates the parent folders if any, then writes a one-byte file.
    static void CriaArquivo(const std::string& caminho)
    {
        if (fs::path(caminho).has_parent_path())
            fs::create_directories(fs::path(caminho).parent_path());
        std::ofstream(caminho) << "x";
    }
};

TEST_F(CarregaDadosTest, NullColumnsLoadTheirDefaults)
{
    db_->Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_TIPO, USR_MASTER, USP_CODIGO, USR_NOME, USR_EMAIL, USR_FOTO)"
              " VALUES (4, NULL, NULL, NULL, NULL, NULL, NULL)");
    // A previous value is overwritten by the NULL default, so a load never keeps the data of the
    // last user.
    Usuario().Nome = "anterior";
    sessao_->CarregaDadosUsuario(4);
    EXPECT_EQ(Usuario().Codigo, 4);
    // The NULL defaults are type 1, not master, profile 2, empty texts and the no-photo address.
    EXPECT_EQ(Usuario().Tipo, 1);
    EXPECT_FALSE(Usuario().Master);
    EXPECT_EQ(Usuario().Perfil, 2);
    EXPECT_EQ(Usuario().Nome, "");
    EXPECT_EQ(Usuario().Email, "");
    EXPECT_EQ(Usuario().Foto, "/assets/images/nophoto.jpg");
}

TEST_F(CarregaDadosTest, OnlyMasterOneIsMasterAndTheEmailIsUnscrambled)
{
    db_->Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_TIPO, USR_MASTER, USP_CODIGO, USR_NOME, USR_EMAIL) VALUES"
              " (1, 2, 1, 3, 'Ana Çar', '" + Criptografa("ana@x.com") + "'), (2, 2, 2, 3, '', ''), (3, 2, 0, 3, '', '')");
    sessao_->CarregaDadosUsuario(1);
    EXPECT_TRUE(Usuario().Master);
    EXPECT_EQ(Usuario().Tipo, 2);
    EXPECT_EQ(Usuario().Perfil, 3);
    EXPECT_EQ(Usuario().Nome, "Ana Çar");
    EXPECT_EQ(Usuario().Email, "ana@x.com");
    for (int codigo : {2, 3}) {
        sessao_->CarregaDadosUsuario(codigo);
        EXPECT_FALSE(Usuario().Master) << codigo;
    }
}

TEST_F(CarregaDadosTest, PhotoIsServedFromTheUsersFolderOnlyWhenItsFileIsThere)
{
    struct Caso {
        std::string foto;
        bool arquivo;
        std::string endereco;
    };
    const std::string semFoto = "/assets/images/nophoto.jpg";
    // "sub" is a folder, so a folder name is not accepted as a photo.
    fs::create_directories("users/sub");
    // A real file sits just outside users/, so the fallback for the "../" cases comes from the
    // path and not from a missing file.
    CriaArquivo("segredo.jpg");
    for (const Caso& caso : {Caso{"ana.jpg", true, "/users/ana.jpg"},
                             Caso{"João da Silva (1).png", true, "/users/Jo%C3%A3o%20da%20Silva%20%281%29.png"},
                             Caso{"falta.jpg", false, semFoto},
                             Caso{"", false, semFoto},
                             Caso{"sub", false, semFoto},
                             Caso{"../segredo.jpg", false, semFoto},
                             Caso{"sub/../../segredo.jpg", false, semFoto}}) {
        SCOPED_TRACE(caso.foto);
        if (caso.arquivo)
            CriaArquivo("users/" + caso.foto);
        db_->Exec("DELETE FROM USUARIOS");
        TZQuery insere(&db_->Connection());
        // The name is bound as a parameter, so it reaches the column exactly as given.
        insere.SetSQL({"INSERT INTO USUARIOS (USR_CODIGO, USR_FOTO) VALUES (1, :FOTO)"});
        insere.ParamByName("FOTO").AsString(caso.foto);
        insere.ExecSQL();
        sessao_->CarregaDadosUsuario(1);
        EXPECT_EQ(Usuario().Foto, caso.endereco);
    }
}

TEST_F(CarregaDadosTest, SignInDeletesOnlyTheUsersOwnReportFiles)
{
    db_->Exec("INSERT INTO USUARIOS (USR_CODIGO) VALUES (7)");
    const std::string pasta = "wwwroot/reports/";
    // Deleted are only names with the code padded to ten digits, then "_", and ending in .pdf in
    // any case; no underscore, code 70 and .txt files stay.
    for (const char* nome : {"0000000007_relatorio.pdf", "0000000007_.PDF", "0000000007.pdf",
                             "0000000070_relatorio.pdf", "0000000007_relatorio.txt"})
        CriaArquivo(pasta + nome);
    // A folder whose name matches the pattern is left in place.
    fs::create_directories(pasta + "0000000007_pasta.pdf");

    sessao_->CarregaDadosUsuario(7);
    EXPECT_FALSE(fs::exists(pasta + "0000000007_relatorio.pdf"));
    EXPECT_FALSE(fs::exists(pasta + "0000000007_.PDF"));
    for (const char* fica : {"0000000007.pdf", "0000000070_relatorio.pdf", "0000000007_relatorio.txt",
                             "0000000007_pasta.pdf"})
        EXPECT_TRUE(fs::exists(pasta + fica)) << fica;
}

TEST_F(CarregaDadosTest, MissingReportsFolderIsNoError)
{
    db_->Exec("INSERT INTO USUARIOS (USR_CODIGO) VALUES (7)");
    EXPECT_NO_THROW(sessao_->CarregaDadosUsuario(7));
}

TEST_F(CarregaDadosTest, LoadStampsTheLastAccessEvenWhenTheAccountLoadFails)
{
    db_->Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_TIPO, USR_DATAULTIMOACESSO) VALUES (5, 2, '2001-01-01 00:00:00'),"
              " (6, 2, '2001-01-01 00:00:00')");
    const TDateTime antes = Now();
    sessao_->CarregaDadosUsuario(5);
    // Renaming the table makes the account load fail.
    db_->Exec("RENAME TABLE ASSINANTES TO ASSINANTES_FORA");
    sessao_->CarregaDadosAssinante(1);
    db_->Exec("RENAME TABLE ASSINANTES_FORA TO ASSINANTES");

    TZQuery query(&db_->Connection());
    query.SetSQL({"SELECT USR_CODIGO, USR_DATAULTIMOACESSO FROM USUARIOS ORDER BY USR_CODIGO"});
    query.Open();
    // The first row is user 5, whose stamp must fall between the moment before the load and now.
    EXPECT_GE(query.FieldByName("USR_DATAULTIMOACESSO").AsDateTime(), antes);
    EXPECT_LE(query.FieldByName("USR_DATAULTIMOACESSO").AsDateTime(), Now());
    query.Next();
    EXPECT_EQ(query.FieldByName("USR_DATAULTIMOACESSO").AsDateTime(), EncodeDate(2001, 1, 1)) << "other users stay";
}

TEST_F(CarregaDadosTest, AccountLoadTrimsTheTextsAndBuildsTheMenu)
{
    db_->Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_TIPO) VALUES (5, 2);"
              "INSERT INTO ASSINANTES (ASS_CODIGO, ASS_NOME, ASS_FANTASIA, ASS_CPFCNPJ) VALUES"
              " (9, '  Lima Ltda\t', ' Lima ', '12345678901 '), (10, NULL, NULL, NULL);"
              "INSERT INTO USUARIOS_ASSINANTES (USR_CODIGO, ASS_CODIGO, USR_GESTOR) VALUES (5, 9, 0)");
    sessao_->CarregaDadosUsuario(5);
    sessao_->CarregaDadosAssinante(9);
    EXPECT_EQ(Assinante().Codigo, 9);
    EXPECT_EQ(Assinante().Nome, "Lima Ltda");
    EXPECT_EQ(Assinante().Fantasia, "Lima");
    EXPECT_EQ(Assinante().CPFCNPJ, "12345678901");
    EXPECT_EQ(sessao_->MenuFormularios, std::vector<std::string>{"Inicio_Assinante"});
    EXPECT_NE(sessao_->MenuHtml.find("Inicio_Assinante"), std::string::npos);

    sessao_->CarregaDadosAssinante(10);
    EXPECT_EQ(Assinante().Codigo, 10);
    EXPECT_EQ(Assinante().Nome, "");
}

TEST_F(CarregaDadosTest, OnlyALinkWithManagerOneMakesASubscriberUserAManager)
{
    db_->Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_TIPO) VALUES (5, 2), (6, 1);"
              "INSERT INTO ASSINANTES (ASS_CODIGO) VALUES (1), (2), (3), (4), (5);"
              "INSERT INTO USUARIOS_ASSINANTES (USR_CODIGO, ASS_CODIGO, USR_GESTOR) VALUES"
              " (5, 1, NULL), (5, 2, 0), (5, 3, 2), (5, 4, 1), (6, 4, 1)");
    sessao_->CarregaDadosUsuario(5);
    for (auto [conta, gestor] : {std::pair{1, false}, {2, false}, {3, false}, {4, true}, {5, false}}) {
        sessao_->CarregaDadosAssinante(conta);
        EXPECT_EQ(Usuario().Gestor, gestor) << "conta " << conta;
        EXPECT_EQ(sessao_->MenuHtml.find("Assinantes") != std::string::npos, gestor) << "conta " << conta;
    }
    sessao_->CarregaDadosUsuario(6);
    sessao_->CarregaDadosAssinante(4);
    EXPECT_FALSE(Usuario().Gestor) << "an administrator is never a manager";
}

TEST_F(CarregaDadosTest, CodeZeroClearsTheAccountAndBuildsTheAdministratorsMenu)
{
    db_->Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_TIPO) VALUES (1, 1);"
              "INSERT INTO ASSINANTES (ASS_CODIGO, ASS_NOME) VALUES (3, 'X')");
    sessao_->CarregaDadosUsuario(1);
    sessao_->CarregaDadosAssinante(3);
    // Set by hand so that the load below has to clear it.
    Usuario().Gestor = true;
    sessao_->CarregaDadosAssinante(0);
    EXPECT_EQ(Assinante().Codigo, 0);
    EXPECT_EQ(Assinante().Nome, "");
    EXPECT_FALSE(Usuario().Gestor);
    EXPECT_EQ(sessao_->MenuFormularios, std::vector<std::string>{"Inicio_Administrador"});
}

TEST_F(CarregaDadosTest, FailingAccountLoadIsLoggedAndAlertedAndKeepsTheMenu)
{
    db_->Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_TIPO) VALUES (1, 1)");
    sessao_->CarregaDadosUsuario(1);
    sessao_->CarregaDadosAssinante(0);
    const std::string menu = sessao_->MenuHtml;

    // A local application and scope, so the alert lands where this test can read it.
    TIWApplication aplicacao("sessao-de-teste");
    TCurrentApplicationScope escopo(&aplicacao);
    db_->Exec("RENAME TABLE ASSINANTES TO ASSINANTES_FORA");
    EXPECT_NO_THROW(sessao_->CarregaDadosAssinante(2));
    db_->Exec("RENAME TABLE ASSINANTES_FORA TO ASSINANTES");

    EXPECT_EQ(sessao_->MenuHtml, menu);
    // The log carries the server's text, including the database name.
    EXPECT_NE(Log().find(" - CarregaDadosAssinante. Mensagem: Table '" + db_->Name() + ".ASSINANTES' doesn't exist"),
              std::string::npos)
        << Log();
    // The user is told what happened in his terms; the server's text is in the log only.
    const auto saida = aplicacao.TakePendingOutput();
    EXPECT_EQ(saida.alerts, std::vector<std::string>{
                                "Algo inesperado ocorreu ao carregar Dados do Assinante! Retorno: "
                                "O banco de dados recusou a operação."});
}

}  // namespace
}  // namespace vs
