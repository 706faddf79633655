// The NCM list's table against the database: cells, badges and marks, the state
// filter's join and distinct count, the first request ordered by code, the order map.

#include "pages/Base_NCM/TabelaNCM.h"

#include "tests/pages/PaginasDbTest.h"
#include "core/Log.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

namespace vs {
namespace {

// The rows cover statuses 1, NULL, 0 and 5, and dates that are real, NULL, 1899-12-30 at midnight
// and one minute past. They also include a description with blanks around it, one with markup and
// a code with a trailing blank. 22030000 has three SP rules and one MG rule, and 01010000 has one
// MG rule.
class TabelaNCMTest : public PaginasDbTest {
protected:
    static void SetUpTestSuite()
    {
        PaginasDbTest::SetUpTestSuite();
        Exec("INSERT INTO NCM (NCM_CODIGO, NCM_DESCRICAO, NCM_STATUS, NCM_DATAULTIMAALTERACAO) VALUES"
             " ('01010000', 'Cavalos vivos', 1, '2024-05-03 14:07:09'),"
             " ('22030000', 'Cervejas de malte', NULL, NULL),"
             " ('22021000', ' Águas minerais ', 0, '1899-12-30 00:00:00'),"
             " ('84713012', '<i>\"Notebook\"</i> & cia', 5, '1899-12-30 00:01:00'),"
             " ('1234 ', 'Código com blank', 1, '2023-12-31 23:59:00');"
             "INSERT INTO NCM_TRIBUTACAO_ICMSIPI (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME,"
             " TIC_TIPOTRANSACAO, TIC_ORIGEM) VALUES"
             " ('22030000', 0, 'SP', 1, 1, 0), ('22030000', 1, 'SP', 1, 1, 0), ('22030000', 1, 'SP', 3, 2, 1),"
             " ('22030000', 1, 'MG', 1, 1, 0), ('01010000', 1, 'MG', 1, 1, 0)");
    }

    void SetUp() override
    {
        PaginasDbTest::SetUp();
        SetLogFile(pasta_.Path() + "/Vendrasol.log");
    }

    // Defaults to ordering by column 1, the code, ascending, with no search, from row 0.
    static TNameValueList Pedido(const std::string& coluna = "1", const std::string& direcao = "asc",
                                 const std::string& pesquisa = "", const std::string& start = "0")
    {
        return TNameValueList({{"draw", "2"}, {"start", start}, {"length", "10"}, {"search[value]", pesquisa},
                               {"order[0][column]", coluna}, {"order[0][dir]", direcao}});
    }

    // Later requests, after the one that the page's first ordering takes.
    std::string Responde(const TNameValueList& pedido, const std::string& uf = "")
    {
        // The last argument is false, so the request's own order column is used instead of the
        // first-request ordering by code.
        return RespondeTabelaNCM(query1, pedido, uf, false);
    }

    static nlohmann::json Json(const std::string& resposta) { return nlohmann::json::parse(resposta); }

    // The code cell (index 1) of every row, without its wrapper.
    static std::vector<std::string> Codigos(const std::string& resposta)
    {
        std::vector<std::string> codigos;
        const auto json = Json(resposta);
        for (const auto& linha : json.at("data")) {
            std::string celula = linha.at(1).get<std::string>();
            // The opening div is 20 characters and the closing div 6, so size - 26 is the code's
            // length.
            codigos.push_back(celula.substr(20, celula.size() - 26));  // <div align="center">...</div>
        }
        return codigos;
    }

    // The row whose code cell holds `codigo`.
    static nlohmann::json Linha(const std::string& resposta, const std::string& codigo)
    {
        const auto json = Json(resposta);
        for (const auto& linha : json.at("data"))
            if (linha.at(1) == "<div align=\"center\">" + codigo + "</div>")
                return linha;
        // When the row is missing, the failure is recorded and five empty cells are returned, so
        // the callers' at() calls do not throw.
        ADD_FAILURE() << "no row " << codigo << " in " << resposta;
        return nlohmann::json::array({"", "", "", "", ""});
    }

    std::string Log() const { return pasta_.ReadFile("Vendrasol.log"); }

