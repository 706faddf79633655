// The subscriber start page drawn in a session.

#include "pages/Inicio_Assinante/Inicio_Assinante.h"

#include "tests/pages/PaginaWebFixture.h"

namespace vs {
namespace {

using InicioAssinanteTest = test::PaginaWebFixture;

TEST_F(InicioAssinanteTest, ShowsTheChosenAccountAndKeepsCrudActionsInTheSession)
{
    // Prepara runs when the session is created, filling in the signed-in user and the subscriber
    // account before the first draw.
    Prepara = [](TfrmUserSession& s) {
        s.Sistema->Usuario->Codigo = 4;
        s.Sistema->Usuario->Tipo = 2;
        s.Sistema->Assinante->Codigo = 9;
        s.Sistema->Assinante->Nome = "Pereira Pneus Ltda";
        // With Fantasia empty, the page is expected to show Nome after the dash.
        s.Sistema->Assinante->Fantasia = "";
        s.Sistema->Assinante->CPFCNPJ = "12345678909";
    };
    const std::string html = AbrePagina<TfrmInicio_Assinante>();
    EXPECT_NE(html.find(" - Pereira Pneus Ltda"), std::string::npos);
    // The eleven digits are shown in the CPF mask.
    EXPECT_NE(html.find("123.456.789-09"), std::string::npos);
    EXPECT_NE(html.find("<title>Vendrasol | Início</title>"), std::string::npos);

    // A CRUD action on this page only stores its action and key in the session. No update or
    // script comes back, and the page stays open.
    const nlohmann::json resposta = EnviaAcao("CRUD|E|5");
    EXPECT_EQ(Sessao()->Acao, "E");
    EXPECT_EQ(Sessao()->Chave, "5");
    EXPECT_EQ(resposta["updates"], nlohmann::json::array());
    EXPECT_EQ(resposta["scripts"], nlohmann::json::array());
    EXPECT_EQ(PaginaAtiva()->ClassName(), "TfrmInicio_Assinante");
}

}  // namespace
}  // namespace vs
