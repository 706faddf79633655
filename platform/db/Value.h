#pragma once
// A small variant for values that travel to and from the database: null, a 64-bit
// integer, a double, a UTF-8 text, a date or a date-time. Query parameters hold one,
// every field of a fetched row holds one, and the generic query routines pass them.
//
// The As... readers convert the way the pages read fields: null reads as 0, "" or the
// zero date-time; a number reads as its decimal text; a text reads as a number or a
// date-time when it holds one. A conversion that makes no sense raises EDatabaseError.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/rtl/DateTime.h"

namespace vs {

enum class TValueKind { Null, Integer, Float, String, Date, DateTime };

class TValue {
public:
    TValue() = default;  // null
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    TValue(T value) : data_(static_cast<std::int64_t>(value)) {}
    TValue(double value) : data_(value) {}
    TValue(std::string value) : data_(std::move(value)) {}
    TValue(std::string_view value) : data_(std::string(value)) {}
    TValue(const char* value) : data_(std::string(value)) {}
    TValue(const TDateTime& value) : data_(value) {}  // a date-time

    static TValue Null() { return TValue(); }
    static TValue Date(const TDateTime& value);  // the date part only

    TValueKind Kind() const { return static_cast<TValueKind>(data_.index()); }
    bool IsNull() const { return Kind() == TValueKind::Null; }

    std::int64_t AsInteger() const;
    double AsFloat() const;
    std::string AsString() const;     // dates as "yyyy-mm-dd", date-times as "yyyy-mm-dd hh:mm:ss"
    TDateTime AsDateTime() const;

    bool operator==(const TValue&) const = default;

private:
    struct DateOnly {
        TDateTime value;
        bool operator==(const DateOnly&) const = default;
    };

    // The order of the alternatives follows TValueKind.
    std::variant<std::monostate, std::int64_t, double, std::string, DateOnly, TDateTime> data_;
};

// The number a text holds, read as the As... readers read a text value (blanks around it
// allowed); raises EDatabaseError when it holds none.
std::int64_t TextAsInteger(std::string_view text);
double TextAsFloat(std::string_view text);

}  // namespace vs
