// The subscriber list's table against the database: badges, code, pictures,
// municipality, buttons, the search over the legal name and the order map.

#include "pages/Assinantes/TabelaAssinantes.h"

#include "tests/pages/PaginasDbTest.h"
#include "core/Log.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

namespace vs {
namespace {

// The data is seeded once for the whole suite with statuses 1, NULL, 3, 0 and 2, so a test that
// changes a row must put it back.
class TabelaAssinantesTest : public PaginasDbTest {
protected:
    static void SetUpTestSuite()
    {
        PaginasDbTest::SetUpTestSuite();
        // Row 9 has no name, trade name or document. Row 8's trade name holds markup to check
        // escaping. Row 10 has a ten-digit document and a nine-digit telephone. Code 123456 is
        // longer than the five-digit zero fill.
        Exec("INSERT INTO MUNICIPIOS (MUN_CODIGO, MUN_NOME, MUN_UF) VALUES (3550308, 'São Paulo', 'SP');"
             "INSERT INTO ASSINANTES (ASS_CODIGO, ASS_STATUS, ASS_NOME, ASS_FANTASIA, ASS_CPFCNPJ, ASS_TELEFONE1,"
             " MUN_CODIGO, ASS_DATACADASTRO) VALUES"
             " (7, 1, 'Comercial Alfa Ltda', ' Alfa ', '12345678000195', '1133334444', 3550308, '2024-03-05 14:07:09'),"
             " (8, NULL, 'José da Silva', 'Zé <b>&\"', '12345678909', '11987654321', 0, NULL),"
             " (9, 3, NULL, NULL, NULL, '', NULL, '2020-01-01 00:00:00'),"
             " (10, 0, 'Inativa SA', 'Gama', '1234567890', '119876543', 3550308, '2021-06-07 08:09:10'),"
             " (123456, 2, 'Razão Oculta Ltda', 'Beta', '98765432000110', '11912345678', 3550308,"
             "  '2022-02-02 22:22:00')");
    }

    void SetUp() override
    {
        PaginasDbTest::SetUp();
        // The log goes to a temporary folder, so the last test can check that nothing was written
        // to it.
        SetLogFile(pasta_.Path() + "/Vendrasol.log");
    }

    // Builds a DataTables request for the first ten rows, ordered by one column, with an optional
    // search text.
    std::string Responde(const std::string& coluna = "0", const std::string& direcao = "asc",
                         const std::string& pesquisa = "")
    {
        return RespondeTabelaAssinantes(
            query1, TNameValueList({{"draw", "1"}, {"start", "0"}, {"length", "10"}, {"search[value]", pesquisa},
                                    {"order[0][column]", coluna}, {"order[0][dir]", direcao}}));
    }

    // Row of code `codigo` (its code cell, index 1, holds the zero-filled code).
    static nlohmann::json Linha(const std::string& resposta, const std::string& codigo)
    {
        const auto json = nlohmann::json::parse(resposta);
        for (const auto& linha : json.at("data"))
            if (linha.at(1) == "<div align=\"center\">" + codigo + "</div>")
                return linha;
        ADD_FAILURE() << "no row " << codigo << " in " << resposta;
        // If the row is missing, eight empty cells let the later .at(i) checks fail on their
        // values instead of throwing.
        return nlohmann::json::array({"", "", "", "", "", "", "", ""});
    }

    static std::vector<std::string> Codigos(const std::string& resposta)
    {
        std::vector<std::string> codigos;
        const auto json = nlohmann::json::parse(resposta);
        for (const auto& linha : json.at("data")) {
            std::string celula = linha.at(1).get<std::string>();
            // Strips the centered div: its opening tag is 20 characters and "</div>" is 6. For
            // example, a cell of 31 characters gives substr(20, 5) = "00007".
            codigos.push_back(celula.substr(20, celula.size() - 26));
        }
        return codigos;
    }

    test::TempFolder pasta_;
};

// Wraps content the way the table centers its cells.
std::string Centro(const std::string& conteudo) { return "<div align=\"center\">" + conteudo + "</div>"; }

TEST_F(TabelaAssinantesTest, RowTextByteForByte)
{
    // The whole row, byte for byte: the status badge centered twice, the CNPJ picture, the trade
    // name trimmed from " Alfa ", "municipality - UF", the telephone picture, the date as
    // dd/mm/yyyy hh:mm, and the edit and delete buttons carrying the raw code 7.
    EXPECT_EQ(Responde("0", "asc", "alfa"),
              R"({"draw": 1, "recordsTotal": 1, "recordsFiltered": 1, "data": [[)"
              R"("<div align=\"center\"><div align=\"center\"><span class=\"badge badge-success\">Ativo</span></div></div>",)"
              R"("<div align=\"center\">00007</div>","<div align=\"center\">12.345.678/0001-95</div>","Alfa",)"
              R"("São Paulo - SP","<div align=\"center\">(11)3333-4444</div>","<div align=\"center\">05/03/2024 14:07</div>",)"
              R"("<div align=\"center\" style=\"width:80px\"><div class=\"form-button-action\">)"
              R"(<button type=\"button\" data-toggle=\"tooltip\" title=\"Editar\" class=\"btn btn-link btn-primary btn-lg\" )"
              R"(data-original-title=\"Editar\" onclick=\"SetaCrud('E','7');\"><i class=\"fas fa-edit\"></i></button>)"
              R"(<button type=\"button\" data-toggle=\"tooltip\" title=\"Excluir\" class=\"btn btn-link btn-danger\" )"
              R"(data-original-title=\"Excluir\" onclick=\"SetaCrud('X','7');\"><i class=\"fas fa-times\"></i></button>)"
              R"(</div></div>"]]})");
}

