#include "platform/db/MySqlBinding.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/db/DatabaseError.h"

namespace vs {
namespace {

MYSQL_TIME ToMySqlTime(const TDateTime& value, enum_mysql_timestamp_type type) {
    MYSQL_TIME time{};
    time.year = static_cast<unsigned>(value.Year);
    time.month = static_cast<unsigned>(value.Month);
    time.day = static_cast<unsigned>(value.Day);
    if (type == MYSQL_TIMESTAMP_DATETIME) {
        time.hour = static_cast<unsigned>(value.Hour);
        time.minute = static_cast<unsigned>(value.Minute);
        time.second = static_cast<unsigned>(value.Second);
    }
    time.time_type = type;
    return time;
}

TDateTime FromMySqlTime(const MYSQL_TIME& time) {
    return {static_cast<int>(time.year),   static_cast<int>(time.month),  static_cast<int>(time.day),
            static_cast<int>(time.hour),   static_cast<int>(time.minute), static_cast<int>(time.second)};
}

}  // namespace

ParamBinding::ParamBinding(const std::vector<const TValue*>& values)
    : binds_(values.size()), buffers_(values.size()) {
    for (std::size_t i = 0; i < values.size(); ++i) Bind(binds_[i], buffers_[i], *values[i]);
}

void ParamBinding::Bind(MYSQL_BIND& bind, Buffer& buffer, const TValue& value) {
    std::memset(&bind, 0, sizeof bind);
    switch (value.Kind()) {
        case TValueKind::Null:
            bind.buffer_type = MYSQL_TYPE_NULL;
            break;
        case TValueKind::Integer:
            buffer.integer = value.AsInteger();
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            bind.buffer = &buffer.integer;
            break;
        case TValueKind::Float:
            buffer.real = value.AsFloat();
            bind.buffer_type = MYSQL_TYPE_DOUBLE;
            bind.buffer = &buffer.real;
            break;
        case TValueKind::String:
            buffer.text = value.AsString();
            buffer.length = buffer.text.size();
            bind.buffer_type = MYSQL_TYPE_STRING;
            bind.buffer = buffer.text.data();
            bind.buffer_length = buffer.length;
            bind.length = &buffer.length;
            break;
        case TValueKind::Date:
            buffer.time = ToMySqlTime(value.AsDateTime(), MYSQL_TIMESTAMP_DATE);
            bind.buffer_type = MYSQL_TYPE_DATE;
            bind.buffer = &buffer.time;
            break;
        case TValueKind::DateTime:
            buffer.time = ToMySqlTime(value.AsDateTime(), MYSQL_TIMESTAMP_DATETIME);
            bind.buffer_type = MYSQL_TYPE_DATETIME;
            bind.buffer = &buffer.time;
            break;
    }
}

ResultBinding::ResultBinding(const MYSQL_FIELD* fields, unsigned count) : binds_(count), columns_(count) {
    for (unsigned i = 0; i < count; ++i) Bind(binds_[i], columns_[i], fields[i]);
}

// DECIMAL comes as text and is read as a float; TIME and every kind of text, binary
// and bit value come as bytes.
ResultBinding::ColumnKind ResultBinding::KindOf(const MYSQL_FIELD& field) {
    switch (field.type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR:
            return (field.flags & UNSIGNED_FLAG) != 0 ? ColumnKind::UnsignedInteger : ColumnKind::Integer;
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
            return ColumnKind::Float;
        case MYSQL_TYPE_DECIMAL:
        case MYSQL_TYPE_NEWDECIMAL:
            return ColumnKind::Decimal;
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_NEWDATE:
            return ColumnKind::Date;
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
            return ColumnKind::DateTime;
        default:
            return ColumnKind::Text;
    }
}

void ResultBinding::Bind(MYSQL_BIND& bind, Column& column, const MYSQL_FIELD& field) {
    std::memset(&bind, 0, sizeof bind);
    column.name.assign(field.name, field.name_length);
    column.kind = KindOf(field);
    bind.is_null = &column.isNull;
    bind.error = &column.error;
    bind.length = &column.length;
    switch (column.kind) {
        case ColumnKind::Integer:
        case ColumnKind::UnsignedInteger:
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            bind.is_unsigned = column.kind == ColumnKind::UnsignedInteger;
            bind.buffer = &column.integer;
            break;
        case ColumnKind::Float:
            bind.buffer_type = MYSQL_TYPE_DOUBLE;
            bind.buffer = &column.real;
            break;
        case ColumnKind::Date:
        case ColumnKind::DateTime:
            bind.buffer_type = MYSQL_TYPE_DATETIME;
            bind.buffer = &column.time;
            break;
        case ColumnKind::Decimal:
        case ColumnKind::Text:
            column.text.resize(std::max<unsigned long>(field.max_length, 16));
            bind.buffer_type = MYSQL_TYPE_BLOB;
            bind.buffer = column.text.data();
            bind.buffer_length = column.text.size();
            break;
    }
}

std::vector<std::string> ResultBinding::FieldNames() const {
    std::vector<std::string> names;
    names.reserve(columns_.size());
    for (const auto& column : columns_) names.push_back(column.name);
    return names;
}

std::vector<TValue> ResultBinding::ReadRow(MYSQL_STMT* stmt) {
    std::vector<TValue> row;
    row.reserve(columns_.size());
    for (unsigned i = 0; i < columns_.size(); ++i) row.push_back(Read(stmt, i));
    return row;
}

TValue ResultBinding::Read(MYSQL_STMT* stmt, unsigned index) {
    Column& column = columns_[index];
    if (column.isNull) return TValue::Null();
    switch (column.kind) {
        case ColumnKind::Integer:
            return column.integer;
        case ColumnKind::UnsignedInteger: {
            const auto value = static_cast<std::uint64_t>(column.integer);
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<double>(value);
            return column.integer;
        }
        case ColumnKind::Float:
            return column.real;
        case ColumnKind::Decimal:
            return TValue(ReadText(stmt, index)).AsFloat();
        case ColumnKind::Date:
            return TValue::Date(FromMySqlTime(column.time));
        case ColumnKind::DateTime:
            return FromMySqlTime(column.time);
        case ColumnKind::Text:
            return ReadText(stmt, index);
    }
    return TValue::Null();
}

// A value longer than the buffer (the measured maximum was not available) is fetched
// again into a buffer of its full length.
std::string ResultBinding::ReadText(MYSQL_STMT* stmt, unsigned index) {
    Column& column = columns_[index];
    if (column.length <= column.text.size()) return std::string(column.text.data(), column.length);
    std::string whole(column.length, '\0');
    MYSQL_BIND bind = binds_[index];
    bind.buffer = whole.data();
    bind.buffer_length = whole.size();
    if (mysql_stmt_fetch_column(stmt, &bind, index, 0) != 0)
        throw EDatabaseError(mysql_stmt_error(stmt), mysql_stmt_errno(stmt));
    return whole;
}

}  // namespace vs
