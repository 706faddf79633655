/*
 * Fills the Connector/C bind arrays in both directions. ParamBinding sizes binds_ and buffers_
 * once in its constructor and binds entry i to Buffer i, so the pointers each MYSQL_BIND holds
 * into its Buffer stay valid as long as the binding lives. ResultBinding does the same per result
 * column: it picks a TColumnKind from the field's type and points the bind at that column's
 * buffers. After each mysql_stmt_fetch, AddRow copies every column into a TFetchedRows and fetches
 * a text again in full when it did not fit its buffer.
 */
#include "platform/db/MySqlBinding.h"

#include <algorithm>
#include <cstring>

#include "platform/db/DatabaseError.h"

namespace vs {
namespace {

MYSQL_TIME ToMySqlTime(const TDateTime& value, enum_mysql_timestamp_type type) {
    // Value-initialised, so a DATE keeps its hour, minute and second at zero.
    MYSQL_TIME time{};
    time.year = static_cast<unsigned>(value.Year);
    time.month = static_cast<unsigned>(value.Month);
    time.day = static_cast<unsigned>(value.Day);
    if (type == MYSQL_TIMESTAMP_DATETIME) {
        time.hour = static_cast<unsigned>(value.Hour);
        time.minute = static_cast<unsigned>(value.Minute);
        time.second = static_cast<unsigned>(value.Second);
    }
    // time_type tells the library whether the value is a date alone or a date and time.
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
    // Every pointer in values must be non-null, since each one is dereferenced here.
    for (std::size_t i = 0; i < values.size(); ++i) Bind(binds_[i], buffers_[i], *values[i]);
}

void ParamBinding::Bind(MYSQL_BIND& bind, Buffer& buffer, const TValue& value) {
    // Zeroing first leaves is_null and length null for the kinds that do not set them; for the
    // fixed-size kinds the library takes the size from buffer_type.
    std::memset(&bind, 0, sizeof bind);
    switch (value.Kind()) {
        case TValueKind::Null:
            // A NULL parameter needs no buffer: the type alone sends it.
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
            // The bytes are held by the Buffer, and buffer and length point into it, so the bind
            // no longer depends on the TValue.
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
    // fields must hold at least count entries.
    for (unsigned i = 0; i < count; ++i) Bind(binds_[i], columns_[i], fields[i]);
}

// DECIMAL comes as text and is read as a float; TIME and every kind of text, binary
// and bit value come as bytes.
TColumnKind ResultBinding::KindOf(const MYSQL_FIELD& field) {
    switch (field.type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR:
            // YEAR is read as an integer as well; the UNSIGNED flag decides whether the 64 bits
            // are later read as unsigned.
            return (field.flags & UNSIGNED_FLAG) != 0 ? TColumnKind::UnsignedInteger : TColumnKind::Integer;
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
            return TColumnKind::Float;
        case MYSQL_TYPE_DECIMAL:
        case MYSQL_TYPE_NEWDECIMAL:
            return TColumnKind::Decimal;
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_NEWDATE:
            return TColumnKind::Date;
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
            return TColumnKind::DateTime;
        default:
            return TColumnKind::Text;
    }
}

void ResultBinding::Bind(MYSQL_BIND& bind, Column& column, const MYSQL_FIELD& field) {
    std::memset(&bind, 0, sizeof bind);
    // The name is copied with its length, so it outlives the metadata, which FetchAll frees
    // afterwards.
    column.name.assign(field.name, field.name_length);
    column.kind = KindOf(field);
    // For each fetched row the library writes the column's NULL flag, truncation flag and full
    // length through these pointers.
    bind.is_null = &column.isNull;
    bind.error = &column.error;
    bind.length = &column.length;
    switch (column.kind) {
        case TColumnKind::Integer:
        case TColumnKind::UnsignedInteger:
            // Every integer width is fetched as a 64-bit integer; is_unsigned keeps a BIGINT
            // UNSIGNED's bits intact in the signed field.
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            bind.is_unsigned = column.kind == TColumnKind::UnsignedInteger;
            bind.buffer = &column.integer;
            break;
        case TColumnKind::Float:
            bind.buffer_type = MYSQL_TYPE_DOUBLE;
            bind.buffer = &column.real;
            break;
        case TColumnKind::Date:
        case TColumnKind::DateTime:
            // A DATE is fetched into the same MYSQL_TIME as a DATETIME, and AddDateTime packs
            // both.
            bind.buffer_type = MYSQL_TYPE_DATETIME;
            bind.buffer = &column.time;
            break;
        case TColumnKind::Decimal:
        case TColumnKind::Text:
            // max_length is the longest value measured by store_result, as the statement sets
            // STMT_ATTR_UPDATE_MAX_LENGTH; the buffer is at least 16 bytes, so a longest value of
            // 3 bytes gets 16 and one of 200 gets 200.
            column.text.resize(std::max<unsigned long>(field.max_length, 16));
            bind.buffer_type = MYSQL_TYPE_BLOB;
            bind.buffer = column.text.data();
            bind.buffer_length = column.text.size();
            break;
    }
}

std::vector<TFetchedRows::TColumn> ResultBinding::Columns() const {
    std::vector<TFetchedRows::TColumn> columns;
    columns.reserve(columns_.size());
    for (const auto& column : columns_) columns.push_back({column.name, column.kind});
    return columns;
}

void ResultBinding::AddRow(MYSQL_STMT* stmt, TFetchedRows& rows) {
    // Called once per successful fetch, it appends exactly one cell per column in column order,
    // which is the row layout TFetchedRows expects.
    for (unsigned i = 0; i < columns_.size(); ++i) AddCell(stmt, i, rows);
}

void ResultBinding::AddCell(MYSQL_STMT* stmt, unsigned index, TFetchedRows& rows) {
    const Column& column = columns_[index];
    // For a NULL, the column's buffers and length are not read.
    if (column.isNull) return rows.AddNull();
    switch (column.kind) {
        case TColumnKind::Integer:
        case TColumnKind::UnsignedInteger:
            // column.integer holds an unsigned value's bits unchanged; TFetchedRows reads them as
            // unsigned by the column's kind.
            return rows.AddInteger(column.integer);
        case TColumnKind::Float:
            return rows.AddFloat(column.real);
        case TColumnKind::Date:
        case TColumnKind::DateTime:
            return rows.AddDateTime(FromMySqlTime(column.time));
        case TColumnKind::Decimal:
        case TColumnKind::Text:
            // length holds the value's full length even when only the buffer's size was written,
            // so a length of 40 with a 16-byte buffer means the rest must be fetched.
            if (column.length > column.text.size()) return AddLongText(stmt, index, rows);
            return rows.AddText({column.text.data(), column.length});
    }
}

// A value longer than the buffer (the measured maximum was not available) is fetched
// again into a buffer of its full length.
void ResultBinding::AddLongText(MYSQL_STMT* stmt, unsigned index, TFetchedRows& rows) {
    std::string whole(columns_[index].length, '\0');
    // A copy of the column's bind, so the column's own buffer stays in place for the next rows;
    // offset 0 fetches the whole value again.
    MYSQL_BIND bind = binds_[index];
    bind.buffer = whole.data();
    bind.buffer_length = whole.size();
    if (mysql_stmt_fetch_column(stmt, &bind, index, 0) != 0)
        throw EDatabaseError(mysql_stmt_error(stmt), mysql_stmt_errno(stmt));
    rows.AddText(whole);
}

}  // namespace vs