    test::TempFolder pasta_;
};

const std::string kPublicado = R"(<div align="center"><span class="badge badge-success">Publicado</span></div>)";
const std::string kNaoPublicado =
    R"(<div align="center"><span class="badge badge-inverse">Não publicado</span></div>)";
const std::string kNuncaRevisado =
    R"(<i class="fas fa-exclamation-circle text-danger"></i> <span class="text-danger">Nunca revisado</span>)";

std::string SemTributacao(const std::string& uf)
{
    return R"(<div align="center"><span class="badge badge-danger">Sem tributação para )" + uf + "</span></div>";
}

TEST_F(TabelaNCMTest, RowTextByteForByte)
{
    const std::string resposta = Responde(Pedido("1", "asc", "cervejas"));
    // A NULL status shows the Publicado badge, and a NULL date shows "Nunca revisado". The status
    // badge sits in a div inside the cell's own div. The last cell is an edit button that calls
    // SetaCrud('E', code).
    EXPECT_EQ(resposta,
              R"({"draw": 2, "recordsTotal": 1, "recordsFiltered": 1, "data": [[)"
              R"("<div align=\"center\"><div align=\"center\"><span class=\"badge badge-success\">Publicado</span></div></div>",)"
              R"("<div align=\"center\">22030000</div>","Cervejas de malte",)"
              R"("<div align=\"center\"><i class=\"fas fa-exclamation-circle text-danger\"></i> <span class=\"text-danger\">Nunca revisado</span></div>",)"
              R"("<div align=\"center\" style=\"width:80px\"><div class=\"form-button-action\">)"
              R"(<button type=\"button\" data-toggle=\"tooltip\" title=\"Editar\" class=\"btn btn-link btn-primary btn-lg\" )"
              R"(data-original-title=\"Editar\" onclick=\"SetaCrud('E','22030000');\"><i class=\"fas fa-edit\"></i></button>)"
              R"(</div></div>"]]})");
}

TEST_F(TabelaNCMTest, CellsWithoutAState)
{
    const std::string resposta = Responde(Pedido());
    // Codes sort as text, so the trimmed "1234" comes between "01010000" and "22021000".
    EXPECT_EQ(Json(resposta).at("recordsTotal"), 5);
    EXPECT_EQ(Codigos(resposta), (std::vector<std::string>{"01010000", "1234", "22021000", "22030000", "84713012"}));

    const auto cavalos = Linha(resposta, "01010000");
    EXPECT_EQ(cavalos.at(0), "<div align=\"center\">" + kPublicado + "</div>");
    // Dates are shown as day/month/year hours:minutes.
    EXPECT_EQ(cavalos.at(3), "<div align=\"center\">03/05/2024 14:07</div>");

    const auto aguas = Linha(resposta, "22021000");
    EXPECT_EQ(aguas.at(0), "<div align=\"center\">" + kNaoPublicado + "</div>");
    EXPECT_EQ(aguas.at(2), "Águas minerais");  // trimmed
    EXPECT_EQ(aguas.at(3), "<div align=\"center\">" + kNuncaRevisado + "</div>");  // the day count's zero

    const auto notebook = Linha(resposta, "84713012");
    EXPECT_EQ(notebook.at(0), "<div align=\"center\"></div>");  // a status other than 0 and 1: no badge
    // Only column 2 shows the description HTML-escaped.
    EXPECT_EQ(notebook.at(2), "&lt;i&gt;&quot;Notebook&quot;&lt;/i&gt; &amp; cia");
    EXPECT_EQ(notebook.at(3), "<div align=\"center\">30/12/1899 00:01</div>");

    // The code cell is trimmed; the key is the code as read.
    EXPECT_NE(Linha(resposta, "1234").at(4).get<std::string>().find("SetaCrud('E','1234 ')"), std::string::npos);
    EXPECT_EQ(resposta.find("Sem tributação"), std::string::npos);
    // Without a state the query reads NCM alone, with no join.
    EXPECT_NE(query1.SQL.Text().find("\nFROM NCM\n"), std::string::npos);
    EXPECT_EQ(query1.SQL.Text().find("JOIN"), std::string::npos);
}

