#pragma once
// One named parameter of a query, as ParamByName returns it. A parameter starts
// without a value; running the query with one that was never given a value raises
// EDatabaseError. Clear() gives it the value NULL. Changing the query's SQL text
// forgets every value.

#include <cstdint>
#include <string>

#include "platform/db/Value.h"
#include "platform/rtl/DateTime.h"

namespace vs {

class TZParam {
public:
    explicit TZParam(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    void AsInteger(std::int64_t value) { Value(TValue(value)); }
    void AsString(std::string value) { Value(TValue(std::move(value))); }  // UTF-8 text
    void AsFloat(double value) { Value(TValue(value)); }
    void AsDate(const TDateTime& value);      // the date part; the zero date-time binds NULL
    void AsDateTime(const TDateTime& value);  // the zero date-time binds NULL
    void Value(TValue value);
    void Clear() { Value(TValue::Null()); }

    const TValue& Value() const { return value_; }
    bool Bound() const { return bound_; }

private:
    std::string name_;
    TValue value_;
    bool bound_ = false;
};

}  // namespace vs
