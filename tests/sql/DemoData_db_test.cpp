// The demo data set: loads into a fresh schema and holds the data that every page and
// every sign-in path needs to be shown (see sql/DEMO.md).

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pages/Assinantes_Ed/ChecagensAssinante.h"
#include "platform/rtl/Text.h"
#include "platform/validador/Validador.h"
#include "sql/SqlTestHelpers.h"
#include "support/TestDatabase.h"

namespace vs::test {
namespace {

// One database is built once for the whole suite, and every test in it only reads. The
// municipalities script runs before the demo script so that the demo rows' municipality codes
// resolve, which the first test checks.
class DemoDataTest : public ::testing::Test {
protected:
    // Runs once before the first test. The database lives until TearDownTestSuite resets it.
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDatabase>();
        db_->Exec(ReadSourceFile("sql/municipios.sql"));
        db_->Exec(ReadSourceFile("sql/demo.sql"));
    }
    static void TearDownTestSuite() { db_.reset(); }

    // Count returns the first column of the first row as an integer; Texts returns the first
    // column of every row as text.
    static std::int64_t Count(const std::string& sql) { return Scalar(db_->Connection(), sql); }
    static std::vector<std::string> Texts(const std::string& sql) { return Column(db_->Connection(), sql); }

    static std::unique_ptr<TestDatabase> db_;
};

std::unique_ptr<TestDatabase> DemoDataTest::db_;

// Weights alternate 3 and 1, starting at 3 on the digit just before the check digit and moving
// left. Example "96385074": 7·3+0·1+5·3+8·1+3·3+6·1+9·3 = 86, and (10−6)%10 = 4 matches the last
// digit. It expects digits only and a non-empty text, which the caller's size check ensures first.
bool GtinCheckDigitHolds(const std::string& code) {
    int sum = 0;
    for (std::size_t i = 0; i + 1 < code.size(); ++i) {
        const std::size_t fromRight = code.size() - 2 - i;  // 0 for the digit before the check digit
        sum += (code[i] - '0') * (fromRight % 2 == 0 ? 3 : 1);
    }
    // The outer % 10 turns a sum ending in 0 into check digit 0 rather than 10.
    return (10 - sum % 10) % 10 == code.back() - '0';
}

TEST_F(DemoDataTest, SubscribersHaveValidDocumentsKnownMunicipalitiesAndTelephones) {
    EXPECT_GE(Count("SELECT COUNT(*) FROM ASSINANTES"), 20);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ASSINANTES A LEFT JOIN MUNICIPIOS M ON A.MUN_CODIGO = M.MUN_CODIGO "
                    "WHERE M.MUN_CODIGO IS NULL"),
              0);
    for (const auto& doc : Texts("SELECT ASS_CPFCNPJ FROM ASSINANTES")) {
        SCOPED_TRACE(doc);
        // A document of 11 characters is checked as a CPF and one of 14 as a CNPJ; any other
        // length fails.
        EXPECT_TRUE(doc.size() == 11 ? CPFValido(doc) : doc.size() == 14 && CNPJValido(doc));
    }
    // Every subscriber passes the editor's checks as loaded, so it saves unchanged.
    TValidador validador;
    validador.IgnorarChar = "./-";
    // CONCAT_WS packs five columns into one text column. Because it skips NULLs, a NULL field
    // shortens the list and fails the size assertion below.
    for (const auto& linha : Texts("SELECT CONCAT_WS('|', ASS_CODIGO, ASS_NOME, ASS_FANTASIA, ASS_CPFCNPJ, MUN_CODIGO) "
                                   "FROM ASSINANTES")) {
        const std::vector<std::string> campos = SplitString(linha, "|");
        ASSERT_EQ(campos.size(), 5u) << linha;
        // Name, trade name, document and municipality go to the check; the code in field 0 serves
        // only the failure message.
        const auto falha = ChecaCadastro({campos[1], campos[2], campos[3], campos[4]}, validador);
        EXPECT_FALSE(falha) << "subscriber " << campos[0] << ": " << falha->Mensagem;
    }
    EXPECT_GT(Count("SELECT COUNT(*) FROM ASSINANTES WHERE LENGTH(ASS_CPFCNPJ) = 11"), 0);
    // Telephones are 10 or 11 bare digits, with no punctuation or blanks.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ASSINANTES WHERE ASS_TELEFONE1 NOT REGEXP '^[0-9]{10,11}$'"), 0);
    // Each of the statuses 0, 1 and 2 appears at least once.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT ASS_STATUS) FROM ASSINANTES WHERE ASS_STATUS IN (0, 1, 2)"), 3);
}

