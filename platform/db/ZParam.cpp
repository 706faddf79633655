#include "platform/db/ZParam.h"

namespace vs {

// The zero date-time stands for "no date", which the database holds as NULL.
void TZParam::AsDate(const TDateTime& value) {
    Value(value.IsZero() ? TValue::Null() : TValue::Date(value));
}

void TZParam::AsDateTime(const TDateTime& value) {
    Value(value.IsZero() ? TValue::Null() : TValue(value));
}

void TZParam::Value(TValue value) {
    value_ = std::move(value);
    bound_ = true;
}

}  // namespace vs
