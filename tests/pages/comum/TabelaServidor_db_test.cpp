// The shared server-side table protocol against a small table of its own: the reply
// text, the search pattern, the order map, paging limits and the failures (a failed
// request answers with no rows and the user's sentence in the plug-in's "error").

#include "core/Log.h"
#include "pages/comum/CelulasTabela.h"
#include "pages/comum/TabelaServidor.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace vs {
namespace {

using test::TempFolder;
using test::TestDatabase;

// Runs the protocol against tables of its own, built once for the suite, so the counts and orders
// below are known in advance.
class TabelaServidorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db_ = new TestDatabase(false);
        // ITENS's eight rows each serve a case: row 5 is NULL in every column, row 6 holds HTML
        // characters, a backslash and quotes, rows 4 and 7 differ only where one has "_", and rows
        // 3 and 8 both contain "100". MUITOS gets 1005 rows from a recursive query, with the
        // session's recursion limit set to 2000, above the 1005 steps it takes.
        db_->Exec(
            "CREATE TABLE ITENS (COD INT NOT NULL PRIMARY KEY, NOME VARCHAR(50) NULL, OBS VARCHAR(50) NULL) "
            "DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;"
            "INSERT INTO ITENS VALUES (1,'Cerveja Pilsen','lata'), (2,'Refrigerante de cola',NULL),"
            " (3,'100% suco','caixa'), (4,'Agua_mineral',NULL), (5,NULL,NULL),"
            " (6,'<b>\"x\"</b> \\\\ & ''y''',NULL), (7,'AguaXmineral',NULL), (8,'Suco 100 uva',NULL);"
            "CREATE TABLE MUITOS (COD INT NOT NULL PRIMARY KEY);"
            "SET SESSION max_recursive_iterations = 2000;"
            "INSERT INTO MUITOS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1005)"
            " SELECT i FROM n");
    }
    static void TearDownTestSuite() { delete db_; db_ = nullptr; }

    void SetUp() override
    {
        // Each test reconnects and writes its log into its own temporary folder, so LinhasLog sees
        // only that test's lines.
        db_->Connect(conexao_);
        query_.Connection = &conexao_;
        SetLogFile(pasta_.Path() + "/Vendrasol.log");
    }

    static TDefinicaoTabela Itens()
    {
        TDefinicaoTabela tabela;
        // Both queries are given as lines; the protocol adds its own search, order and limit lines
        // after them.
        tabela.LinhasContagem = {"SELECT COUNT(*) AS TOTAL", "FROM ITENS"};
        // COALESCE gives row 5 an empty name instead of NULL.
        tabela.LinhasPagina = {"COD,", "COALESCE(NOME,'') AS NOME", "FROM ITENS"};
        tabela.CamposPesquisa = {"NOME", "OBS"};
        // Request column 0 orders by COD and column 1 by NAME; any other column number has no
        // entry.
        tabela.MapaOrdem = {{0, "COD"}, {1, "NOME"}};
        // Each row gives two cells, the centred code first, which Codigos reads back.
        tabela.Celulas = [](const TZQuery& q) {
            return std::vector<std::string>{CelulaCentralizada(TextoCelula(q.FieldByName("COD").AsString())),
                                            TextoCelula(q.FieldByName("NOME").AsString())};
        };
        return tabela;
    }

    // The request's fields: draw 1, the first 10 rows, no search, ordered by column 0.
    static TNameValueList Pedido(std::vector<std::pair<std::string, std::string>> alteracoes = {})
    {
        // An override replaces a field with the same name and appends a new one; e.g. {"draw",
        // "3"} replaces draw, while {"order[1][column]", "1"} is added.
        std::vector<std::pair<std::string, std::string>> campos = {
            {"draw", "1"}, {"start", "0"}, {"length", "10"}, {"search[value]", ""},
            {"order[0][column]", "0"}, {"order[0][dir]", "asc"}};
        for (auto& [nome, valor] : alteracoes) {
            auto it = std::find_if(campos.begin(), campos.end(), [&](auto& c) { return c.first == nome; });
            if (it != campos.end())
                it->second = valor;
            else
                campos.emplace_back(nome, valor);
        }
        return TNameValueList(campos);
    }

    std::string Responde(const TNameValueList& pedido, const TDefinicaoTabela& tabela = Itens())
    {
        // Goes through the fixture's query_, so tests can inspect its SQL text and Active()
        // afterwards.
        return RespondeTabela(query_, pedido, tabela);
    }

    // The codes of the rows of a reply (the first cell holds "<div ...>code</div>").
    static std::vector<int> Codigos(const std::string& resposta)
    {
        std::vector<int> codigos;
        const auto json = nlohmann::json::parse(resposta);
        for (const auto& linha : json.at("data")) {
            std::string celula = linha.at(0).get<std::string>();
            // Keeps the text after the first ">"; stoi stops at the next "<", e.g. "<div
            // align=\"center\">8</div>" gives 8.
            celula = celula.substr(celula.find('>') + 1);
            codigos.push_back(std::stoi(celula));
        }
        return codigos;
    }

    static int Total(const std::string& resposta)
    {
        auto json = nlohmann::json::parse(resposta);
        // Every reply here gives both counts the same value, the count after the search:
        // "inexistente" gives 0 for both.
        EXPECT_EQ(json.at("recordsTotal"), json.at("recordsFiltered"));
        return json.at("recordsTotal").get<int>();
    }

    std::vector<std::string> LinhasLog() const
    {
        std::vector<std::string> linhas;
        const std::string texto = pasta_.ReadFile("Vendrasol.log");
        // Splits at each CRLF; a trailing fragment without a CRLF is not returned.
        for (std::size_t inicio = 0, fim; (fim = texto.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
            linhas.push_back(texto.substr(inicio, fim - inicio));
        return linhas;
    }

    static TestDatabase* db_;
    TempFolder pasta_;
    TZConnection conexao_;
    TZQuery query_;
};

TestDatabase* TabelaServidorTest::db_ = nullptr;

// A request that failed on anything but the database.
const std::string kFalhaInesperada = R"({"draw": 1, "recordsTotal": 0, "recordsFiltered": 0, "data": [], )"
                                     R"("error": "Ocorreu um erro inesperado no servidor."})";

TEST_F(TabelaServidorTest, ReplyTextIsByteForByte)
{
    // The draw is echoed as 3; the total is 7, not 8, because row 5's NULLs never match even the
    // empty search; the query is left closed afterwards.
    EXPECT_EQ(Responde(Pedido({{"draw", "3"}, {"length", "2"}})),
              R"({"draw": 3, "recordsTotal": 7, "recordsFiltered": 7, "data": [)"
              R"(["<div align=\"center\">1</div>","Cerveja Pilsen"],)"
              R"(["<div align=\"center\">2</div>","Refrigerante de cola"]]})");
    EXPECT_FALSE(query_.Active());
}

