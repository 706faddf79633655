// Values go to the server as bound parameters and come back unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "DbTestSuite.h"

namespace vs {
namespace {

// Fixture whose helpers write one cell through a bound parameter and read it back through the
// shared query, so each test checks a single value kind on one round trip.
class TypedRoundTripTest : public DbTestSuite {
protected:
    // Creates RT if it is missing and then deletes every row in the same Exec, so each test starts
    // with an empty table and can reuse IDs from 1.
    void SetUp() override {
        DbTestSuite::SetUp();
        Database().Exec(
            "CREATE TABLE IF NOT EXISTS RT (ID INT PRIMARY KEY, TXT VARCHAR(300), BIN VARBINARY(300), "
            "I BIGINT, U BIGINT UNSIGNED, F DOUBLE, D DECIMAL(10,2), DA DATE, DT DATETIME, MEMO MEDIUMTEXT);"
            "DELETE FROM RT");
    }

    // Only the column name is pasted into the SQL; the value itself always travels as the :VALUE
    // parameter. ASSERT_EQ in this void helper ends only the helper, not the calling test.
    void Insert(int id, const char* column, const TValue& value) {
        query.SetSQL({std::string("INSERT INTO RT (ID, ") + column + ") VALUES (:ID, :VALUE)"});
        query.ParamByName("ID").AsInteger(id);
        query.ParamByName("VALUE").Value(value);
        ASSERT_EQ(query.ExecSQL(), 1);
    }

