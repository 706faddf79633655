// The NCM list page in a session: the state combo and FiltroUF, the first request of
// the table ordered by code after opening and after every change of state, and the
// actions that open the NCM editor.

#include "pages/Base_NCM/Base_NCM.h"

#include "tests/pages/PaginaWebFixture.h"
#include "core/UserSession.h"
#include "pages/Paginas.h"

namespace vs {
namespace {

using Campos = std::vector<std::pair<std::string, std::string>>;

// Three NCMs are seeded. Only 22030000 has tax rules, two of them, both for SP. Each test logs in
// as user 1 with access to the three pages listed.
class Base_NCMTest : public test::PaginaWebFixture {
protected:
    static void SetUpTestSuite()
    {
        PaginaWebFixture::SetUpTestSuite();
        Exec("INSERT INTO NCM (NCM_CODIGO, NCM_DESCRICAO, NCM_STATUS) VALUES"
             " ('01010000', 'Zebus vivos', 1), ('22030000', 'Cervejas de malte', 1), ('84713012', 'Agendas', 0);"
             "INSERT INTO NCM_TRIBUTACAO_ICMSIPI (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME, TIC_TIPOTRANSACAO,"
             " TIC_ORIGEM) VALUES ('22030000', 1, 'SP', 1, 1, 0), ('22030000', 0, 'SP', 3, 2, 0)");
    }

    void SetUp() override
    {
        PaginaWebFixture::SetUp();
        Entra(1, 1, {"Inicio_Administrador", "Base_NCM", "Notificacoes"});
    }

    // A table request ordered by the description, descending.
    std::string Tabela()
    {
        // Always asks for column 2 descending. A reply in code order therefore shows that the page
        // replaced the requested order.
        return ChamaCallback("Tabela", {{"draw", "1"}, {"start", "0"}, {"length", "10"}, {"search[value]", ""},
                                        {"order[0][column]", "2"}, {"order[0][dir]", "desc"}});
    }

    // The NCM codes of a reply, in its order.
    static std::vector<std::string> Codigos(const std::string& resposta)
    {
        std::vector<std::string> codigos;
        const auto json = nlohmann::json::parse(resposta);
        for (const auto& linha : json.at("data")) {
            const std::string celula = linha.at(1).get<std::string>();
            // Drops the 20-character opening div and the 6-character closing div, 26 in all.
            codigos.push_back(celula.substr(20, celula.size() - 26));
        }
        return codigos;
    }

    // Whether one of the reply's scripts is `script` exactly.
    static bool TemScriptIgual(const nlohmann::json& resposta, const std::string& script)
    {
        for (const auto& s : resposta.at("scripts"))
            if (s == script)
                return true;
        return false;
    }