// The editors keep these edits in upper (or lower) case, changing ASCII letters only: a
// mixed-case demo text would come back from an unchanged save as "GALPãO" for "Galpão".
TEST_F(DemoDataTest, TextsAreStoredInTheCaseTheirEditsKeep) {
    // Each listed column's stored text must equal its UPPER form.
    const std::vector<std::pair<std::string, std::vector<std::string>>> upper = {
        {"ASSINANTES", {"ASS_NOME", "ASS_FANTASIA", "ASS_RGIE", "ASS_ENDERECO", "ASS_NUMERO", "ASS_COMPLEMENTO",
                        "ASS_BAIRRO"}},
        {"NCM", {"NCM_CODIGO", "NCM_DESCRICAO"}},
        {"NCM_TRIBUTACAO_ICMSIPI", {"CES_CODIGO", "IPI_ENQUADRAMENTO"}},
        {"NCM_TRIBUTACAO_PISCOFINS", {"TPC_CODIGORECEITA"}},
        {"NCM_GTIN", {"GTI_CODIGO", "GTI_DESCRICAO"}},
    };
    // Counts rows whose bytes differ from the changed text. Comparing as BINARY matters: a case-
    // and accent-insensitive comparison would find "Galpão" equal to "GALPÃO" and miss the row.
    const auto differing = [](const std::string& table, const std::string& column, const char* change) {
        return Count("SELECT COUNT(*) FROM " + table + " WHERE CAST(" + column + " AS BINARY) <> CAST(" + change +
                     "(" + column + ") AS BINARY)");
    };
    for (const auto& [table, columns] : upper)
        for (const auto& column : columns)
            EXPECT_EQ(differing(table, column, "UPPER"), 0) << table << "." << column;
    // These columns must already be stored in lower case.
    for (const char* column : {"ASS_EMAIL", "ASS_SKYPE", "ASS_SITE"})
        EXPECT_EQ(differing("ASSINANTES", column, "LOWER"), 0) << column;
}

TEST_F(DemoDataTest, TheWholeCountrysMunicipalitiesHaveValidIbgeCodes) {
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MUNICIPIOS"), 5570);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT MUN_UF) FROM MUNICIPIOS"), 27);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MUNICIPIOS WHERE MUN_CODIGO NOT BETWEEN 1100000 AND 5399999"), 0);
    // The first two digits are the state's code: one state each.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM (SELECT FLOOR(MUN_CODIGO / 100000) AS UF FROM MUNICIPIOS GROUP BY UF "
                    "HAVING COUNT(DISTINCT MUN_UF) = 1) AS ESTADOS"),
              27);
    // No name is blank, and none has leading or trailing blanks.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MUNICIPIOS WHERE TRIM(MUN_NOME) = '' OR MUN_NOME <> TRIM(MUN_NOME)"), 0);
    // Names keep their accents and apostrophes.
    EXPECT_EQ(Texts("SELECT MUN_NOME FROM MUNICIPIOS WHERE MUN_CODIGO IN (3550308, 3545803) ORDER BY MUN_CODIGO"),
              (std::vector<std::string>{"Santa Bárbara d'Oeste", "São Paulo"}));
    // The seventh digit checks the first six (weights 1 and 2, digits of the products
    // summed), except for the codes that IBGE gave without a valid check digit.
    const std::set<std::string> semDigitoValido = {"2201919", "2201988", "2202251", "2611533", "3117836",
                                                   "3152131", "4305871", "5203939", "5203962"};
    // Weights alternate 1 and 2 from the first digit, and a product of two digits counts as the
    // sum of its digits. Example 3550308: 3, 10→1, 5, 0, 3, 0 sum to 12, and (10−2)%10 = 8 is the
    // seventh digit.
    for (const auto& code : Texts("SELECT MUN_CODIGO FROM MUNICIPIOS")) {
        int sum = 0;
        for (int i = 0; i < 6; ++i) {
            const int product = (code[static_cast<std::size_t>(i)] - '0') * (i % 2 == 0 ? 1 : 2);
            sum += product / 10 + product % 10;
        }
        // The digit must hold exactly when the code is not in the exception set, so an excepted
        // code that does check also fails.
        EXPECT_EQ((10 - sum % 10) % 10 == code[6] - '0', !semDigitoValido.count(code)) << code;
    }
}