TEST_F(TabelaNCMTest, StateFilterMarksNCMsWithoutRulesAndCountsEachOnce)
{
    const std::string sp = Responde(Pedido(), "SP");
    // Three SP rules for 22030000 still count it once, so the total stays 5.
    EXPECT_EQ(Json(sp).at("recordsTotal"), 5);
    EXPECT_EQ(Codigos(sp), (std::vector<std::string>{"01010000", "1234", "22021000", "22030000", "84713012"}));
    EXPECT_EQ(Linha(sp, "22030000").at(0), "<div align=\"center\">" + kPublicado + "</div>");
    // The "no tax rules" mark follows the status badge inside the same cell. Status 5 has no
    // badge, so its cell holds only the mark.
    EXPECT_EQ(Linha(sp, "01010000").at(0), "<div align=\"center\">" + kPublicado + SemTributacao("SP") + "</div>");
    EXPECT_EQ(Linha(sp, "22021000").at(0), "<div align=\"center\">" + kNaoPublicado + SemTributacao("SP") + "</div>");
    EXPECT_EQ(Linha(sp, "84713012").at(0), "<div align=\"center\">" + SemTributacao("SP") + "</div>");

    const std::string mg = Responde(Pedido("1", "asc", "", "1"), "MG");
    EXPECT_EQ(Json(mg).at("recordsTotal"), 5);
    // Starting at row 1 skips 01010000. 22030000 has an MG rule and is left unmarked.
    EXPECT_EQ(Codigos(mg), (std::vector<std::string>{"1234", "22021000", "22030000", "84713012"}));
    EXPECT_EQ(Linha(mg, "22030000").at(0), "<div align=\"center\">" + kPublicado + "</div>");

    // The search narrows recordsTotal to 1. With no AC rules, the one row is marked for AC.
    const std::string busca = Responde(Pedido("2", "desc", "malte"), "AC");
    EXPECT_EQ(Json(busca).at("recordsTotal"), 1);
    EXPECT_EQ(Linha(busca, "22030000").at(0), "<div align=\"center\">" + kPublicado + SemTributacao("AC") + "</div>");
}

TEST_F(TabelaNCMTest, OrderedByCodeWhateverColumnTheRequestNames)
{
    // With the first-request flag the requested column is ignored, even "abc", but the requested
    // direction is kept.
    const std::string primeira = RespondeTabelaNCM(query1, Pedido("abc", "desc"), "", true);
    EXPECT_EQ(Codigos(primeira), (std::vector<std::string>{"84713012", "22030000", "22021000", "1234", "01010000"}));
    EXPECT_NE(query1.SQL.Text().find("\nORDER BY NCM_CODIGO desc\n"), std::string::npos);

    // Without it the request reads the column, and letters there fail it.
    EXPECT_TRUE(nlohmann::json::parse(RespondeTabelaNCM(query1, Pedido("abc", "desc"), "", false)).contains("error"));
    EXPECT_NE(Log().find("'abc' is not a valid integer value"), std::string::npos);

    // The flag orders by code with or without a state.
    RespondeTabelaNCM(query1, Pedido("2"), "SP", true);
    EXPECT_NE(query1.SQL.Text().find("\nORDER BY NCM_CODIGO asc\n"), std::string::npos);
}

TEST_F(TabelaNCMTest, OrderMap)
{
    // Columns 0 to 3 map to status, code, description and date. Any other column, 4 or -1, leaves
    // the query without ORDER BY.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"0", "ORDER BY NCM_STATUS asc"}, {"1", "ORDER BY NCM_CODIGO asc"},
        {"2", "ORDER BY NCM_DESCRICAO asc"}, {"3", "ORDER BY NCM_DATAULTIMAALTERACAO asc"},
        {"4", ""}, {"-1", ""}};
    for (const std::string uf : {"", "SP"}) {
        for (const auto& [coluna, ordem] : casos) {
            EXPECT_NE(Responde(Pedido(coluna), uf), "") << coluna << uf;
            const std::string sql = query1.SQL.Text();
            if (ordem.empty())
                EXPECT_EQ(sql.find("ORDER BY"), std::string::npos) << coluna << uf;
            else
                EXPECT_NE(sql.find("\n" + ordem + "\n"), std::string::npos) << coluna << uf;
        }
    }
    // Descending by description, "Código com blank" sorts first and the leading blank puts " Águas
    // minerais " last.
    EXPECT_EQ(Codigos(Responde(Pedido("2", "desc"), "SP")),
              (std::vector<std::string>{"1234", "22030000", "01010000", "84713012", "22021000"}));
    // No column in the map, even one without an order, makes a request fail.
    EXPECT_EQ(Log(), "");
}

TEST_F(TabelaNCMTest, SearchByCodeOrDescription)
{
    // The search text is matched against the code as well as the description.
    EXPECT_EQ(Codigos(Responde(Pedido("1", "asc", "2203"))), (std::vector<std::string>{"22030000"}));
    EXPECT_EQ(Codigos(Responde(Pedido("1", "asc", "cavalos vivos"), "MG")), (std::vector<std::string>{"01010000"}));
    // Case is ignored, and the quotes in the search are matched against the stored description's
    // quotes.
    EXPECT_EQ(Codigos(Responde(Pedido("1", "asc", "\"notebook\""), "SP")), (std::vector<std::string>{"84713012"}));
    // Quote characters in the search are matched as plain text: no rows come back and nothing is
    // logged.
    EXPECT_EQ(Json(Responde(Pedido("1", "asc", "' OR ''='"), "SP")).at("recordsTotal"), 0);
    EXPECT_EQ(Log(), "");
}

}  // namespace
}  // namespace vs
