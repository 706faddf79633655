#pragma once
// Small query helpers for the schema and demo-data tests.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/ZConnection.h"
#include "platform/db/ZQuery.h"

namespace vs::test {

// The first column of the first row of a SELECT, as an integer.
inline std::int64_t Scalar(TZConnection& connection, const std::string& sql) {
    TZQuery query(&connection);
    query.SetSQL({sql});
    query.Open();
    return query.Field(0).AsInteger();
}

// The first column of every row of a SELECT, as texts.
inline std::vector<std::string> Column(TZConnection& connection, const std::string& sql) {
    TZQuery query(&connection);
    query.SetSQL({sql});
    query.Open();
    std::vector<std::string> values;
    for (query.First(); !query.Eof(); query.Next()) values.push_back(query.Field(0).AsString());
    return values;
}

}  // namespace vs::test