// For user U, counts linked subscribers with status 1. The status is in the ON clause, so inactive
// links leave A NULL, and COUNT(A.ASS_CODIGO) skips them.
TEST_F(DemoDataTest, SignInPathsAreAllRepresented) {
    const std::string activeAccounts =
        "SELECT COUNT(A.ASS_CODIGO) FROM USUARIOS_ASSINANTES UA LEFT JOIN ASSINANTES A "
        "ON UA.ASS_CODIGO = A.ASS_CODIGO AND A.ASS_STATUS = 1 WHERE UA.USR_CODIGO = U.USR_CODIGO";
    // Active users of type 2; the comparison appended below picks how many active accounts they
    // have.
    const std::string subscriberUsers =
        "SELECT COUNT(*) FROM USUARIOS U WHERE U.USR_TIPO = 2 AND U.USR_STATUS = 1 AND (" + activeAccounts + ")";
    EXPECT_GT(Count(subscriberUsers + " >= 2"), 0) << "account chooser";
    EXPECT_GT(Count(subscriberUsers + " = 1"), 0) << "straight to the start page";
    EXPECT_GT(Count(subscriberUsers + " = 0"), 0) << "no active account";
    EXPECT_GT(Count("SELECT COUNT(*) FROM USUARIOS WHERE USR_STATUS = 0"), 0) << "inactive user";
    EXPECT_GT(Count("SELECT COUNT(*) FROM USUARIOS_ASSINANTES WHERE USR_GESTOR = 1"), 0) << "manager";
    EXPECT_GT(Count("SELECT COUNT(*) FROM USUARIOS WHERE USR_TIPO = 1 AND USR_MASTER = 1"), 0);
    // An administrator who is not master, whose profile (2 when none is set) has at least one menu
    // right.
    EXPECT_GT(Count("SELECT COUNT(*) FROM USUARIOS U WHERE USR_TIPO = 1 AND COALESCE(USR_MASTER, 0) <> 1 AND "
                    "EXISTS (SELECT 1 FROM USUARIOS_PERFIS_MENUS P WHERE P.USP_CODIGO = COALESCE(U.USP_CODIGO, 2))"),
              0)
        << "administrator restricted by profile";
}

TEST_F(DemoDataTest, MenuEntriesOpenKnownPagesAndHangOffGroups) {
    const std::set<std::string> known = {"Assinantes", "Assinantes_Ed", "Base_NCM", "Base_NCM_Ed",
                                         "Inicio_Administrador", "Inicio_Assinante", "Notificacoes"};
    // Every entry that opens a page names one of the known pages.
    for (const auto& page : Texts("SELECT MNU_FORMULARIO FROM SISTEMA_MENUS WHERE COALESCE(MNU_FORMULARIO, '') <> ''"))
        EXPECT_TRUE(known.count(page)) << page;
    // The group condition sits in the ON clause, so G is NULL both for a missing parent and for a
    // parent that opens a page: every child must hang off a real group.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SISTEMA_MENUS C LEFT JOIN SISTEMA_MENUS G ON C.MNU_PAI = G.MNU_CODIGO "
                    "AND COALESCE(G.MNU_FORMULARIO, '') = '' WHERE C.MNU_PAI IS NOT NULL AND G.MNU_CODIGO IS NULL"),
              0);
    // Top-level entries that are not for managers exist for MNU_PERFIL 1 and 2.
    for (int type : {1, 2})
        EXPECT_GT(Count("SELECT COUNT(*) FROM SISTEMA_MENUS WHERE MNU_PAI IS NULL AND MNU_GESTOR = 0 AND MNU_PERFIL = " +
                        std::to_string(type)),
                  0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM SISTEMA_MENUS WHERE MNU_PAI IS NULL AND MNU_GESTOR = 1"), 0);
    // Every profile menu right points at an existing menu entry.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM USUARIOS_PERFIS_MENUS P LEFT JOIN SISTEMA_MENUS M "
                    "ON P.MNU_CODIGO = M.MNU_CODIGO WHERE M.MNU_CODIGO IS NULL"),
              0);
}

