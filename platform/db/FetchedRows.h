#pragma once
// The rows of one result set as they were fetched, kept compact: one array of cells for
// all the rows, the bytes of every text in one buffer, numbers and dates in binary. A
// cell becomes a TValue, a number or a text only when it is read, with TValue's
// conversions, and a text cell can be read in place. A listing of a thousand rows is
// thus two allocations instead of one per row and one per long text.
//
// Internal to the data-access layer: MySqlStatement fills one, a TZQuery holds it and
// its TZFields read it. kNoRow stands for "no current row" and reads as NULL.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Value.h"
#include "platform/rtl/DateTime.h"

namespace vs {

// How a column's values are kept. A DECIMAL keeps the server's text and reads as a
// float; an unsigned integer beyond the signed range reads as a float.
enum class TColumnKind { Integer, UnsignedInteger, Float, Decimal, Text, Date, DateTime };

class TFetchedRows {
public:
    struct TColumn {
        std::string Name;
        TColumnKind Kind = TColumnKind::Text;
    };

    static constexpr std::size_t kNoRow = ~std::size_t{0};

    // Forgets the rows and takes these columns; room is made for `expectedRows` rows.
    void Reset(std::vector<TColumn> columns, std::size_t expectedRows);
    // No columns and no rows; the memory is given back.
    void Clear();

    // A row is appended one cell per column, in the columns' order, with the Add that
    // suits the column's kind (or AddNull).
    void AddNull();
    void AddInteger(std::int64_t value);  // the bits of an unsigned value
    void AddFloat(double value);
    void AddDateTime(const TDateTime& value);
    void AddText(std::string_view bytes);  // a text's or a decimal's bytes

    std::size_t RowCount() const { return columns_.empty() ? 0 : cells_.size() / columns_.size(); }
    std::size_t ColumnCount() const { return columns_.size(); }
    const std::string& ColumnName(std::size_t column) const { return columns_.at(column).Name; }

    // Readers of the cell at `row` (kNoRow: a NULL) and `column`, converting as TValue does.
    bool IsNull(std::size_t row, std::size_t column) const;
    TValue Value(std::size_t row, std::size_t column) const;
    std::int64_t AsInteger(std::size_t row, std::size_t column) const;
    double AsFloat(std::size_t row, std::size_t column) const;
    std::string AsString(std::size_t row, std::size_t column) const;
    TDateTime AsDateTime(std::size_t row, std::size_t column) const;
    // The bytes of a text cell where they are kept ("" for a NULL), valid until the rows
    // are reset or cleared; nothing for a cell of another kind.
    std::optional<std::string_view> Text(std::size_t row, std::size_t column) const;

private:
    struct TCell {
        std::uint64_t Bits = 0;  // the integer, the float's bits, the packed date-time or the text's offset
        std::uint32_t Size = 0;  // a text's length in bytes
        bool Null = true;
    };

    const TCell& CellAt(std::size_t row, std::size_t column) const;
    TColumnKind KindOf(std::size_t column) const { return columns_.at(column).Kind; }
    std::string_view Bytes(const TCell& cell) const { return {texts_.data() + cell.Bits, cell.Size}; }
    TCell& Add();

    std::vector<TColumn> columns_;
    std::vector<TCell> cells_;  // row after row
    std::string texts_;
};

}  // namespace vs
