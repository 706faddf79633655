// The municipality search's table against the database: the reply text, the search over
// name and state, the order map, the link cells and a failing request.

#include "pages/Assinantes_Ed/PesquisaMunicipio.h"

#include <nlohmann/json.hpp>

#include "tests/pages/PaginasDbTest.h"
#include "core/Log.h"
#include "support/TempFolder.h"

namespace vs {
namespace {

// Five municipalities are seeded once for the suite. The last one's name has blanks around it,
// markup, quotes, an ampersand and a backslash, for the escaping test.
class PesquisaMunicipioTest : public PaginasDbTest {
protected:
    static void SetUpTestSuite()
    {
        PaginasDbTest::SetUpTestSuite();
        Exec("INSERT INTO MUNICIPIOS (MUN_CODIGO, MUN_NOME, MUN_UF) VALUES"
             " (3550308, 'São Paulo', 'SP'), (3304557, 'Rio de Janeiro', 'RJ'), (1200401, 'Rio Branco', 'AC'),"
             " (3545803, 'Santa Bárbara d''Oeste', 'SP'), (9000001, ' <b>\"Vila\" & \\\\Nova</b> ', 'SP')");
    }

    void SetUp() override
    {
        PaginasDbTest::SetUp();
        // Each test logs to its own temporary folder, so the failure test can read back exactly
        // what it caused.
        SetLogFile(pasta_.Path() + "/Vendrasol.log");
    }

    // Builds a DataTables-style request: draw 2, pages of 10, with the search text, order column,
    // direction and first row given.
    std::string Responde(const std::string& pesquisa, const std::string& coluna = "0",
                         const std::string& direcao = "asc", const std::string& inicio = "0")
    {
        return RespondePesquisaMunicipio(
            query1, TNameValueList({{"draw", "2"}, {"start", inicio}, {"length", "10"}, {"search[value]", pesquisa},
                                    {"order[0][column]", coluna}, {"order[0][dir]", direcao}}));
    }

    // The codes of a reply's rows, read from their first cell.
    static std::vector<std::string> Codigos(const std::string& resposta)
    {
        // Each code cell is an unclosed link whose text comes after its last '>', so the code is
        // taken from there.
        std::vector<std::string> codigos;
        const auto json = nlohmann::json::parse(resposta);
        for (const auto& linha : json.at("data")) {
            const std::string celula = linha.at(0);
            codigos.push_back(celula.substr(celula.rfind('>') + 1));
        }
        return codigos;
    }

    test::TempFolder pasta_;
};

using Codigos_ = std::vector<std::string>;

TEST_F(PesquisaMunicipioTest, ReplyTextByteForByte)
{
    // The draw is echoed back. recordsTotal counts the filtered rows, not the whole table. Every
    // cell, not only the code, links to SetaCrud('H','MUN;<code>').
    EXPECT_EQ(Responde("rio b"),
              R"({"draw": 2, "recordsTotal": 1, "recordsFiltered": 1, "data": [[)"
              R"("<a href=\"javascript:SetaCrud('H','MUN;1200401');\">1200401",)"
              R"("<a href=\"javascript:SetaCrud('H','MUN;1200401');\">Rio Branco",)"
              R"("<a href=\"javascript:SetaCrud('H','MUN;1200401');\">AC"]]})");
    // No match still gives a well-formed reply with zero counts and an empty data array.
    EXPECT_EQ(Responde("nada assim"), R"({"draw": 2, "recordsTotal": 0, "recordsFiltered": 0, "data": []})");
}

TEST_F(PesquisaMunicipioTest, SearchesNameAndStateIgnoringCaseAndAccents)
{
    // "sp" matches the state column, so all three SP rows come back ordered by code, ascending.
    EXPECT_EQ(Codigos(Responde("sp", "0")), (Codigos_{"3545803", "3550308", "9000001"}));
    EXPECT_EQ(Codigos(Responde("sao paulo")), (Codigos_{"3550308"}));
    // Upper case and the tilde still match "São Paulo".
    EXPECT_EQ(Codigos(Responde("SÃO")), (Codigos_{"3550308"}));
    EXPECT_EQ(Codigos(Responde("barbara d'o")), (Codigos_{"3545803"}));
    // Column 1 is the name. In descending order the name with a leading blank sorts last.
    EXPECT_EQ(Codigos(Responde("", "1", "desc")),
              (Codigos_{"3550308", "3545803", "3304557", "1200401", "9000001"}));
    // Starting at row 4 of five leaves one row.
    EXPECT_EQ(Codigos(Responde("", "2", "asc", "4")).size(), 1u);
    EXPECT_EQ(Codigos(Responde("", "7")).size(), 5u);  // no such column: no order, all rows
}

TEST_F(PesquisaMunicipioTest, CellContentsAreTrimmedAndEscapedForHtmlAndJson)
{
    const auto linha = nlohmann::json::parse(Responde("vila")).at("data").at(0);
    EXPECT_EQ(linha.at(1), "<a href=\"javascript:SetaCrud('H','MUN;9000001');\">"
                           "&lt;b&gt;&quot;Vila&quot; &amp; \\Nova&lt;/b&gt;");
    EXPECT_EQ(linha.at(2), "<a href=\"javascript:SetaCrud('H','MUN;9000001');\">SP");
}

TEST_F(PesquisaMunicipioTest, AFailedRequestLogsWithThePrefixAndAnswersWithTheFailure)
{
    // A non-numeric order column or start fails the request. The reply carries only a generic
    // message, while the log gets the "Pesquisa_Municipio. Mensagem:" prefix and the conversion
    // error. The query is left closed.
    for (const std::string& resposta : {Responde("", "abc"), Responde("", "0", "asc", "1e3")})
        EXPECT_EQ(nlohmann::json::parse(resposta).at("error"), "Ocorreu um erro inesperado no servidor.") << resposta;
    const std::string log = pasta_.ReadFile("Vendrasol.log");
    EXPECT_NE(log.find("Pesquisa_Municipio. Mensagem: 'abc' is not a valid integer value"), std::string::npos) << log;
    EXPECT_NE(log.find("Pesquisa_Municipio. Mensagem: '1e3'"), std::string::npos) << log;
    EXPECT_FALSE(query1.Active());
}

}  // namespace
}  // namespace vs
