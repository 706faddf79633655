// The administrator start page drawn in a session: its three figures and its chart.

#include "pages/Inicio_Administrador/Inicio_Administrador.h"

#include "tests/pages/PaginaWebFixture.h"
#include "pages/Inicio_Administrador/EvolucaoConsultas.h"
#include "platform/rtl/DateTime.h"

namespace vs {
namespace {

// Each test gets a session signed in as user 1 of type 1, with fixed subscribers, NCMs and rules,
// and consultation dates relative to the current year.
class InicioAdministradorTest : public test::PaginaWebFixture {
protected:

    void SetUp() override
    {
        PaginaWebFixture::SetUp();
        // All four tables the page reads are emptied so that every figure comes only from the rows
        // below.
        Exec("DELETE FROM ASSINANTES; DELETE FROM NCM; DELETE FROM NCM_TRIBUTACAO_ICMSIPI; DELETE FROM LOGS_CONSULTAS");
        // Three subscribers with two at status 1, three NCMs with two published, and rules only
        // for SP. That gives the expected "2", "2 of 3 (66%)" and "SP".
        Exec("INSERT INTO ASSINANTES (ASS_CODIGO, ASS_STATUS) VALUES (1, 1), (2, 2), (3, 1);"
             "INSERT INTO NCM (NCM_CODIGO, NCM_STATUS) VALUES ('01', 1), ('02', 1), ('03', 0);"
             "INSERT INTO NCM_TRIBUTACAO_ICMSIPI (NCM_CODIGO, TIC_UF) VALUES ('01', 'SP'), ('02', 'SP')");
        // Dates are built from the current year so that the chart expectations hold whenever the
        // test runs.
        const std::string y = std::to_string(ano), y1 = std::to_string(ano - 1), y2 = std::to_string(ano - 2);
        // This year gets one row in January and one in December, last year two in June. The row
        // two years back must not show in either dataset.
        Exec("INSERT INTO LOGS_CONSULTAS (LOG_DATAREGISTRO) VALUES ('" + y + "-01-01 00:00:00'), ('" + y +
             "-12-31 23:59:59'), ('" + y1 + "-06-15 08:00:00'), ('" + y1 + "-06-16 09:00:00'), ('" + y2 +
             "-12-31 23:59:59')");
        // Entra only sets Prepara. The session is created when the test opens its first page.
        Entra(1, 1);
    }

    // Initialised when the fixture is constructed, so it is already set when SetUp builds the
    // dates.
    const int ano = YearOf(Date());
};

TEST_F(InicioAdministradorTest, ShowsTheFiguresAndTheChartOfThisYearAgainstLastYear)
{
    const std::string html = AbrePagina<TfrmInicio_Administrador>();
    EXPECT_NE(html.find(">2</span>"), std::string::npos);
    // 2 published out of 3 gives 66.67%, shown as the truncated 66.
    EXPECT_NE(html.find(">2<small>(66%) de 3 cadastrados</small></span>"), std::string::npos);
    EXPECT_NE(html.find(">SP</span>"), std::string::npos);
    EXPECT_NE(html.find("<canvas id=\"multipleLineChart\">"), std::string::npos);
    // The expected script comes from the same builder with the counts traced from SetUp. The test
    // therefore checks that the page feeds it the right counts, not the script's wording.
    const std::string grafico = MontaScriptEvolucao(ano, TContagemMensal{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
                                                    TContagemMensal{0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Boot(html)["init"], nlohmann::json::array({grafico}));
}

TEST_F(InicioAdministradorTest, EveryDrawBuildsTheChartAnew)
{
    AbrePagina<TfrmInicio_Administrador>();
    // The row is added after the first draw, so only a fresh build of the chart can show it in
    // March.
    Exec("INSERT INTO LOGS_CONSULTAS (LOG_DATAREGISTRO) VALUES ('" + std::to_string(ano) + "-03-03 03:03:03')");
    const nlohmann::json init = Boot(Desenha())["init"];
    // A redraw replaces the chart script rather than adding a second one.
    ASSERT_EQ(init.size(), 1u);  // one chart per draw
    EXPECT_NE(init[0].get<std::string>().find("data: [1,0,1,0,0,0,0,0,0,0,0,1]"), std::string::npos);
}

TEST_F(InicioAdministradorTest, ChartFailureIsLoggedAndSendsNoChart)
{
    // With the table renamed, only the chart query fails. The subscriber and NCM figures still
    // have their tables.
    Exec("RENAME TABLE LOGS_CONSULTAS TO LOGS_CONSULTAS_FORA");
    const std::string html = AbrePagina<TfrmInicio_Administrador>();
    // The name is restored right after the draw, before any expectation, so the database is back
    // in shape whichever check fails.
    Exec("RENAME TABLE LOGS_CONSULTAS_FORA TO LOGS_CONSULTAS");
    EXPECT_EQ(Boot(html)["init"], nlohmann::json::array());
    EXPECT_NE(html.find("(66%) de 3 cadastrados"), std::string::npos);
    // The failure is logged under the chart routine's name while the other figures are still
    // drawn.
    EXPECT_NE(Log().find(" - CarregaDashboard_Evolucao: "), std::string::npos);
}

}  // namespace
}  // namespace vs