TEST_F(TabelaServidorTest, NoMatchAndStartPastTheEndGiveEmptyData)
{
    const std::string semLinhas = Responde(Pedido({{"search[value]", "inexistente"}}));
    EXPECT_EQ(semLinhas, R"({"draw": 1, "recordsTotal": 0, "recordsFiltered": 0, "data": []})");

    // Start 7 is past the last of the 7 rows: the counts stay 7 and the data is empty.
    const std::string alemDoFim = Responde(Pedido({{"start", "7"}}));
    EXPECT_EQ(alemDoFim, R"({"draw": 1, "recordsTotal": 7, "recordsFiltered": 7, "data": []})");
}

TEST_F(TabelaServidorTest, SearchPattern)
{
    struct Caso {
        std::string pesquisa;
        std::vector<int> codigos;
    };
    const std::vector<Caso> casos = {
        {"", {1, 2, 3, 4, 6, 7, 8}},  // row 5 has NULL in every search column
        {"cola", {2}},                // upper-cased; the collation ignores case
        {"lata", {1}},                // the second search column
        {"cer pil", {1}},             // a blank stands for anything
        {" pilsen ", {1}},            // leading and trailing blanks too
        {"suco 100", {8}},            // words in that order only
        {"100%", {3, 8}},             // a typed % keeps its LIKE meaning
        {"agua_m", {4, 7}},           // and so does _
        {"' OR 1=1 --", {}},
        {"\"; DROP TABLE ITENS; --", {}},
        {"<script>", {}},
    };
    for (const auto& caso : casos) {
        const std::string resposta = Responde(Pedido({{"search[value]", caso.pesquisa}}));
        EXPECT_EQ(Codigos(resposta), caso.codigos) << caso.pesquisa;
        EXPECT_EQ(Total(resposta), static_cast<int>(caso.codigos.size())) << caso.pesquisa;
    }
    // A backslash is LIKE's escape character: odd results, but never a failure.
    for (const std::string pesquisa : {"\\", "a\\", "\\%", "\\\\"})
        EXPECT_NO_THROW(nlohmann::json::parse(Responde(Pedido({{"search[value]", pesquisa}})))) << pesquisa;
    EXPECT_TRUE(LinhasLog().empty());
    // Traced: " ab c_%" is upper-cased, each blank becomes "%" and a "%" is added at each end,
    // giving "%%AB%C_%%"; "_" and "%" stay as typed.
    EXPECT_EQ(PadraoPesquisa(" ab c_%"), "%%AB%C_%%");
}

