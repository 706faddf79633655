/*
 * Stores fetched cells and converts them on reading. Each Add appends one default cell to cells_
 * and fills its bits, so a row is simply the next ColumnCount() cells and cell (r, c) sits at r *
 * ColumnCount() + c. Texts and decimals go into the shared texts_ buffer, and their cell keeps an
 * offset and a length rather than a pointer, so growing texts_ never invalidates earlier cells.
 * Readers go through CellAt, which maps kNoRow to a static NULL cell, and then either decode the
 * bits for the column's kind or leave the conversion to TValue.
 */
#include "platform/db/FetchedRows.h"

#include <bit>
#include <limits>

namespace vs {
namespace {

// A date-time in one word: the year in 16 bits, every other part in 8.
std::uint64_t Pack(const TDateTime& value) {
    // Each part is masked to its width, so a part too wide for its field cannot spill into its
    // neighbour's bits; a Month of 12, for instance, lands as 12 << 32.
    const auto part = [](int v, unsigned bits) { return static_cast<std::uint64_t>(v) & ((1u << bits) - 1); };
    return part(value.Year, 16) << 40 | part(value.Month, 8) << 32 | part(value.Day, 8) << 24 |
           part(value.Hour, 8) << 16 | part(value.Minute, 8) << 8 | part(value.Second, 8);
}

// Reverses Pack with the same shifts and widths; every part comes back as the non-negative value
// that was stored in its field.
TDateTime Unpack(std::uint64_t bits) {
    const auto part = [bits](unsigned shift, unsigned width) {
        return static_cast<int>((bits >> shift) & ((1u << width) - 1));
    };
    return {part(40, 16), part(32, 8), part(24, 8), part(16, 8), part(8, 8), part(0, 8)};
}

}  // namespace

void TFetchedRows::Reset(std::vector<TColumn> columns, std::size_t expectedRows) {
    columns_ = std::move(columns);
    cells_.clear();
    // Only room is made: with 1000 expected rows of 5 columns, 5000 cells are reserved and no cell
    // exists yet.
    cells_.reserve(expectedRows * columns_.size());
    texts_.clear();
}

void TFetchedRows::Clear() {
    // Assigning empty containers, unlike clear(), also gives their memory back.
    columns_ = {};
    cells_ = {};
    texts_ = {};
}

TFetchedRows::TCell& TFetchedRows::Add() {
    // A new cell is NULL with zero bits, so AddNull needs nothing more, and every other Add
    // overwrites the cell it gets.
    return cells_.emplace_back();
}

void TFetchedRows::AddNull() {
    Add();
}

void TFetchedRows::AddInteger(std::int64_t value) {
    TCell& cell = Add();
    cell.Bits = static_cast<std::uint64_t>(value);
    cell.Null = false;
}

void TFetchedRows::AddFloat(double value) {
    TCell& cell = Add();
    cell.Bits = std::bit_cast<std::uint64_t>(value);
    cell.Null = false;
}

void TFetchedRows::AddDateTime(const TDateTime& value) {
    TCell& cell = Add();
    cell.Bits = Pack(value);
    cell.Null = false;
}

void TFetchedRows::AddText(std::string_view bytes) {
    TCell& cell = Add();
    // The offset is texts_'s length before the append: after "ab" and then "xyz", the two cells
    // hold offset 0 with size 2 and offset 2 with size 3.
    cell.Bits = texts_.size();
    cell.Size = static_cast<std::uint32_t>(bytes.size());
    cell.Null = false;
    texts_.append(bytes);
}

const TFetchedRows::TCell& TFetchedRows::CellAt(std::size_t row, std::size_t column) const {
    static const TCell null;
    // kNoRow reads as NULL for any column; an index past the stored cells makes at() throw
    // std::out_of_range.
    if (row == kNoRow) return null;
    return cells_.at(row * columns_.size() + column);
}

bool TFetchedRows::IsNull(std::size_t row, std::size_t column) const {
    return CellAt(row, column).Null;
}

TValue TFetchedRows::Value(std::size_t row, std::size_t column) const {
    const TCell& cell = CellAt(row, column);
    if (cell.Null) return TValue::Null();
    switch (KindOf(column)) {
        case TColumnKind::Integer:
            return static_cast<std::int64_t>(cell.Bits);
        case TColumnKind::UnsignedInteger:
            // Above the signed maximum the bits come back as a double, so 2^63 reads as
            // 9.223372036854775808e18 rather than as a negative integer.
            if (cell.Bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<double>(cell.Bits);
            return static_cast<std::int64_t>(cell.Bits);
        case TColumnKind::Float:
            return std::bit_cast<double>(cell.Bits);
        case TColumnKind::Decimal:
            return TextAsFloat(Bytes(cell));
        case TColumnKind::Text:
            return Bytes(cell);
        case TColumnKind::Date:
            return TValue::Date(Unpack(cell.Bits));
        case TColumnKind::DateTime:
            return Unpack(cell.Bits);
    }
    return TValue::Null();
}

// The readers below take the short way for the kinds that need no conversion, and
// leave every other case to TValue.

std::int64_t TFetchedRows::AsInteger(std::size_t row, std::size_t column) const {
    const TCell& cell = CellAt(row, column);
    // A NULL reads as 0 here without building a TValue.
    if (cell.Null) return 0;
    if (KindOf(column) == TColumnKind::Integer) return static_cast<std::int64_t>(cell.Bits);
    return Value(row, column).AsInteger();
}

double TFetchedRows::AsFloat(std::size_t row, std::size_t column) const {
    const TCell& cell = CellAt(row, column);
    if (cell.Null) return 0;
    switch (KindOf(column)) {
        case TColumnKind::Float:
            return std::bit_cast<double>(cell.Bits);
        case TColumnKind::Decimal:
            return TextAsFloat(Bytes(cell));
        default:
            return Value(row, column).AsFloat();
    }
}

std::string TFetchedRows::AsString(std::size_t row, std::size_t column) const {
    if (const auto text = Text(row, column)) return std::string(*text);
    return Value(row, column).AsString();
}

TDateTime TFetchedRows::AsDateTime(std::size_t row, std::size_t column) const {
    return Value(row, column).AsDateTime();
}

std::optional<std::string_view> TFetchedRows::Text(std::size_t row, std::size_t column) const {
    const TCell& cell = CellAt(row, column);
    // A NULL cell gives an empty view whatever the column's kind, so AsString reads a NULL of any
    // column as an empty string.
    if (cell.Null) return std::string_view();
    if (KindOf(column) != TColumnKind::Text) return std::nullopt;
    return Bytes(cell);
}

}  // namespace vs
