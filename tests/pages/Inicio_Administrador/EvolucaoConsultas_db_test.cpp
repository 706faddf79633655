// The monthly consultation chart of the administrator start page.

#include "pages/Inicio_Administrador/EvolucaoConsultas.h"

#include "tests/pages/PaginasDbTest.h"

namespace vs {
namespace {

// Each test starts from a LOGS_CONSULTAS that holds only the twelve rows below, so every expected
// count can be traced from them.
class EvolucaoConsultasTest : public PaginasDbTest {
protected:
    void SetUp() override
    {
        PaginasDbTest::SetUp();
        // The table is emptied first so that rows left by other tests on the same database do not
        // add to any month.
        Exec("DELETE FROM LOGS_CONSULTAS");
        // Both ends of each year count; the neighbouring years do not.
        Exec("INSERT INTO LOGS_CONSULTAS (LOG_DATAREGISTRO) VALUES "
             "('2022-12-31 23:59:59'),"
             "('2023-01-01 00:00:00'), ('2023-06-15 12:00:00'), ('2023-12-31 23:59:59'),"
             "('2024-01-01 00:00:00'), ('2024-01-31 23:59:59'), ('2024-02-29 10:00:00'),"
             "('2024-10-10 10:10:10'), ('2024-10-11 08:00:00'), ('2024-10-12 18:30:00'),"
             "('2024-12-31 23:59:59'),"
             "('2025-01-01 00:00:00')");
    }
};

TEST_F(EvolucaoConsultasTest, CountsEachMonthOfTheYearWithBothEndsIncluded)
{
    // For 2024, January holds the 01-01 00:00:00 and 01-31 23:59:59 rows (2), February the
    // leap-day row (1), October three rows, and December the 12-31 23:59:59 row (1). The
    // 2023-12-31 and 2025-01-01 rows fall outside the year.
    EXPECT_EQ(ContaConsultasDoAno(query1, 2024), (TContagemMensal{2, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1}));
    // query2 gives the 2023 counts: 01-01, 06-15 and 12-31 make one each in January, June and
    // December.
    EXPECT_EQ(ContaConsultasDoAno(query2, 2023), (TContagemMensal{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
    // A year without rows gives twelve zeros, not an error or missing values.
    EXPECT_EQ(ContaConsultasDoAno(query1, 2021), TContagemMensal{});
}

TEST_F(EvolucaoConsultasTest, ChartScriptOfTwoYears)
{
    // The counts for this year and the year before come from two separate queries and are passed
    // to the script builder in that order.
    const TContagemMensal esteAno = ContaConsultasDoAno(query1, 2024);
    const TContagemMensal anoAnterior = ContaConsultasDoAno(query2, 2023);
    // These point settings appear word for word in both datasets, so they are spliced in twice.
    const std::string pontos =
        "pointBorderWidth: 2,pointHoverRadius: 4,pointHoverBorderWidth: 1,pointRadius: 4,"
        "backgroundColor: 'transparent',fill: true,borderWidth: 2,";
    EXPECT_EQ(MontaScriptEvolucao(2024, esteAno, anoAnterior),
              "var myMultipleLineChart = new Chart(multipleLineChart, {type: 'line',data: {labels: ["
              "\"Jan\", \"Fev\", \"Mar\", \"Abr\", \"Mai\", \"Jun\", \"Jul\", \"Ago\", \"Set\", \"Out\", \"Nov\", "
              "\"Dez\"],datasets: [{label: \"2024\",borderColor: \"#1d7af3\",pointBorderColor: \"#FFF\","
              "pointBackgroundColor: \"#1d7af3\"," +
                  pontos +
                  "data: [2,1,0,0,0,0,0,0,0,3,0,1]},{label: \"2023\",borderColor: \"#C0C0C0\","
                  "pointBorderColor: \"#FFF\",pointBackgroundColor: \"#C0C0C0\"," +
                  pontos +
                  "data: [1,0,0,0,0,1,0,0,0,0,0,1]}]},options : {responsive: true,maintainAspectRatio: false,"
                  "legend: {position: 'top',},tooltips: {bodySpacing: 4,mode:\"nearest\",intersect: 0,"
                  "position:\"nearest\",xPadding:10,yPadding:10,caretPadding:10},layout:{padding:{left:15,"
                  "right:15,top:15,bottom:15}}}});");
}

TEST_F(EvolucaoConsultasTest, QueryLinesAreTheLogMonthCounts)
{
    // The counts are discarded; only the SQL text left in query1 is checked.
    ContaConsultasDoAno(query1, 2024);
    // Sixteen lines: SELECT, twelve month columns, FROM, and the two bounds.
    ASSERT_EQ(query1.SQL.Count(), 16);
    EXPECT_EQ(query1.SQL[0], "SELECT");
    EXPECT_EQ(query1.SQL[1], "COALESCE(sum(if(month(LOG_DATAREGISTRO) = 1, 1, 0)),0)  AS '1',");
    EXPECT_EQ(query1.SQL[9], "COALESCE(sum(if(month(LOG_DATAREGISTRO) = 9, 1, 0)),0)  AS '9',");
    // From month 10 on, one space comes before AS instead of two. The last column has no trailing
    // comma.
    EXPECT_EQ(query1.SQL[10], "COALESCE(sum(if(month(LOG_DATAREGISTRO) = 10, 1, 0)),0) AS '10',");
    EXPECT_EQ(query1.SQL[12], "COALESCE(sum(if(month(LOG_DATAREGISTRO) = 12, 1, 0)),0) AS '12'");
    EXPECT_EQ(query1.SQL[13], "FROM LOGS_CONSULTAS");
    // Both bounds are inclusive, which is why a row at 23:59:59 on the last day still counts.
    EXPECT_EQ(query1.SQL[14], "WHERE LOG_DATAREGISTRO >= :DT_INICIAL");
    EXPECT_EQ(query1.SQL[15], "AND LOG_DATAREGISTRO <= :DT_FINAL");
}

}  // namespace
}  // namespace vs