TEST_F(TabelaServidorTest, OrderMap)
{
    struct Caso {
        std::string coluna, direcao;
        std::string ordem;  // the ORDER BY line expected, empty for none
    };
    // Only an exact "desc" orders descending; "DESC", "descending", an empty text or anything else
    // falls back to asc. Columns 2, -1 and 99 are not in the map, so no ORDER BY is written at
    // all.
    const std::vector<Caso> casos = {
        {"0", "asc", "ORDER BY COD asc"},   {"0", "desc", "ORDER BY COD desc"},
        {"1", "desc", "ORDER BY NOME desc"}, {"1", "DESC", "ORDER BY NOME asc"},
        {"1", "descending", "ORDER BY NOME asc"}, {"1", "", "ORDER BY NOME asc"},
        {"1", "desc; DROP TABLE ITENS", "ORDER BY NOME asc"},
        {"2", "desc", ""}, {"-1", "asc", ""}, {"99", "asc", ""},
    };
    for (const auto& caso : casos) {
        Responde(Pedido({{"order[0][column]", caso.coluna}, {"order[0][dir]", caso.direcao}}));
        const std::string sql = query_.SQL.Text();
        if (caso.ordem.empty())
            EXPECT_EQ(sql.find("ORDER BY"), std::string::npos) << caso.coluna;
        else
            EXPECT_NE(sql.find("\n" + caso.ordem + "\nLIMIT"), std::string::npos) << caso.coluna << caso.direcao;
    }
    // Descending by code: 8 down to 1, with row 5 missing because the empty search drops it.
    EXPECT_EQ(Codigos(Responde(Pedido({{"order[0][column]", "0"}, {"order[0][dir]", "desc"}}))),
              (std::vector<int>{8, 7, 6, 4, 3, 2, 1}));
    EXPECT_TRUE(LinhasLog().empty());
}

TEST_F(TabelaServidorTest, OnlyTheFirstOrderEntryCounts)
{
    // A second order entry is ignored; only order[0] is read.
    Responde(Pedido({{"order[1][column]", "1"}, {"order[1][dir]", "desc"}}));
    EXPECT_NE(query_.SQL.Text().find("ORDER BY COD asc"), std::string::npos);
    EXPECT_EQ(query_.SQL.Text().find("NOME desc"), std::string::npos);
}

TEST_F(TabelaServidorTest, FixedOrderDoesNotReadTheOrderColumn)
{
    TDefinicaoTabela tabela = Itens();
    // With a fixed order "abc" is never read as a number, so it cannot fail as in the test below;
    // the rows come in descending name order (8, "Suco 100 uva", first), so the direction field
    // still applies.
    tabela.OrdemFixa = "NOME";
    const std::string resposta = Responde(Pedido({{"order[0][column]", "abc"}, {"order[0][dir]", "desc"}}), tabela);
    EXPECT_EQ(Codigos(resposta), (std::vector<int>{8, 2, 1, 7, 4, 3, 6}));
    EXPECT_TRUE(LinhasLog().empty());
}

