#include "platform/db/ZField.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/ZQuery.h"

namespace vs {
namespace {

// Runs one conversion of a field's value, naming the field when it fails.
template <class Conversion>
auto Convert(const TZField& field, Conversion conversion) {
    try {
        return conversion(field.Value());
    } catch (const EDatabaseError& error) {
        throw EDatabaseError("field " + field.FieldName() + ": " + error.what());
    }
}

}  // namespace

const std::string& TZField::FieldName() const {
    return query_->FieldNameAt(column_);
}

const TValue& TZField::Value() const {
    return query_->CellAt(column_);
}

std::int64_t TZField::AsInteger() const {
    return Convert(*this, [](const TValue& value) { return value.AsInteger(); });
}

double TZField::AsFloat() const {
    return Convert(*this, [](const TValue& value) { return value.AsFloat(); });
}

std::string TZField::AsString() const {
    return Value().AsString();
}

TDateTime TZField::AsDateTime() const {
    return Convert(*this, [](const TValue& value) { return value.AsDateTime(); });
}

}  // namespace vs
