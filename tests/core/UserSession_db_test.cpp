// Creating and freeing the per-session data object.

#include "core/Configuracao.h"
#include "core/Criptografia.h"
#include "core/Log.h"
#include "core/UserSession.h"
#include "platform/rtl/Errors.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

using test::TempFolder;

class UserSessionTest : public ::testing::Test {
protected:
    void Configura(const std::string& configIni, const std::string& log)
    {
        pasta_.WriteFile("config.ini", configIni);
        CarregaConfiguracao(pasta_.Path());
        SetLogFile(log);
    }

    TempFolder pasta_;
};

TEST_F(UserSessionTest, NewSessionStartsEmptyAndConnected)
{
    test::TestDatabase db(false);
    const auto& s = db.Server();
    Configura("[LOCAL]\ndatabase=" + db.Name() + "\nhost=" + s.Host + "\nport=" + std::to_string(s.Port) +
                  "\nuser=" + s.User + "\npassword=" + Criptografa(s.Password) + "\n",
              pasta_.Path() + "/Vendrasol.log");

    TfrmUserSession sessao;
    EXPECT_TRUE(sessao.DM->conConexao.Connected());
    EXPECT_EQ(sessao.Acao, "");
    EXPECT_EQ(sessao.Chave, "");
    EXPECT_EQ(sessao.MenuHtml, "");
    EXPECT_TRUE(sessao.MenuFormularios.empty());
    EXPECT_EQ(sessao.FiltroUF, "");
    EXPECT_EQ(sessao.Sistema->Nome, "Vendrasol");
    EXPECT_EQ(sessao.Sistema->Assinante->Codigo, 0);
    EXPECT_EQ(sessao.Sistema->Usuario->Codigo, 0);
    EXPECT_EQ(sessao.Sistema->Usuario->Nome, "");
    EXPECT_EQ(sessao.Validador.IgnorarChar, "./-");
}

TEST_F(UserSessionTest, UnreachableDatabaseStillGivesASessionAndALogLine)
{
    Configura("[LOCAL]\nhost=127.0.0.1\nport=1\n", pasta_.Path() + "/Vendrasol.log");
    TfrmUserSession sessao;
    EXPECT_FALSE(sessao.DM->conConexao.Connected());
    EXPECT_NE(pasta_.ReadFile("Vendrasol.log"), "");
}

TEST_F(UserSessionTest, UnreachableDatabaseAndUnwritableLogPreventTheSession)
{
    Configura("[LOCAL]\nhost=127.0.0.1\nport=1\n", pasta_.Path() + "/sem-pasta/Vendrasol.log");
    EXPECT_THROW(TfrmUserSession{}, EInOutError);
}

}  // namespace
}  // namespace vs
