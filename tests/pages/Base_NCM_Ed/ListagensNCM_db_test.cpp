// The NCM editor's three listings on a small fixture: the tables byte for byte, NULL
// columns, the state filter, rates, barcodes kept as texts, and texts from the database
// escaped for where they land.

#include "pages/Base_NCM_Ed/ListagensNCM.h"

#include "core/Log.h"
#include "support/TempFolder.h"
#include "tests/pages/PaginasDbTest.h"

namespace vs {
namespace {

// Expected opening of the ICMS listing, up to and including its tbody tag. The tests require a
// listing to start with it through rfind(kCabecalhoICMS, 0) == 0. It has nine header cells: eight
// data columns and one unnamed 100px column for the action buttons.
const std::string kCabecalhoICMS =
    "<table id=\"dtTribICMS\" class=\"table table-striped table-hover nowrap\"><thead><tr><th>Operação</th>"
    "<th>UF</th><th>Regime</th><th>Modelo de Transação</th><th>Origem</th><th>CFOP</th><th>CST/CSOSN</th>"
    "<th>Alíquota</th><th style=\"width:100px\"></th></tr></thead><tbody>";
// Expected opening of the PIS/COFINS listing. The rate header appears twice, once after the PIS
// column and once after the COFINS column, because each tax writes its own rate.
const std::string kCabecalhoPIS =
    "<table id=\"dtTribPIS\" class=\"table table-striped table-hover nowrap\"><thead><tr><th>Operação</th>"
    "<th>Regime</th><th>Modelo de Transação</th><th>PIS</th><th>Alíquota</th><th>COFINS</th><th>Alíquota</th>"
    "<th style=\"width:100px\"></th></tr></thead><tbody>";
// Expected opening of the barcode listing: a 150px barcode column, the product text and the action
// column.
const std::string kCabecalhoGTIN =
    "<table id=\"dtGTIN\" class=\"table table-striped table-hover nowrap\"><thead><tr>"
    "<th style=\"width:150px\">EAN/GTIN</th><th>Produto</th><th style=\"width:100px\"></th></tr></thead><tbody>";
// Closing text of every listing. Test TheICMSListingFollowsTheStateFilter checks that its last
// occurrence sits exactly at the end of the HTML.
const std::string kFim = "</tbody></table>";

// The action cell as the listings write it, for a key already escaped for the attribute.
std::string Acoes(const std::string& chave)
{
    // The key goes inside the single-quoted SetaCrud argument as it is, so callers pass it already
    // escaped. Both buttons carry the same key, with 'E' for editing and 'X' for deleting. The
    // tests use keys such as "ICMS;22030000;1;MG;3;1;0", "PIS;22030000;1;3;3" and
    // "GTIN;22030000;<barcode>".
    return "<td><div align=\"center\" style=\"width:100px\"><div class=\"form-button-action\">"
           "<button type=\"button\" data-toggle=\"tooltip\" title=\"Editar\" class=\"btn btn-link btn-primary btn-lg\" "
           "data-original-title=\"Editar\" onclick=\"SetaCrud('E','" +
           chave +
           "');\"><i class=\"fas fa-edit\"></i></button>"
           "<button type=\"button\" data-toggle=\"tooltip\" title=\"Excluir\" class=\"btn btn-link btn-danger\" "
           "data-original-title=\"Excluir\" onclick=\"SetaCrud('X','" +
           chave + "');\"><i class=\"fas fa-times\"></i></button></div></div></td>";
}

// The rows are written once per suite in SetUpTestSuite, so no test may change them. Code 84713012
// has rows in every table only so the tests can show that another code's rows never leak into a
// listing.
class ListagensNCMTest : public PaginasDbTest {
protected:
    static void SetUpTestSuite()
    {
        PaginasDbTest::SetUpTestSuite();
        // Each row carries an edge case. There are ICMS rows with NULL CFOP, CST and rate, an ICMS
        // row with CST '<b>', transaction 9 and rate 0.65, and a PIS row that is all NULL. The
        // barcodes include a 14-digit one with leading zeros and one with a NULL description. One
        // description mixes markup, quotes, & and an apostrophe, the apostrophe doubled inside the
        // SQL literal.
        Exec("INSERT INTO NCM (NCM_CODIGO, NCM_DESCRICAO) VALUES ('22030000', 'CERVEJAS'), ('84713012', 'NOTEBOOKS');"
             "INSERT INTO NCM_TRIBUTACAO_ICMSIPI (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME, TIC_TIPOTRANSACAO,"
             " TIC_ORIGEM, CFO_CODIGO, ICM_CST, ICM_ALIQUOTA) VALUES"
             " ('22030000', 1, 'MG', 3, 1, 0, 5401, '10', 18),"
             " ('22030000', 0, 'SP', 1, 3, 7, NULL, NULL, NULL),"
             " ('22030000', 1, 'RJ', 2, 9, 6, 5405, '<b>', 0.65),"
             " ('84713012', 1, 'MG', 3, 1, 0, 5102, '00', 12);"
             "INSERT INTO NCM_TRIBUTACAO_PISCOFINS (NCM_CODIGO, TPC_TIPOOPERACAO, TPC_REGIME, TPC_TIPOTRANSACAO,"
             " PIS_CST, PIS_ALIQUOTA, COF_CST, COF_ALIQUOTA) VALUES"
             " ('22030000', 1, 3, 3, '01', 0.65, '01', 3),"
             " ('22030000', 0, 1, 2, NULL, NULL, NULL, NULL);"
             "INSERT INTO NCM_GTIN (NCM_CODIGO, GTI_CODIGO, GTI_DESCRICAO) VALUES"
             " ('22030000', '00012345678905', '<i>LATA</i> \"350\" & ''ML'''),"
             " ('22030000', '17891000100032', NULL),"
             " ('84713012', '7891000100011', 'OUTRO');");
    }
};

TEST_F(ListagensNCMTest, WithoutACodeOrWithoutRowsThePlaceholderShows)
{
    // An empty code and a code with no rows both give the placeholder text instead of an empty
    // table.
    for (const std::string codigo : {"", "99999999"}) {
        EXPECT_EQ(MontaListagemICMS(query1, codigo, ""), "-- Sem dados informados --") << codigo;
        EXPECT_EQ(MontaListagemPIS(query1, codigo), "-- Sem dados informados --");
        EXPECT_EQ(MontaListagemGTIN(query1, codigo), "-- Sem dados informados --");
    }
    // A state filter that matches none of the code's rows also gives the placeholder.
    EXPECT_EQ(MontaListagemICMS(query1, "22030000", "AC"), "-- Sem dados informados --");
    // The listing functions leave the query closed, whatever their result.
    EXPECT_FALSE(query1.Active());
}

TEST_F(ListagensNCMTest, TheICMSListingFollowsTheStateFilter)
{
    // Filter MG keeps one row. Stored values are written as "number - text" (operation 1 becomes
    // "1 - Saída"), the '>' in the transaction text is escaped to &gt;, and rate 18 is written
    // with a comma and two decimals as "18,00".
    EXPECT_EQ(MontaListagemICMS(query1, "22030000", "MG"),
              kCabecalhoICMS +
                  "<tr><td>1 - Saída</td><td>MG</td><td>3 - Regime Normal</td><td>1 - Industria &gt; Atacado</td>"
                  "<td>0 - Nacional</td><td>5401</td><td>10</td><td>18,00</td>" +
                  Acoes("ICMS;22030000;1;MG;3;1;0") + "</tr>" + kFim);

    // An empty filter lists every state of the code.
    const std::string todas = MontaListagemICMS(query1, "22030000", "");
    EXPECT_EQ(todas.rfind(kCabecalhoICMS, 0), 0u);
    EXPECT_NE(todas.find("ICMS;22030000;1;MG;3;1;0"), std::string::npos);
    // NULL columns: no CFOP is 0, no CST is empty, no rate is 0,00.
    EXPECT_NE(todas.find("<tr><td>0 - Entrada</td><td>SP</td><td>1 - Simples Nacional</td>"
                         "<td>3 - Varejo &gt; Consumidor Final</td><td>7 - Estrangeira</td><td>0</td><td></td>"
                         "<td>0,00</td>" +
                         Acoes("ICMS;22030000;0;SP;1;3;7")),
              std::string::npos)
        << todas;
    // A stored value without a text shows as its number; a CST is escaped; 0.65 keeps its zero.
    EXPECT_NE(todas.find("<td>1 - Saída</td><td>RJ</td><td>2 - Simples Nacional - Excesso</td><td>9</td>"
                         "<td>6 - Estrangeira</td><td>5405</td><td>&lt;b&gt;</td><td>0,65</td>"),
              std::string::npos)
        << todas;
    // The other code's ICMS row is never listed.
    EXPECT_EQ(todas.find("84713012"), std::string::npos);
    EXPECT_EQ(todas.size() - todas.rfind(kFim), kFim.size());
}

TEST_F(ListagensNCMTest, ThePISListingWritesBothRatesAndIgnoresNoFilter)
{
    // The PIS listing takes no state argument.
    const std::string html = MontaListagemPIS(query1, "22030000");
    EXPECT_EQ(html.rfind(kCabecalhoPIS, 0), 0u);
    // Each rate gets its own cell and format: 0.65 becomes "0,65" and 3 becomes "3,00".
    EXPECT_NE(html.find("<tr><td>1 - Saída</td><td>3 - Regime Normal</td><td>3 - Varejo &gt; Consumidor Final</td>"
                        "<td>01</td><td>0,65</td><td>01</td><td>3,00</td>" +
                        Acoes("PIS;22030000;1;3;3") + "</tr>"),
              std::string::npos)
        << html;
    // A row with every tax column NULL gives empty CST cells and "0,00" rates.
    EXPECT_NE(html.find("<tr><td>0 - Entrada</td><td>1 - Simples Nacional</td><td>2 - Atacado &gt; Varejo</td>"
                        "<td></td><td>0,00</td><td></td><td>0,00</td>" +
                        Acoes("PIS;22030000;0;1;2") + "</tr>"),
              std::string::npos)
        << html;
}

TEST_F(ListagensNCMTest, BarcodesKeepTheirDigitsAndDescriptionsShowAsText)
{
    const std::string html = MontaListagemGTIN(query1, "22030000");
    EXPECT_EQ(html.rfind(kCabecalhoGTIN, 0), 0u);
    // The barcode is kept as text, so its leading zeros survive. The description is escaped as < >
    // " & ' to &lt; &gt; &quot; &amp; &#39;.
    EXPECT_NE(html.find("<tr><td><div align=\"center\" style=\"width:150px\">00012345678905</div></td>"
                        "<td>&lt;i&gt;LATA&lt;/i&gt; &quot;350&quot; &amp; &#39;ML&#39;</td>" +
                        Acoes("GTIN;22030000;00012345678905") + "</tr>"),
              std::string::npos)
        << html;
    // A NULL description gives an empty cell.
    EXPECT_NE(html.find("<div align=\"center\" style=\"width:150px\">17891000100032</div></td><td></td>" +
                        Acoes("GTIN;22030000;17891000100032")),
              std::string::npos);
    // The trailing '<' matches the barcode only as the end of a cell's text, so the check finds no
    // row of the other code.
    EXPECT_EQ(html.find("7891000100011<"), std::string::npos);
}

TEST_F(ListagensNCMTest, AKeyPartIsEscapedForTheScriptStringAndThenTheAttribute)
{
    EXPECT_EQ(CelulaAcoesListagem("GTIN;2203;7'8\\9<\"x"), Acoes("GTIN;2203;7\\&#39;8\\\\9&lt;&quot;x"));
}

// In place of the listing the user reads what happened in his terms; the server's own
// text goes to the log.
TEST_F(ListagensNCMTest, AFailedQueryShowsTheUsersSentenceAndLogsTheError)
{
    // The log is redirected to a temporary folder so the test can read it back. The previous path
    // is restored at the end so later tests log where they did before.
    test::TempFolder pasta;
    const std::string logAnterior = LogFile();
    SetLogFile(pasta.Path() + "/Vendrasol.log");

    // A query with no connection fails before it runs.
    TZQuery semConexao;
    EXPECT_EQ(MontaListagemGTIN(semConexao, "22030000"), "Não foi possível concluir a operação no banco de dados.");
    EXPECT_FALSE(semConexao.Active());

    // A statement that runs past its time limit, waiting on a table another session holds.
    TZConnection lenta;
    // Two separate connections: one statement waits on a lock the other session holds.
    Banco().Connect(lenta);
    // The time limit is 1, so the waiting statement is interrupted instead of waiting for the
    // lock.
    lenta.StatementTimeout = 1;
    TZQuery consulta(&lenta);
    TZConnection travadora;
    Banco().Connect(travadora);
    // The write lock must be taken before the listing runs and released only after it returns.
    // Released earlier, the query would succeed.
    travadora.ExecuteScript("LOCK TABLES NCM_TRIBUTACAO_PISCOFINS WRITE");
    const std::string html = MontaListagemPIS(consulta, "22030000");
    travadora.ExecuteScript("UNLOCK TABLES");
    // A timeout gives a different user sentence than a missing connection.
    EXPECT_EQ(html, "A operação demorou demais e foi interrompida. Tente novamente em instantes.");
    EXPECT_FALSE(consulta.Active());

    // Each failure is logged with the name of the loading routine after " - ", followed by the
    // server's or the library's own text.
    const std::string log = pasta.ReadFile("Vendrasol.log");
    EXPECT_NE(log.find(" - CarregaGTIN: the query has no database connection\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" - CarregaTributacaoPIS: Query execution was interrupted (max_statement_time exceeded)"),
              std::string::npos)
        << log;
    SetLogFile(logAnterior);
}

}  // namespace
}  // namespace vs
