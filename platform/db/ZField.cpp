/*
 * Reads a field's cell from its query's fetched rows at the query's current row; each accessor
 * passes the matching TFetchedRows member to Read, which puts the field's name in front of any
 * conversion error.
 */
#include "platform/db/ZField.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/FetchedRows.h"
#include "platform/db/ZQuery.h"

namespace vs {

// Reads the field's cell of the query's current row, naming the field when a conversion fails.
template <class Result>
Result TZField::Read(Result (TFetchedRows::*reading)(std::size_t row, std::size_t column) const) const {
    try {
        // With no current row, CurrentRow gives kNoRow, which the rows read as NULL.
        return (query_->rows_.*reading)(query_->CurrentRow(), static_cast<std::size_t>(column_));
    } catch (const EDatabaseError& error) {
        throw EDatabaseError("field " + FieldName() + ": " + error.what());
    }
}

const std::string& TZField::FieldName() const {
    return query_->FieldNameAt(column_);
}

bool TZField::IsNull() const {
    return Read(&TFetchedRows::IsNull);
}

TValue TZField::Value() const {
    return Read(&TFetchedRows::Value);
}

std::int64_t TZField::AsInteger() const {
    return Read(&TFetchedRows::AsInteger);
}

double TZField::AsFloat() const {
    return Read(&TFetchedRows::AsFloat);
}

std::string TZField::AsString() const {
    return Read(&TFetchedRows::AsString);
}

std::string_view TZField::AsStringView() const {
    // A text cell is returned where the rows keep it; any other cell is converted into this
    // column's slot in the query's texts_, which the next view read of the same column overwrites.
    if (const auto text = query_->rows_.Text(query_->CurrentRow(), static_cast<std::size_t>(column_))) return *text;
    std::string& room = query_->TextOf(column_);
    room = AsString();
    return room;
}

TDateTime TZField::AsDateTime() const {
    return Read(&TFetchedRows::AsDateTime);
}

}  // namespace vs
