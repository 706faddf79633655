// The schema as the application relies on it: keys of the tables written with
// REPLACE INTO, exact comparison of the scrambled sign-in columns, searches that
// ignore case and accents, and deletes that no foreign key blocks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sql/SqlTestHelpers.h"
#include "support/TestDatabase.h"

namespace vs::test {
namespace {

// All tests share one database. Each test that writes rows deletes them at its end, so the later
// tests still see the counts they expect.
class SchemaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = std::make_unique<TestDatabase>(); }
    static void TearDownTestSuite() { db_.reset(); }

    static TZConnection& Con() { return db_->Connection(); }
    static std::int64_t Count(const std::string& sql) { return Scalar(Con(), sql); }

    static std::unique_ptr<TestDatabase> db_;
};

std::unique_ptr<TestDatabase> SchemaTest::db_;

// Running the schema script over existing tables must not fail or drop data: all 12 tables remain
// and the row inserted first survives.
TEST_F(SchemaTest, LoadingTheSchemaAgainKeepsTablesAndRows) {
    db_->Exec("INSERT INTO MUNICIPIOS (MUN_CODIGO, MUN_NOME, MUN_UF) VALUES (3550308, 'São Paulo', 'SP')");
    db_->Exec(ReadSourceFile("sql/schema.sql"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"), 12);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MUNICIPIOS WHERE MUN_CODIGO = 3550308"), 1);
}

struct KeyCase {
    std::string table;
    std::vector<std::string> columns;
};

