// The figures of the administrator start page against the database.

#include "pages/Inicio_Administrador/NumerosInicio.h"

#include "tests/pages/PaginasDbTest.h"
#include "platform/rtl/Text.h"

#include <algorithm>

namespace vs {
namespace {

// Each test starts with no subscribers, NCMs or rules, and adds only what it checks.
class NumerosInicioTest : public PaginasDbTest {
protected:
    void SetUp() override
    {
        PaginasDbTest::SetUp();
        Exec("DELETE FROM ASSINANTES; DELETE FROM NCM; DELETE FROM NCM_TRIBUTACAO_ICMSIPI");
    }

    // `quantos` NCM rows, the first `publicados` of them published.
    static void NCMs(int quantos, int publicados)
    {
        // A recursive CTE yields 1 to `quantos`, zero-padded to eight digits. For example, NCMs(4,
        // 3) inserts 00000001 to 00000004, the first three with status 1.
        Exec("INSERT INTO NCM (NCM_CODIGO, NCM_STATUS) "
             "WITH RECURSIVE n (i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
             std::to_string(quantos) + ") SELECT LPAD(i, 8, '0'), IF(i <= " + std::to_string(publicados) +
             ", 1, 0) FROM n");
    }

    // The figures are loaded through the fixture's two queries.
    TNumerosInicio Carrega() { return CarregaNumerosInicio(query1, query2); }
};

TEST_F(NumerosInicioTest, CountsActiveSubscribersOnly)
{
    EXPECT_EQ(Carrega().Assinantes, "0");
    // Only status 1 counts: of 1, 0, 2, 1 and NULL, two are active.
    Exec("INSERT INTO ASSINANTES (ASS_CODIGO, ASS_STATUS) VALUES (1, 1), (2, 0), (3, 2), (4, 1), (5, NULL)");
    EXPECT_EQ(Carrega().Assinantes, "2");
}

TEST_F(NumerosInicioTest, PublishedNCMsWithTheirShare)
{
    NCMs(4, 3);
    EXPECT_EQ(Carrega().NCMs, "3<small>(75%) de 4 cadastrados</small>");
}

TEST_F(NumerosInicioTest, ShareIsRoundedToNineDecimalsBeforeTruncation)
{
    // In binary floating point, 29/100*100 and 57/100*100 land just below the whole number.
    // Rounding first keeps 29 and 57 from truncating to 28 and 56.
    NCMs(100, 29);
    EXPECT_EQ(Carrega().NCMs, "29<small>(29%) de 100 cadastrados</small>");
    Exec("DELETE FROM NCM");
    NCMs(100, 57);
    EXPECT_EQ(Carrega().NCMs, "57<small>(57%) de 100 cadastrados</small>");
    Exec("DELETE FROM NCM");
    NCMs(3, 2);
    EXPECT_EQ(Carrega().NCMs, "2<small>(66%) de 3 cadastrados</small>");
}

TEST_F(NumerosInicioTest, NoNCMAtAllShowsAZeroShare)
{
    // An empty table shows 0% of 0 rather than failing on the division.
    EXPECT_EQ(Carrega().NCMs, "0<small>(0%) de 0 cadastrados</small>");
}

TEST_F(NumerosInicioTest, StatesWithRulesAreListedOnceEach)
{
    EXPECT_EQ(Carrega().UFs, "");
    // SP appears under two operation types but must be listed once, next to MG and RJ.
    Exec("INSERT INTO NCM_TRIBUTACAO_ICMSIPI (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF) VALUES "
         "('22030000', 1, 'SP'), ('22030000', 2, 'SP'), ('22030000', 1, 'MG'), ('10063021', 1, 'RJ')");
    std::vector<std::string> ufs = SplitString(Carrega().UFs, ", ");
    // Sorted because the test does not rely on the order in which the states come back.
    std::sort(ufs.begin(), ufs.end());
    EXPECT_EQ(ufs, (std::vector<std::string>{"MG", "RJ", "SP"}));
}

}  // namespace
}  // namespace vs