TEST_F(DemoDataTest, RulesAndBarcodesBelongToNcmsOfTheBase) {
    for (const char* table : {"NCM_TRIBUTACAO_ICMSIPI", "NCM_TRIBUTACAO_PISCOFINS", "NCM_GTIN"}) {
        SCOPED_TRACE(table);
        EXPECT_GT(Count(std::string("SELECT COUNT(*) FROM ") + table), 0);
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table +
                        " R LEFT JOIN NCM N ON R.NCM_CODIGO = N.NCM_CODIGO WHERE N.NCM_CODIGO IS NULL"),
                  0);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM NCM WHERE NCM_CODIGO NOT REGEXP '^[0-9]{8}$'"), 0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM NCM WHERE NCM_STATUS = 0"), 0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM NCM WHERE NCM_DATAULTIMAALTERACAO IS NULL"), 0);
    // Both regimes 1 and 3 appear among the ICMS/IPI rules.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT TIC_REGIME) FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_REGIME IN (1, 3)"), 2);
    for (const auto& code : Texts("SELECT GTI_CODIGO FROM NCM_GTIN")) {
        EXPECT_TRUE(code.size() >= 8 && code.size() <= 14 && GtinCheckDigitHolds(code)) << code;
    }
    // No barcode repeats, even across different NCMs.
    EXPECT_EQ(Count("SELECT COUNT(*) - COUNT(DISTINCT GTI_CODIGO) FROM NCM_GTIN"), 0) << "a code under one NCM only";
}

TEST_F(DemoDataTest, StateFilterFindsNcmsWithAndWithoutRules) {
    // The state is in the ON clause, so NCMs without SP rules stay, with TIC_UF turned into ''.
    // DISTINCT folds several SP rules of one NCM into one row.
    const std::string perNcm =
        "SELECT COUNT(*) FROM (SELECT DISTINCT NCM.NCM_CODIGO, COALESCE(R.TIC_UF, '') AS TIC_UF FROM NCM "
        "LEFT JOIN NCM_TRIBUTACAO_ICMSIPI R ON NCM.NCM_CODIGO = R.NCM_CODIGO AND R.TIC_UF = 'SP') X";
    EXPECT_EQ(Count(perNcm), Count("SELECT COUNT(*) FROM NCM")) << "one row per NCM despite several rules";
    EXPECT_GT(Count(perNcm + " WHERE TIC_UF = ''"), 0);
    EXPECT_GT(Count(perNcm + " WHERE TIC_UF = 'SP'"), 0);
    // The NCM with the most SP rules has more than one, so the folding above is actually
    // exercised.
    EXPECT_GT(Count("SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_UF = 'SP' GROUP BY NCM_CODIGO "
                    "ORDER BY COUNT(*) DESC LIMIT 1"),
              1);
}

TEST_F(DemoDataTest, NotificationsAndLogFeedTheirPages) {
    EXPECT_GT(Count("SELECT COUNT(*) FROM NOTIFICACOES WHERE NTF_STATUS = 0"), 0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM NOTIFICACOES WHERE NTF_STATUS = 1"), 0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM NOTIFICACOES WHERE NTF_STATUS IS NULL AND NTF_TIPO IS NULL"), 0);
    EXPECT_GT(Count("SELECT COUNT(*) FROM NOTIFICACOES N JOIN NCM ON N.NCM_CODIGO = NCM.NCM_CODIGO"), 0);
    // An NCM code in a notification that is not found in NCM is the case the message names.
    EXPECT_GT(Count("SELECT COUNT(*) FROM NOTIFICACOES N LEFT JOIN NCM ON N.NCM_CODIGO = NCM.NCM_CODIGO "
                    "WHERE N.NCM_CODIGO <> '' AND NCM.NCM_CODIGO IS NULL"),
              0)
        << "a notification that opens the editor to create its NCM";

    // These checks are relative to the current date: rows in this year, all twelve months of last
    // year, and none in the future.
    EXPECT_GT(Count("SELECT COUNT(*) FROM LOGS_CONSULTAS WHERE YEAR(LOG_DATAREGISTRO) = YEAR(CURDATE())"), 0);
    EXPECT_GE(Count("SELECT COUNT(DISTINCT MONTH(LOG_DATAREGISTRO)) FROM LOGS_CONSULTAS "
                    "WHERE YEAR(LOG_DATAREGISTRO) = YEAR(CURDATE()) - 1"),
              12);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM LOGS_CONSULTAS WHERE LOG_DATAREGISTRO > NOW()"), 0);
}

}  // namespace
}  // namespace vs::test