TEST_F(TabelaAssinantesTest, Cells)
{
    const std::string resposta = Responde();
    EXPECT_EQ(nlohmann::json::parse(resposta).at("recordsTotal"), 4);  // row 9 has no searchable text

    const auto jose = Linha(resposta, "00008");
    EXPECT_EQ(jose.at(0), Centro(Centro(R"(<span class="badge badge-success">Ativo</span>)")));  // NULL reads 1
    EXPECT_EQ(jose.at(2), Centro("123.456.789-09"));
    EXPECT_EQ(jose.at(3), "Zé &lt;b&gt;&amp;&quot;");
    EXPECT_EQ(jose.at(4), "-");  // no municipality
    EXPECT_EQ(jose.at(5), Centro("(11)98765-4321"));
    EXPECT_EQ(jose.at(6), Centro(""));  // no date of registration

    const auto inativa = Linha(resposta, "00010");
    EXPECT_EQ(inativa.at(0), Centro(Centro(R"(<span class="badge badge-inverse">Inativo</span>)")));
    // Ten digits get the CPF picture, and the missing eleventh digit shows as a trailing blank.
    EXPECT_EQ(inativa.at(2), Centro("123.456.789-0 "));   // ten digits: the CPF picture, a blank at the end
    EXPECT_EQ(inativa.at(5), Centro("(11)9876-543 "));

    const auto beta = Linha(resposta, "123456");
    EXPECT_EQ(beta.at(0), Centro(Centro(R"(<span class="badge badge-danger">Bloqueado</span>)")));
    const std::string botoes = beta.at(7).get<std::string>();
    EXPECT_NE(botoes.find("SetaCrud('E','123456')"), std::string::npos);
    EXPECT_NE(botoes.find("SetaCrud('X','123456')"), std::string::npos);
}

TEST_F(TabelaAssinantesTest, StatusOutsideTheKnownOnesHasNoBadgeAndEmptyValuesStayEmpty)
{
    // The name is given only so the search can find row 9, and it is reset at once because the
    // data is shared by the whole suite.
    Exec("UPDATE ASSINANTES SET ASS_NOME = 'Sem nada' WHERE ASS_CODIGO = 9");
    const auto semNada = Linha(Responde("0", "asc", "sem nada"), "00009");
    Exec("UPDATE ASSINANTES SET ASS_NOME = NULL WHERE ASS_CODIGO = 9");
    // Status 3 has no badge, so the cell is an empty centered div.
    EXPECT_EQ(semNada.at(0), Centro(""));
    EXPECT_EQ(semNada.at(2), Centro(""));
    EXPECT_EQ(semNada.at(3), "");
    EXPECT_EQ(semNada.at(5), Centro(""));
    EXPECT_EQ(semNada.at(6), Centro("01/01/2020 00:00"));
}

TEST_F(TabelaAssinantesTest, SearchCoversTheLegalNameAndDigitsOnly)
{
    EXPECT_EQ(Codigos(Responde("0", "asc", "razão oculta")), (std::vector<std::string>{"123456"}));
    EXPECT_EQ(Codigos(Responde("0", "asc", "98765432")), (std::vector<std::string>{"123456"}));
    // The document is stored as digits only, so a punctuated search finds nothing.
    EXPECT_EQ(Codigos(Responde("0", "asc", "98.765.432/0001-10")), (std::vector<std::string>{}));
    // "ltda" matches two legal names, and they come back in code order.
    EXPECT_EQ(Codigos(Responde("0", "asc", "ltda")), (std::vector<std::string>{"00007", "123456"}));
}

TEST_F(TabelaAssinantesTest, OrderMapFollowsTheTableColumns)
{
    // Each entry maps a table column index to the order of codes it gives. Row 9 never shows,
    // because it has no searchable text.
    const std::vector<std::pair<std::string, std::vector<std::string>>> casos = {
        {"0", {"00007", "00008", "00010", "123456"}},  // code
        {"1", {"00007", "00010", "00008", "123456"}},  // CPF/CNPJ as text
        {"2", {"00007", "123456", "00010", "00008"}},  // trade name (" Alfa " first)
        {"5", {"00008", "00010", "123456", "00007"}},  // date of registration
    };
    for (const auto& [coluna, codigos] : casos)
        EXPECT_EQ(Codigos(Responde(coluna)), codigos) << coluna;
    // Rows 8 and 7 share status 1, so their relative order is not fixed and only the ends are
    // checked.
    const auto status = Codigos(Responde("6", "desc"));
    ASSERT_EQ(status.size(), 4u);
    EXPECT_EQ(status.front(), "123456");  // blocked (2) first, inactive (0) last
    EXPECT_EQ(status.back(), "00010");

    Responde("3", "desc");
    // Columns 3 and 4 are checked through the SQL text, which must contain the mapped ORDER BY
    // clause.
    EXPECT_NE(query1.SQL.Text().find("\nORDER BY MUN_NOME desc\n"), std::string::npos);
    Responde("4");
    EXPECT_NE(query1.SQL.Text().find("\nORDER BY ASS_TELEFONE1 asc\n"), std::string::npos);
    // Indexes outside the map still get an answer, just with no ORDER BY.
    for (const std::string coluna : {"7", "8", "-1"}) {
        EXPECT_NE(Responde(coluna), "");
        EXPECT_EQ(query1.SQL.Text().find("ORDER BY"), std::string::npos) << coluna;
    }
    // None of these requests may log an error.
    EXPECT_EQ(pasta_.ReadFile("Vendrasol.log"), "");
}

}  // namespace
}  // namespace vs
