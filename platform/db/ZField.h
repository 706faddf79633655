#pragma once
// A field of an open query, as FieldByName returns it. It reads the query's current
// row each time it is asked, so one TZField can be kept across Next(). On an empty
// result (or a closed cursor) every field reads as NULL.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/Value.h"
#include "platform/rtl/DateTime.h"

namespace vs {

class TZQuery;
class TFetchedRows;

class TZField {
public:
    const std::string& FieldName() const;

    bool IsNull() const;
    std::int64_t AsInteger() const;   // NULL reads 0; a DECIMAL is rounded to the nearest integer
    double AsFloat() const;           // NULL reads 0
    std::string AsString() const;     // NULL reads ""; a number reads as its decimal text
    // The same text without a copy, for code that reads many rows: a text cell is seen
    // where the query keeps it, until the query is closed or run again; any other cell is
    // written out as AsString does and seen until this field is read again.
    std::string_view AsStringView() const;
    TDateTime AsDateTime() const;     // NULL reads as the zero date-time
    TValue Value() const;

private:
    friend class TZQuery;
    TZField(const TZQuery& query, int column) : query_(&query), column_(column) {}

    template <class Result>
    Result Read(Result (TFetchedRows::*reading)(std::size_t row, std::size_t column) const) const;

    const TZQuery* query_;
    int column_;
};

}  // namespace vs