    // Uses EXPECT_EQ rather than ASSERT_EQ because a gtest fatal assertion cannot be used in a
    // function that returns a value; on a wrong count the field is still returned and read.
    TZField Select(int id, const char* column) {
        query.SetSQL({std::string("SELECT ") + column + " FROM RT WHERE ID = :ID"});
        query.ParamByName("ID").AsInteger(id);
        query.Open();
        EXPECT_EQ(query.RecordCount(), 1);
        return query.FieldByName(column);
    }
};

TEST_F(TypedRoundTripTest, TextsComeBackByteForByteAndMatchAsParameters) {
    // Quotes, backslashes, SQL-like and parameter-like text, accented and multibyte UTF-8, the
    // empty string, blanks at both ends and line breaks: each must survive binding unchanged.
    const std::string texts[] = {
        "O'Brien",
        R"(back\slash \\ and \' too)",
        R"(say "hi")",
        "x'; DROP TABLE RT; -- ",
        ":NOT_A_PARAM, a ? mark and # no comment",
        "Ação é ótima: São Paulo",
        "emoji \xF0\x9F\x98\x80 and clef \xF0\x9D\x84\x9E",
        "",
        "  padded  ",
        "line1\nline2\r\n\ttab",
    };
    int id = 0;
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        Insert(++id, "TXT", text);
        EXPECT_EQ(Select(id, "TXT").AsString(), text);

        // Binding the same text into a WHERE comparison proves the server matches it exactly, not
        // just that it reads back the same.
        query.SetSQL({"SELECT ID FROM RT WHERE TXT = :TXT AND ID = :ID"});
        query.ParamByName("TXT").AsString(text);
        query.ParamByName("ID").AsInteger(id);
        query.Open();
        EXPECT_EQ(query.RecordCount(), 1);
    }
    EXPECT_EQ(OpenOwn("SELECT COUNT(*) AS N FROM RT")->FieldByName("N").AsInteger(), id);
}

TEST_F(TypedRoundTripTest, BinaryBytesAndLongTextsComeBackWhole) {
    std::string bytes;
    // Builds the 255 byte values 1 to 255 in order, which fits the VARBINARY(300) column.
    for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
    Insert(1, "BIN", bytes);
    EXPECT_EQ(Select(1, "BIN").AsString(), bytes);

    // Repeats the phrase until the text passes 100000 bytes, a size that needs the MEDIUMTEXT
    // column.
    std::string memo;
    while (memo.size() < 100000) memo += "Observação longa \xF0\x9F\x98\x80 ";
    Insert(2, "MEMO", memo);
    EXPECT_EQ(Select(2, "MEMO").AsString(), memo);
}

TEST_F(TypedRoundTripTest, IntegersFloatsAndDecimalsKeepTheirValues) {
    // 2^53 + 1 is the first integer a double cannot hold exactly, so reading it back equal, and as
    // that exact text, shows the value never passed through a double.
    constexpr std::int64_t beyondDouble = 9007199254740993LL;
    Insert(1, "I", beyondDouble);
    EXPECT_EQ(Select(1, "I").AsInteger(), beyondDouble);
    EXPECT_EQ(Select(1, "I").AsString(), "9007199254740993");
    Insert(2, "I", std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Select(2, "I").AsInteger(), std::numeric_limits<std::int64_t>::min());
    // The largest signed 64-bit value goes into the unsigned column and must still read back
    // through AsInteger.
    Insert(3, "U", std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Select(3, "U").AsInteger(), std::numeric_limits<std::int64_t>::max());

    Insert(4, "F", 0.1);
    // Exact equality: 0.1 must come back as the very same double, not merely a close one.
    EXPECT_EQ(Select(4, "F").AsFloat(), 0.1);

    // Binds a float into the DECIMAL(10,2) column; it reads back as Float kind, writes as "12.5"
    // rather than "12.50", and AsInteger rounds 12.5 half away from zero to 13.
    query.SetSQL({"INSERT INTO RT (ID, D) VALUES (5, :D)"});
    query.ParamByName("D").AsFloat(12.5);
    query.ExecSQL();
    const TZField decimal = Select(5, "D");
    EXPECT_EQ(decimal.Value().Kind(), TValueKind::Float);
    EXPECT_EQ(decimal.AsFloat(), 12.5);
    EXPECT_EQ(decimal.AsString(), "12.5");
    EXPECT_EQ(decimal.AsInteger(), 13);

    // Rows 1 to 5 exist at this point; IDs 4 and 5 pass ID > 3, so S is 2 and N is 5, and COUNT(*)
    // must read as Integer kind.
    auto sums = OpenOwn("SELECT COUNT(*) AS N, COALESCE(SUM(IF(ID > 3, 1, 0)),0) AS S FROM RT");
    EXPECT_EQ(sums->FieldByName("N").Value().Kind(), TValueKind::Integer);
    EXPECT_EQ(sums->FieldByName("N").AsInteger(), 5);
    EXPECT_EQ(sums->FieldByName("S").AsInteger(), 2);
    EXPECT_EQ(sums->FieldByName("N").AsString(), "5");
}

TEST_F(TypedRoundTripTest, DatesAndDateTimesKeepTheirParts) {
    const TDateTime leapDay{2024, 2, 29, 13, 14, 15};
    Insert(1, "DT", leapDay);
    EXPECT_EQ(Select(1, "DT").AsDateTime(), leapDay);
    EXPECT_EQ(Select(1, "DT").AsString(), "2024-02-29 13:14:15");

    query.SetSQL({"INSERT INTO RT (ID, DA) VALUES (2, :DA)"});
    query.ParamByName("DA").AsDate(leapDay);
    query.ExecSQL();
    // A DATE column reads back as that day with the time set to 00:00:00, even though the bound
    // value carried 13:14:15.
    EXPECT_EQ(Select(2, "DA").AsDateTime(), (TDateTime{2024, 2, 29, 0, 0, 0}));
    EXPECT_EQ(Select(2, "DA").AsString(), "2024-02-29");

    // Both bounds of a range count, as the monthly counts need.
    query.SetSQL({"SELECT COUNT(*) AS N FROM RT", "WHERE DT >= :DT_INICIAL", "AND DT <= :DT_FINAL"});
    // Only row 1 has DT set and its value equals the upper bound exactly, so a count of 1 shows
    // that <= includes the bound.
    query.ParamByName("DT_INICIAL").AsDateTime({2024, 1, 1, 0, 0, 0});
    query.ParamByName("DT_FINAL").AsDateTime(leapDay);
    query.Open();
    EXPECT_EQ(query.FieldByName("N").AsInteger(), 1);
}

TEST_F(TypedRoundTripTest, NullGoesInAndReadsAsEmptyValues) {
    query.SetSQL({"INSERT INTO RT (ID, TXT, I, DT) VALUES (1, :TXT, :I, :DT)"});
    query.ParamByName("TXT").Clear();
    query.ParamByName("I").Value(TValue::Null());
    // A zero TDateTime is bound as NULL, which the checks below prove by finding DT null.
    query.ParamByName("DT").AsDateTime(TDateTime{});  // "no date"
    query.ExecSQL();

    auto row = OpenOwn("SELECT TXT, I, DT, COALESCE(TXT, 'x') AS DEF FROM RT WHERE ID = 1");
    // Each NULL reads as empty text, 0 and a zero date-time through every reader rather than
    // raising.
    for (const char* column : {"TXT", "I", "DT"}) {
        SCOPED_TRACE(column);
        const TZField field = row->FieldByName(column);
        EXPECT_TRUE(field.IsNull());
        EXPECT_EQ(field.AsString(), "");
        EXPECT_EQ(field.AsInteger(), 0);
        EXPECT_TRUE(field.AsDateTime().IsZero());
    }
    // COALESCE sees TXT as SQL NULL, so the server replaces it with 'x'.
    EXPECT_EQ(row->FieldByName("DEF").AsString(), "x");
}

// Many rows of every kind of cell, NULLs and a long text among them: each cell reads the
// same through every reader, and a text seen in place stays valid while the cursor walks.
TEST_F(TypedRoundTripTest, EveryKindOfCellReadsAlikeInPlaceRowAfterRow) {
    std::string memo;
    while (memo.size() < 70000) memo += "Observação longa \xF0\x9F\x98\x80 ";
    query.SetSQL({"INSERT INTO RT (ID, TXT, I, U, F, D, DA, DT, MEMO)",
                  "VALUES (:ID, :TXT, :I, 18446744073709551615, :F, :D, :DA, :DT, :MEMO)"});
    constexpr int rows = 300;
    for (int id = 1; id <= rows; ++id) {
        query.ParamByName("ID").AsInteger(id);
        // Rows whose ID is a multiple of 7 (7, 14, ... 294) get NULL in every bound column.
        if (id % 7 == 0) {
            for (const char* name : {"TXT", "I", "F", "D", "DA", "DT", "MEMO"}) query.ParamByName(name).Clear();
        } else {
            query.ParamByName("TXT").AsString(std::string(static_cast<std::size_t>(id % 40), 'a' + id % 26));
            query.ParamByName("I").AsInteger(-id);
            query.ParamByName("F").AsFloat(id / 8.0);
            query.ParamByName("D").AsFloat(id + 0.25);
            // Month 1 + id % 12 stays in 1..12 and day 1 + id % 28 in 1..28, so every generated
            // date exists in any month.
            query.ParamByName("DA").AsDate({2024, 1 + id % 12, 1 + id % 28, 0, 0, 0});
            query.ParamByName("DT").AsDateTime({2024, 1 + id % 12, 1 + id % 28, id % 24, id % 60, 59});
            // Row 150 is not a multiple of 7, so it is the one row that carries the long text.
            query.ParamByName("MEMO").AsString(id == 150 ? memo : "m" + std::to_string(id));
        }
        ASSERT_EQ(query.ExecSQL(), 1);
    }

    // BIN is never written, so it is NULL in every row and the readers must still agree on it.
    query.SetSQL({"SELECT ID, TXT, I, U, F, D, DA, DT, MEMO, BIN FROM RT ORDER BY ID"});
    query.Open();
    ASSERT_EQ(query.RecordCount(), rows);
    const std::string_view firstText = query.FieldByName("TXT").AsStringView();
    for (int id = 1; !query.Eof(); query.Next(), ++id) {
        SCOPED_TRACE(id);
        // For every column, including the NULL ones, the view, the copied text and the TValue must
        // give the same string and the same null flag.
        for (int column = 0; column < query.FieldCount(); ++column) {
            const TZField field = query.Field(column);
            SCOPED_TRACE(field.FieldName());
            EXPECT_EQ(field.AsStringView(), field.AsString());
            EXPECT_EQ(field.Value().AsString(), field.AsString());
            EXPECT_EQ(field.IsNull(), field.Value().IsNull());
        }
        const bool nulls = id % 7 == 0;
        EXPECT_EQ(query.FieldByName("TXT").IsNull(), nulls);
        EXPECT_EQ(query.FieldByName("TXT").AsStringView(),
                  nulls ? "" : std::string(static_cast<std::size_t>(id % 40), 'a' + id % 26));
        EXPECT_EQ(query.FieldByName("I").AsInteger(), nulls ? 0 : -id);
        EXPECT_EQ(query.FieldByName("D").AsFloat(), nulls ? 0 : id + 0.25);
        const TDateTime stamp = nulls ? TDateTime{} : TDateTime{2024, 1 + id % 12, 1 + id % 28, id % 24, id % 60, 59};
        EXPECT_EQ(query.FieldByName("DT").AsDateTime(), stamp);
        EXPECT_EQ(query.FieldByName("MEMO").AsStringView(),
                  nulls ? "" : id == 150 ? memo : "m" + std::to_string(id));
        EXPECT_EQ(query.FieldByName("U").AsString(), "18446744073709551616");
    }
    EXPECT_EQ(firstText, "b");
    // The unsigned value lies beyond the signed 64-bit range, so AsInteger raises with a message
    // naming the field instead of wrapping.
    EXPECT_EQ(DatabaseErrorOf([&] { query.FieldByName("U").AsInteger(); }),
              "field U: the value 18446744073709551616 does not fit in an integer");
}

TEST_F(TypedRoundTripTest, VariantValuesBindByTheirKind) {
    // The same ID bound as an integer, a text and a float must each find row 7.
    const TValue values[] = {TValue(7), TValue("7"), TValue(7.0)};
    Insert(7, "TXT", "seven");
    for (const auto& value : values) {
        // Keywords in mixed case and split over several parts still form one statement.
        query.SetSQL({"Select", "TXT", "From", "RT", "Where", "ID=:ID"});
        query.ParamByName("ID").Value(value);
        query.Open();
        EXPECT_FALSE(query.Eof()) << value.AsString();
    }
}

}  // namespace
}  // namespace vs
