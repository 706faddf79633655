#pragma once
// The Connector/C bind arrays of a prepared statement: ParamBinding turns the values
// of the "?" placeholders into MYSQL_BINDs (they point into it, so it lives until
// the statement ran); ResultBinding holds one buffer per column of a result set and
// appends each fetched row to a TFetchedRows. Internal to the data-access layer.

#include <mysql.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/FetchedRows.h"
#include "platform/db/Value.h"

namespace vs {

class ParamBinding {
public:
    explicit ParamBinding(const std::vector<const TValue*>& values);
    MYSQL_BIND* Binds() { return binds_.data(); }

private:
    struct Buffer {
        std::int64_t integer = 0;
        double real = 0;
        MYSQL_TIME time{};
        std::string text;
        unsigned long length = 0;
    };

    void Bind(MYSQL_BIND& bind, Buffer& buffer, const TValue& value);

    std::vector<MYSQL_BIND> binds_;
    std::vector<Buffer> buffers_;
};

class ResultBinding {
public:
    ResultBinding(const MYSQL_FIELD* fields, unsigned count);
    MYSQL_BIND* Binds() { return binds_.data(); }
    std::vector<TFetchedRows::TColumn> Columns() const;
    void AddRow(MYSQL_STMT* stmt, TFetchedRows& rows);

private:
    struct Column {
        std::string name;
        TColumnKind kind = TColumnKind::Text;
        std::int64_t integer = 0;
        double real = 0;
        MYSQL_TIME time{};
        std::vector<char> text;
        unsigned long length = 0;
        my_bool isNull = 0;
        my_bool error = 0;
    };

    static TColumnKind KindOf(const MYSQL_FIELD& field);
    void Bind(MYSQL_BIND& bind, Column& column, const MYSQL_FIELD& field);
    void AddCell(MYSQL_STMT* stmt, unsigned index, TFetchedRows& rows);
    void AddLongText(MYSQL_STMT* stmt, unsigned index, TFetchedRows& rows);

    std::vector<MYSQL_BIND> binds_;
    std::vector<Column> columns_;
};

}  // namespace vs