TEST_F(TabelaServidorTest, DrawThatIsNotANumberReadsZero)
{
    // Unlike start and length, a draw that is empty, not a number or not whole reads as 0 instead
    // of failing.
    for (const std::string draw : {"", "abc", "1.5"}) {
        auto pedido = Pedido({{"draw", draw}});
        EXPECT_EQ(nlohmann::json::parse(Responde(pedido)).at("draw"), 0) << draw;
    }
    TNameValueList semDraw({{"start", "0"}, {"length", "1"}, {"order[0][column]", "0"}});
    // A request without draw and without a search value still answers, with draw 0.
    EXPECT_EQ(Responde(semDraw).rfind(R"({"draw": 0, )", 0), 0u);
}

TEST_F(TabelaServidorTest, PagingLimits)
{
    // Start 2 and length 3 skip the first two of 1, 2, 3, 4, 6, 7, 8 and give 3, 4 and 6.
    EXPECT_EQ(Codigos(Responde(Pedido({{"start", "2"}, {"length", "3"}}))), (std::vector<int>{3, 4, 6}));
    // A negative start or length gives the counts with empty data, not a failure.
    for (const auto& [start, length] : std::vector<std::pair<std::string, std::string>>{{"-1", "10"}, {"0", "-1"}}) {
        const std::string resposta = Responde(Pedido({{"start", start}, {"length", length}}));
        EXPECT_EQ(resposta, R"({"draw": 1, "recordsTotal": 7, "recordsFiltered": 7, "data": []})");
    }

    TDefinicaoTabela muitos;
    muitos.LinhasContagem = {"SELECT COUNT(*) AS TOTAL", "FROM MUITOS"};
    muitos.LinhasPagina = {"COD", "FROM MUITOS"};
    muitos.CamposPesquisa = {"COD"};
    muitos.MapaOrdem = {{0, "COD"}};
    muitos.Celulas = [](const TZQuery& q) { return std::vector<std::string>{q.FieldByName("COD").AsString()}; };
    // A length of 2000000000 fits an int and is accepted, but the page holds at most
    // kMaximoLinhasPagina rows while the total still reports all 1005.
    const auto json = nlohmann::json::parse(Responde(Pedido({{"length", "2000000000"}}), muitos));
    EXPECT_EQ(json.at("recordsTotal"), 1005);
    EXPECT_EQ(json.at("data").size(), static_cast<std::size_t>(kMaximoLinhasPagina));
}

