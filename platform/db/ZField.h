#pragma once
// A field of an open query, as FieldByName returns it. It reads the query's current
// row each time it is asked, so one TZField can be kept across Next(). On an empty
// result (or a closed cursor) every field reads as NULL.

#include <cstdint>
#include <string>

#include "platform/db/Value.h"
#include "platform/rtl/DateTime.h"

namespace vs {

class TZQuery;

class TZField {
public:
    const std::string& FieldName() const;

    bool IsNull() const { return Value().IsNull(); }
    std::int64_t AsInteger() const;   // NULL reads 0; a DECIMAL is rounded to the nearest integer
    double AsFloat() const;           // NULL reads 0
    std::string AsString() const;     // NULL reads ""; a number reads as its decimal text
    TDateTime AsDateTime() const;     // NULL reads as the zero date-time
    const TValue& Value() const;

private:
    friend class TZQuery;
    TZField(const TZQuery& query, int column) : query_(&query), column_(column) {}

    const TZQuery* query_;
    int column_;
};

}  // namespace vs