// Primary key columns are compared in ORDINAL_POSITION order, so the key's column order counts
// too.
TEST_F(SchemaTest, TablesWrittenWithReplaceAreKeyedByExactlyTheirKeyColumns) {
    const std::vector<KeyCase> cases = {
        {"NCM_TRIBUTACAO_ICMSIPI",
         {"NCM_CODIGO", "TIC_TIPOOPERACAO", "TIC_UF", "TIC_REGIME", "TIC_TIPOTRANSACAO", "TIC_ORIGEM"}},
        {"NCM_TRIBUTACAO_PISCOFINS", {"NCM_CODIGO", "TPC_TIPOOPERACAO", "TPC_REGIME", "TPC_TIPOTRANSACAO"}},
        {"NCM_GTIN", {"NCM_CODIGO", "GTI_CODIGO"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(Column(Con(), "SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                                "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '" + c.table +
                                    "' AND CONSTRAINT_NAME = 'PRIMARY' ORDER BY ORDINAL_POSITION"),
                  c.columns);
        // Any other unique key would make REPLACE delete rows of other keys.
        EXPECT_EQ(Count("SELECT COUNT(DISTINCT INDEX_NAME) FROM information_schema.STATISTICS "
                        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '" + c.table + "' AND NON_UNIQUE = 0"),
                  1);
    }
}

// first and second are REPLACE statements on the same key with different values. keyCondition
// selects that row, and valueColumn must hold expectedValue after second runs.
struct ReplaceCase {
    std::string table;
    std::string first;
    std::string second;
    std::string keyCondition;
    std::string valueColumn;
    std::string expectedValue;
    std::string createdColumn;  // empty when the table has none
};

TEST_F(SchemaTest, ReplaceIntoReplacesTheRowOfTheSameKey) {
    const std::vector<ReplaceCase> cases = {
        {"NCM_TRIBUTACAO_ICMSIPI",
         "REPLACE INTO NCM_TRIBUTACAO_ICMSIPI (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME, TIC_TIPOTRANSACAO, "
         "TIC_ORIGEM, CFO_CODIGO, ICM_CST, ICM_ALIQUOTA, ICM_ALIQUOTAMVA) VALUES ('22030000', 1, 'SP', 3, 1, 0, 5401, "
         "'10', 18, 70)",
         "REPLACE INTO NCM_TRIBUTACAO_ICMSIPI (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME, TIC_TIPOTRANSACAO, "
         "TIC_ORIGEM, CFO_CODIGO, ICM_CST, ICM_ALIQUOTA, ICM_ALIQUOTAMVA) VALUES ('22030000', 1, 'SP', 3, 1, 0, 5405, "
         "'60', 0, 199.99)",
         "NCM_CODIGO = '22030000' AND TIC_TIPOOPERACAO = 1 AND TIC_UF = 'SP' AND TIC_REGIME = 3 "
         "AND TIC_TIPOTRANSACAO = 1 AND TIC_ORIGEM = 0",
         "ICM_ALIQUOTAMVA", "199.99", "TIC_DATACADASTRO"},
        {"NCM_TRIBUTACAO_PISCOFINS",
         "REPLACE INTO NCM_TRIBUTACAO_PISCOFINS (NCM_CODIGO, TPC_TIPOOPERACAO, TPC_REGIME, TPC_TIPOTRANSACAO, "
         "PIS_CST, PIS_ALIQUOTA, COF_CST, COF_ALIQUOTA) VALUES ('22030000', 1, 3, 2, '01', 1.65, '01', 7.60)",
         "REPLACE INTO NCM_TRIBUTACAO_PISCOFINS (NCM_CODIGO, TPC_TIPOOPERACAO, TPC_REGIME, TPC_TIPOTRANSACAO, "
         "PIS_CST, PIS_ALIQUOTA, COF_CST, COF_ALIQUOTA) VALUES ('22030000', 1, 3, 2, '04', 0, '04', 0)",
         "NCM_CODIGO = '22030000' AND TPC_TIPOOPERACAO = 1 AND TPC_REGIME = 3 AND TPC_TIPOTRANSACAO = 2",
         "PIS_CST", "04", "TPC_DATACADASTRO"},
        {"NCM_GTIN",
         "REPLACE INTO NCM_GTIN (NCM_CODIGO, GTI_CODIGO, GTI_DESCRICAO) VALUES ('22030000', '7891000100011', 'LATA')",
         "REPLACE INTO NCM_GTIN (NCM_CODIGO, GTI_CODIGO, GTI_DESCRICAO) VALUES ('22030000', '7891000100011', "
         "'LATA 350ML')",
         "NCM_CODIGO = '22030000' AND GTI_CODIGO = '7891000100011'", "GTI_DESCRICAO", "LATA 350ML", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // The second statement must replace the first, not add to it: one row remains and it holds
        // the second's value.
        db_->Exec(c.first);
        db_->Exec(c.second);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM " + c.table), 1);
        EXPECT_EQ(Column(Con(), "SELECT " + c.valueColumn + " FROM " + c.table + " WHERE " + c.keyCondition),
                  std::vector<std::string>{c.expectedValue});
        // REPLACE deletes and reinserts, so the creation column must still be filled on the new
        // row.
        if (!c.createdColumn.empty()) {
            EXPECT_EQ(Count("SELECT COUNT(*) FROM " + c.table + " WHERE " + c.createdColumn + " IS NOT NULL"), 1);
        }
        // Emptying the table lets the next case, and later tests, start from zero rows.
        db_->Exec("DELETE FROM " + c.table);
    }
}

// A row is inserted, and each probe counts the rows whose column equals the bound value.
TEST_F(SchemaTest, ScrambledSignInColumnsMatchOnlyTheSameText) {
    // Scrambling ends a text with a blank when it starts with "!" at an odd position,
    // so trailing blanks must count. U+FFFD stands for every lost character.
    db_->Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_ID, USR_EMAIL, USR_SENHA, USR_STATUS) "
              "VALUES (901, 'ab', 'x\xEF\xBF\xBDy', 'Pw', 1)");
    struct Probe {
        std::string column, value;
        int matches;
    };
    // One exact match per column, and near misses that must not match: another case, an added
    // trailing blank, a lost character, or a substituted one.
    const std::vector<Probe> probes = {
        {"USR_ID", "ab", 1},        {"USR_ID", "ab ", 0},          {"USR_ID", "AB", 0},
        {"USR_EMAIL", "x\xEF\xBF\xBDy", 1}, {"USR_EMAIL", "x?y", 0}, {"USR_EMAIL", "xy", 0},
        {"USR_SENHA", "Pw", 1},     {"USR_SENHA", "pw", 0},        {"USR_SENHA", "Pw ", 0},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.column + " = '" + p.value + "'");
        TZQuery query(&Con());
        // The value is bound as a parameter, so its bytes reach the comparison exactly as given.
        query.SetSQL({"SELECT COUNT(*) FROM USUARIOS WHERE " + p.column + " = :V"});
        query.ParamByName("V").AsString(p.value);
        query.Open();
        EXPECT_EQ(query.Field(0).AsInteger(), p.matches);
    }
    db_->Exec("DELETE FROM USUARIOS WHERE USR_CODIGO = 901");
}

TEST_F(SchemaTest, ListSearchesIgnoreCaseAndAccents) {
    db_->Exec("INSERT INTO ASSINANTES (ASS_CODIGO, ASS_NOME, ASS_FANTASIA) "
              "VALUES (902, 'Souza Materiais de Construção Eireli', 'Souza Materiais')");
    TZQuery query(&Con());
    // The same parameter is used in both conditions, and one statement is reopened with each
    // pattern.
    query.SetSQL({"SELECT COUNT(*) FROM ASSINANTES WHERE (ASS_NOME LIKE :P OR ASS_FANTASIA LIKE :P)"});
    // Patterns without accents, in another case, or with accents in lower case must all find the
    // row.
    for (const char* pattern : {"%CONSTRUCAO%", "%MATERIAIS%DE%", "%construção%"}) {
        SCOPED_TRACE(pattern);
        query.ParamByName("P").AsString(pattern);
        query.Open();
        EXPECT_EQ(query.Field(0).AsInteger(), 1);
    }
    db_->Exec("DELETE FROM ASSINANTES WHERE ASS_CODIGO = 902");
}

TEST_F(SchemaTest, ASubscriberStillLinkedToUsersCanBeDeleted) {
    db_->Exec("INSERT INTO ASSINANTES (ASS_CODIGO, ASS_NOME) VALUES (903, 'Teste')");
    db_->Exec("INSERT INTO USUARIOS_ASSINANTES (USR_CODIGO, ASS_CODIGO, USR_GESTOR) VALUES (1, 903, 1)");
    // The delete must succeed while a USUARIOS_ASSINANTES row still refers to the subscriber. The
    // link row is removed afterwards as cleanup.
    db_->Exec("DELETE FROM ASSINANTES WHERE ASS_CODIGO = 903");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ASSINANTES WHERE ASS_CODIGO = 903"), 0);
    db_->Exec("DELETE FROM USUARIOS_ASSINANTES WHERE ASS_CODIGO = 903");
}

}  // namespace
}  // namespace vs::test