TEST_F(TabelaServidorTest, TextsFromTheDatabaseAreEscapedForHtmlAndJson)
{
    // Only row 6 matches "<b>"; its name comes back with <, >, ", & and ' as HTML entities and the
    // backslash doubled only by JSON.
    const std::string resposta = Responde(Pedido({{"search[value]", "<b>"}}));
    EXPECT_NE(resposta.find(R"("&lt;b&gt;&quot;x&quot;&lt;/b&gt; \\ &amp; &#39;y&#39;")"), std::string::npos)
        << resposta;
    EXPECT_EQ(nlohmann::json::parse(resposta).at("data").at(0).at(1),
              "&lt;b&gt;&quot;x&quot;&lt;/b&gt; \\ &amp; &#39;y&#39;");
}

TEST_F(TabelaServidorTest, CellsAreHtmlEscapedOnceForJson)
{
    TDefinicaoTabela tabela = Itens();
    const std::string celula = "<a href=\"x\">\\ \n\t\x01</a>";
    tabela.Celulas = [&](const TZQuery&) { return std::vector<std::string>{celula}; };
    const std::string resposta = Responde(Pedido({{"length", "1"}}), tabela);
    EXPECT_NE(resposta.find(R"(["<a href=\"x\">\\ \n\t\u0001</a>"])"), std::string::npos) << resposta;
    EXPECT_EQ(nlohmann::json::parse(resposta).at("data").at(0).at(0), celula);
}

TEST_F(TabelaServidorTest, NumberFieldsWithLettersFailWithOneLogLineAndAFailureReply)
{
    struct Caso {
        std::string campo, valor;
    };
    // Letters, an empty start, "9999999999" beyond int's range and a value with a line break each
    // fail the request; exactly one log line per case also shows that the logged value's CRLF adds
    // no line.
    const std::vector<Caso> casos = {{"start", "abc"}, {"length", "1x"}, {"order[0][column]", "a"},
                                     {"start", ""},    {"length", "9999999999"}, {"start", "1\r\n2"}};
    std::size_t linhas = 0;
    for (const auto& caso : casos) {
        EXPECT_EQ(Responde(Pedido({{caso.campo, caso.valor}})), kFalhaInesperada) << caso.campo;
        EXPECT_FALSE(query_.Active());
        const auto log = LinhasLog();
        ASSERT_EQ(log.size(), ++linhas) << caso.campo;
        EXPECT_NE(log.back().find("is not a valid integer value"), std::string::npos) << log.back();
    }
}

TEST_F(TabelaServidorTest, BadFieldsFailBeforeAnyQueryRuns)
{
    TDefinicaoTabela tabela = Itens();
    // The count query names a missing table and query_ holds a marker beforehand; afterwards its
    // SQL still lacks SEM_TABELA, so the fields are read before any query is built.
    tabela.LinhasContagem = {"SELECT COUNT(*) AS TOTAL", "FROM SEM_TABELA"};
    query_.SetSQL({"-- nada"});
    EXPECT_EQ(Responde(Pedido({{"start", "x"}}), tabela), kFalhaInesperada);
    EXPECT_EQ(query_.SQL.Text().find("SEM_TABELA"), std::string::npos);  // no query was built
    const auto log = LinhasLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("'x' is not a valid integer value"), std::string::npos) << log[0];
}

// The plug-in's own "error" member carries what the user is told; the server's text goes
// to the log only.
TEST_F(TabelaServidorTest, DatabaseFailureIsLoggedAndAnsweredWithTheUsersSentence)
{
    TDefinicaoTabela tabela = Itens();
    // A missing column makes the page query fail: the reply keeps draw 4 with the user's sentence,
    // and the log line carries the prefix and the server's text naming the column.
    tabela.LinhasPagina = {"COD, SEM_COLUNA", "FROM ITENS"};
    tabela.PrefixoLog = "Pesquisa: ";
    EXPECT_EQ(Responde(Pedido({{"draw", "4"}}), tabela),
              R"({"draw": 4, "recordsTotal": 0, "recordsFiltered": 0, "data": [], )"
              R"("error": "O banco de dados recusou a operação."})");
    EXPECT_FALSE(query_.Active());
    const auto log = LinhasLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(" - Pesquisa: "), std::string::npos);
    EXPECT_NE(log[0].find("SEM_COLUNA"), std::string::npos);
}

// A table that another connection keeps locked past the statements' time limit.
TEST_F(TabelaServidorTest, ATableLockedPastTheTimeLimitSaysTheOperationTookTooLong)
{
    // Statements on the test's connection get a limit of 1 second.
    conexao_.StatementTimeout = 1;
    // The lock is taken on the suite database's own connection and released in the destructor, so
    // it is undone even when an ASSERT ends the test early.
    struct TTrava {  // held by another connection until the test ends, however it ends
        TTrava() { db_->Exec("LOCK TABLES ITENS WRITE"); }
        ~TTrava() { db_->Exec("UNLOCK TABLES"); }
    } trava;
    const auto resposta = nlohmann::json::parse(Responde(Pedido({{"draw", "2"}})));
    EXPECT_EQ(resposta.at("draw"), 2);
    EXPECT_EQ(resposta.at("recordsTotal"), 0);
    EXPECT_TRUE(resposta.at("data").empty());
    EXPECT_EQ(resposta.at("error"), "A operação demorou demais e foi interrompida. Tente novamente em instantes.");
    EXPECT_FALSE(query_.Active());
    ASSERT_EQ(LinhasLog().size(), 1u);
    // The log line keeps the server's message, which names max_statement_time; the reply shows
    // only the user's sentence.
    EXPECT_NE(LinhasLog()[0].find("max_statement_time"), std::string::npos) << LinhasLog()[0];
}

}  // namespace
}  // namespace vs
