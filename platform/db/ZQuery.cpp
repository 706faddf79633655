/*
 * Runs :NAME-parameter SQL as prepared statements from the connection's cache. SyncParams parses
 * the text into the text to prepare plus one name per placeholder, keeping one TZParam per
 * distinct name. Execute gathers bound values in placeholder order, leases the statement and runs
 * it; Open keeps every fetched row for a cursor, while ExecSQL keeps only the affected count.
 * ConnectionLink keeps the connection's list of queries in step with the pointer. Any failure
 * closes the query, and an error reporting a lost connection is rewritten by the connection.
 */
#include "platform/db/ZQuery.h"

#include <algorithm>

#include "platform/db/DatabaseError.h"
#include "platform/db/MySqlStatement.h"
#include "platform/db/ParamScanner.h"
#include "platform/db/ServerSession.h"
#include "platform/db/StatementCache.h"
#include "platform/db/ZConnection.h"

namespace vs {
namespace {

// ASCII-only case folding with equal lengths required: "Ass_Nome" matches "ASS_NOME", but accented
// letters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

TZQuery::ConnectionLink& TZQuery::ConnectionLink::operator=(TZConnection* connection) {
    // Reassigning the same connection does nothing, so the query is neither detached nor attached
    // twice.
    if (connection == connection_) return *this;
    if (connection_ != nullptr) connection_->Detach(&query_);
    connection_ = connection;
    if (connection_ != nullptr) connection_->Attach(&query_);
    return *this;
}

TZQuery::TZQuery() = default;

TZQuery::TZQuery(TZConnection* connection) {
    Connection = connection;
}

TZQuery::~TZQuery() {
    // Assigning null detaches the query, so its connection no longer keeps a pointer to it.
    Connection = nullptr;
}

void TZQuery::SetSQL(std::initializer_list<std::string_view> lines) {
    SetSQL(std::vector<std::string>(lines.begin(), lines.end()));
}

void TZQuery::SetSQL(std::vector<std::string> lines) {
    Close();
    SQL.Assign(std::move(lines));
}

void TZQuery::SyncParams() {
    // The initial all-ones version makes the first call parse, provided SQL.Version() never
    // reaches that value.
    if (paramsVersion_ == SQL.Version()) return;
    TParsedSql parsed = ParseNamedParams(SQL.Text());
    parsedText_ = std::move(parsed.Text);
    occurrences_ = std::move(parsed.Names);
    // Rebuilding drops every value given earlier, so each parameter must be given again after the
    // text changes.
    params_.clear();
    // Repeated names share one TZParam: ":X" and ":x" in one text give two placeholders but one
    // parameter.
    for (const auto& name : occurrences_) {
        const bool known = std::any_of(params_.begin(), params_.end(),
                                       [&](const TZParam& param) { return SameName(param.Name(), name); });
        if (!known) params_.emplace_back(name);
    }
    paramsVersion_ = SQL.Version();
}

TZParam& TZQuery::ParamByName(std::string_view name) {
    SyncParams();
    for (auto& param : params_)
        if (SameName(param.Name(), name)) return param;
    throw EDatabaseError("parameter " + std::string(name) + " not found in the SQL text");
}

int TZQuery::ParamCount() {
    SyncParams();
    return static_cast<int>(params_.size());
}

std::vector<const TValue*> TZQuery::BoundValues() const {
    std::vector<const TValue*> values;
    values.reserve(occurrences_.size());
    for (const auto& name : occurrences_) {
        // The search always finds a match because params_ was built from these same names; Execute
        // runs SyncParams first to keep that true.
        const auto param = std::find_if(params_.begin(), params_.end(),
                                        [&](const TZParam& candidate) { return SameName(candidate.Name(), name); });
        // An unbound parameter raises before any statement is leased or any connection is made.
        if (!param->Bound()) throw EDatabaseError("no value given for parameter " + param->Name());
        values.push_back(&param->Value());
    }
    return values;
}

void TZQuery::Execute(bool fetchRows) {
    Close();
    SyncParams();
    const auto values = BoundValues();
    TZConnection* connection = Connection;
    if (connection == nullptr) throw EDatabaseError("the query has no database connection");
    // Passed by reference into Run, so the catch below sees whether a write had gone out before
    // the failure.
    bool writeSent = false;
    try {
        TStatementCache::TLease statement = connection->Statement(parsedText_);
        const TServerSession::TAtWork atWork(connection->Session());
        try {
            Run(*statement, values, fetchRows, writeSent);
        } catch (...) {
            // On any failure the lease is discarded instead of being kept before the exception
            // propagates.
            statement.Discard();
            throw;
        }
    } catch (const EDatabaseError& error) {
        // Closing leaves a failed Open inactive with no rows.
        Close();
        // A sent write counts as Write, which outside a transaction can come back as
        // OutcomeUnknown; anything else counts as Read.
        if (IsConnectionLost(error.ErrorCode()))
            throw connection->ConnectionLost(error, writeSent ? TZConnection::TCommand::Write
                                                              : TZConnection::TCommand::Read);
        throw;
    }
}

void TZQuery::Run(MySqlStatement& statement, const std::vector<const TValue*>& values, bool fetchRows,
                  bool& writeSent) {
    // A literal "?" in the text makes the prepared placeholder count exceed the named ones.
    if (statement.ParamCount() != occurrences_.size())
        throw EDatabaseError("the SQL text holds a \"?\" placeholder; write parameters as :NAME");
    if (fetchRows && !statement.ReturnsRows()) throw EDatabaseError("the statement returns no rows to open");
    // Set before Execute, so a failure during execution still counts the write as sent.
    writeSent = !statement.ReturnsRows();
    statement.Execute(values);
    if (fetchRows) {
        statement.FetchAll(rows_);
        // One empty slot per column for AsStringView's converted text.
        texts_.assign(rows_.ColumnCount(), std::string());
        active_ = true;
        // An empty result is active but at Eof at once.
        eof_ = rows_.RowCount() == 0;
    } else {
        // With ExecSQL on a row-returning statement, the statement still runs and its rows are
        // skipped.
        statement.SkipRows();
    }
    rowsAffected_ = statement.AffectedRows();
}

void TZQuery::Open() {
    Execute(true);
}

std::int64_t TZQuery::ExecSQL() {
    Execute(false);
    return rowsAffected_;
}

void TZQuery::Close() {
    active_ = false;
    rows_.Clear();
    texts_.clear();
    cursor_ = 0;
    eof_ = true;
}

void TZQuery::First() {
    cursor_ = 0;
    eof_ = rows_.RowCount() == 0;
}

// Past the last row the cursor stays on it and Eof turns true.
void TZQuery::Next() {
    // With 3 rows and the cursor at index 2, the cursor stays at 2 and eof_ turns true.
    if (cursor_ + 1 < rows_.RowCount())
        ++cursor_;
    else
        eof_ = true;
}

bool TZQuery::Eof() const {
    // A closed query is always at Eof, whatever eof_ holds.
    return !active_ || eof_;
}

std::optional<TZField> TZQuery::FindField(std::string_view name) const {
    for (std::size_t i = 0; i < rows_.ColumnCount(); ++i)
        if (SameName(rows_.ColumnName(i), name)) return TZField(*this, static_cast<int>(i));
    return std::nullopt;
}

TZField TZQuery::FieldByName(std::string_view name) const {
    // FindField does no such check, but on a closed query the rows are cleared, so it finds
    // nothing.
    if (!active_) throw EDatabaseError("field " + std::string(name) + " cannot be read: the query is not open");
    if (auto field = FindField(name)) return *field;
    throw EDatabaseError("field " + std::string(name) + " not found");
}

TZField TZQuery::Field(int index) const {
    // On a closed query FieldCount is 0, so every index raises.
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError("field index " + std::to_string(index) + " out of range");
    return TZField(*this, index);
}

std::string& TZQuery::TextOf(int column) const {
    // at() raises std::out_of_range for a column with no slot.
    return texts_.at(static_cast<std::size_t>(column));
}

}  // namespace vs