    // The editor counts as open when no page is active or the active page is no longer the NCM
    // list.
    bool EditorAberto() const { return PaginaAtiva() == nullptr || PaginaAtiva()->ClassName() != "TfrmBase_NCM"; }
};

// "Zebus vivos" > "Cervejas de malte" > "Agendas", so descending by description reverses the
// descending code order.
const std::vector<std::string> kPorCodigo{"84713012", "22030000", "01010000"};     // desc
const std::vector<std::string> kPorDescricao{"01010000", "22030000", "84713012"};  // desc
const std::string kReload = "$('#tabNCM').DataTable().ajax.reload(null, false);";

TEST_F(Base_NCMTest, OpensWithoutAStateAndTheFirstRequestOrderedByCode)
{
    const std::string html = AbrePagina<TfrmBase_NCM>();
    EXPECT_NE(html.find("<title>Vendrasol | Base de NCMs</title>"), std::string::npos);
    EXPECT_NE(html.find("id=\"tabNCM\""), std::string::npos);
    EXPECT_NE(html.find("-- nao selecionado --"), std::string::npos);
    EXPECT_NE(html.find("São Paulo"), std::string::npos);

    // Only the first table request after opening is ordered by code. The second follows the
    // request's own column.
    EXPECT_EQ(Codigos(Tabela()), kPorCodigo);
    EXPECT_EQ(Codigos(Tabela()), kPorDescricao);
    EXPECT_EQ(Tabela().find("Sem tributação"), std::string::npos);
}

TEST_F(Base_NCMTest, ChoosingAStateStoresItReloadsAndMarks)
{
    AbrePagina<TfrmBase_NCM>();
    Tabela();
    // The combo's value "24" stores SP in the session's FiltroUF. The reply must reload the table
    // without resetting its paging.
    const auto resposta = EnviaEvento("EDTTIC_UF", "change", {{"EDTTIC_UF", "24"}});
    EXPECT_EQ(Sessao()->FiltroUF, "SP");
    EXPECT_TRUE(TemScriptIgual(resposta, kReload)) << resposta.dump();

    const std::string comSP = Tabela();
    // A change of state makes the next request the first again, so it is ordered by code.
    EXPECT_EQ(Codigos(comSP), kPorCodigo);  // the first request after the change
    // The join with SP rules does not duplicate 22030000, which has two of them, so the total
    // stays 3.
    EXPECT_EQ(nlohmann::json::parse(comSP).at("recordsTotal"), 3);
    const auto marcas = [](const std::string& r) {
        std::size_t n = 0;
        for (auto p = r.find("Sem tributação para SP"); p != std::string::npos; p = r.find("Sem tributação para SP", p + 1))
            ++n;
        return n;
    };
    // Two marks, one for each NCM without an SP rule.
    EXPECT_EQ(marcas(comSP), 2u);
    EXPECT_EQ(Codigos(Tabela()), kPorDescricao);

    // The value -1 clears the stored state. The next request is again ordered by code and carries
    // no marks.
    EnviaEvento("EDTTIC_UF", "change", {{"EDTTIC_UF", "-1"}});
    EXPECT_EQ(Sessao()->FiltroUF, "");
    const std::string semUF = Tabela();
    EXPECT_EQ(Codigos(semUF), kPorCodigo);
    EXPECT_EQ(marcas(semUF), 0u);
}

TEST_F(Base_NCMTest, TheStoredStateIsShownAgainAndAnUnknownOneSelectsNothing)
{
    // Prepara edits the session before the page opens. A stored "MG" is shown selected, and the
    // table marks rows for MG.
    Prepara = [](TfrmUserSession& s) {
        s.Sistema->Usuario->Codigo = 1;
        s.Sistema->Usuario->Tipo = 1;
        s.FiltroUF = "MG";
    };
    const std::string html = AbrePagina<TfrmBase_NCM>();
    EXPECT_NE(html.find("selected>MG - Minas Gerais</option>"), std::string::npos) << html;
    EXPECT_NE(Tabela().find("Sem tributação para MG"), std::string::npos);

    Prepara = [](TfrmUserSession& s) {
        s.Sistema->Usuario->Codigo = 1;
        // The lower-case "mg" matches no combo option, so nothing is selected and the table has no
        // state filter.
        s.FiltroUF = "mg";
    };
    AbrePagina<TfrmBase_NCM>();
    EXPECT_EQ(Tabela().find("Sem tributação"), std::string::npos);  // the combo decides
}

TEST_F(Base_NCMTest, OnlyIAndEOpenTheNCMEditor)
{
    struct Caso {
        std::string acao;
        bool abre;
    };
    const std::vector<Caso> casos = {{"CRUD|E|22030000", true}, {"CRUD|I|", true},        {"CRUD|X|22030000", false},
                                     {"CRUD|S|22030000", false}, {"crud|E|22030000", false}, {"CRUD|E", false},
                                     {"LiberaAcesso|E|1", false}};
    for (const auto& caso : casos) {
        // The page is reopened for every case, since a case that opens the editor leaves the list
        // page.
        AbrePagina<TfrmBase_NCM>();
        const auto resposta = EnviaAcao(caso.acao);
        EXPECT_EQ(EditorAberto(), caso.abre) << caso.acao << " " << resposta.dump();
    }
    // Rejected actions write nothing to the log.
    EXPECT_EQ(Log(), "");
}

TEST_F(Base_NCMTest, ATableRequestThatFailsAnswersWithTheFailureAndLogsOneLine)
{
    AbrePagina<TfrmBase_NCM>();
    Tabela();
    // The length "dez" is not a number, so the request fails with the generic message and a
    // conversion error in the log.
    const std::string resposta = ChamaCallback("Tabela", {{"start", "0"}, {"length", "dez"}, {"order[0][column]", "1"}});
    EXPECT_EQ(nlohmann::json::parse(resposta).at("error"), "Ocorreu um erro inesperado no servidor.") << resposta;
    EXPECT_NE(Log().find("'dez' is not a valid integer value"), std::string::npos);
    EXPECT_EQ(Codigos(Tabela()), kPorDescricao);  // the page goes on
}

// Another program keeps the NCM table locked past the session's time limit: the list says
// why it has no rows, in the user's terms, and lists them again once the table is free.
TEST_F(Base_NCMTest, AListOfALockedTableSaysWhyAndComesBackOnceItIsFree)
{
    // A one-unit query limit lets the locked table make the request exceed the statement time.
    EscreveConfig("limite_consulta=1\n");
    AbrePagina<TfrmBase_NCM>();
    // ComTabelaTravada runs the request while the NCM table is held locked. The failed reply still
    // echoes draw 1 with zero rows.
    const auto falha = nlohmann::json::parse(ComTabelaTravada("NCM", [this] { return Tabela(); }));
    EXPECT_EQ(falha.at("draw"), 1);
    EXPECT_EQ(falha.at("recordsTotal"), 0);
    EXPECT_TRUE(falha.at("data").empty());
    EXPECT_EQ(falha.at("error"), "A operação demorou demais e foi interrompida. Tente novamente em instantes.");
    EXPECT_NE(Log().find("max_statement_time exceeded"), std::string::npos) << Log();
    // Once the lock is released the same session lists all three rows. Only their count is
    // checked.
    EXPECT_EQ(Codigos(Tabela()).size(), 3u);
}

}  // namespace
}  // namespace vs
