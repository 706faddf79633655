/*
 * Wraps one prepared statement of a connection. The constructor prepares it, Execute binds the
 * parameter values and runs it, and then FetchAll or SkipRows must consume what it returned; both
 * end in DiscardResults, which frees every pending result so the connection can take its next
 * command. Each failure throws EDatabaseError with the library's message and number, and
 * IsConnectionLost and IsAnswerLost sort those numbers for callers.
 */
#include "platform/db/MySqlStatement.h"

#include <mysql.h>

#include <cstring>
#include <errmsg.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/FetchedRows.h"
#include "platform/db/MySqlBinding.h"

namespace vs {

MySqlStatement::MySqlStatement(st_mysql* connection, const std::string& text) : stmt_(mysql_stmt_init(connection)) {
    if (stmt_ == nullptr) throw EDatabaseError(mysql_error(connection), mysql_errno(connection));
    if (mysql_stmt_prepare(stmt_, text.data(), text.size()) != 0) {
        // The error is built before closing, since the close frees the handle whose message and
        // number it reads.
        const EDatabaseError error(mysql_stmt_error(stmt_), mysql_stmt_errno(stmt_));
        mysql_stmt_close(stmt_);
        throw error;
    }
    // Lets store_result measure each column, so the result buffers fit at once.
    const my_bool updateMaxLength = 1;
    mysql_stmt_attr_set(stmt_, STMT_ATTR_UPDATE_MAX_LENGTH, &updateMaxLength);
}

MySqlStatement::~MySqlStatement() {
    mysql_stmt_close(stmt_);
}

std::size_t MySqlStatement::ParamCount() const {
    return mysql_stmt_param_count(stmt_);
}

bool MySqlStatement::ReturnsRows() const {
    return mysql_stmt_field_count(stmt_) > 0;
}

void MySqlStatement::Fail() const {
    throw EDatabaseError(mysql_stmt_error(stmt_), mysql_stmt_errno(stmt_));
}

void MySqlStatement::Execute(const std::vector<const TValue*>& values) {
    // The binding lives until execute returns, since the binds point into it; with no values
    // nothing is bound.
    ParamBinding binding(values);
    if (!values.empty() && mysql_stmt_bind_param(stmt_, binding.Binds()) != 0) Fail();
    if (mysql_stmt_execute(stmt_) != 0) Fail();
}

void MySqlStatement::FetchAll(TFetchedRows& rows) {
    // The whole result is stored on the client first, which gives the row count for the reserve
    // and each column's max_length.
    if (mysql_stmt_store_result(stmt_) != 0) Fail();
    MYSQL_RES* metadata = mysql_stmt_result_metadata(stmt_);
    if (metadata == nullptr) Fail();
    try {
        ResultBinding binding(mysql_fetch_fields(metadata), mysql_num_fields(metadata));
        rows.Reset(binding.Columns(), mysql_stmt_num_rows(stmt_));
        if (mysql_stmt_bind_result(stmt_, binding.Binds()) != 0) Fail();
        int status;
        // MYSQL_DATA_TRUNCATED still delivers a row, because AddRow fetches the long texts again.
        while ((status = mysql_stmt_fetch(stmt_)) == 0 || status == MYSQL_DATA_TRUNCATED)
            binding.AddRow(stmt_, rows);
        // Any status other than MYSQL_NO_DATA ends the loop as an error.
        if (status != MYSQL_NO_DATA) Fail();
    } catch (...) {
        // On any failure the metadata and pending results are freed before the rethrow, so the
        // connection can still take commands.
        mysql_free_result(metadata);
        DiscardResults();
        throw;
    }
    mysql_free_result(metadata);
    DiscardResults();
}

void MySqlStatement::SkipRows() {
    // There is a result to store only when the statement returns rows.
    if (ReturnsRows() && mysql_stmt_store_result(stmt_) != 0) Fail();
    DiscardResults();
}

// Frees the result of this execution and any further ones (a CALL can give several),
// so the connection is ready for the next command.
void MySqlStatement::DiscardResults() {
    do {
        mysql_stmt_free_result(stmt_);
    } while (mysql_stmt_more_results(stmt_) && mysql_stmt_next_result(stmt_) == 0);
}

std::int64_t MySqlStatement::AffectedRows() const {
    // The library's all-ones value for an error becomes -1 through this cast.
    return static_cast<std::int64_t>(mysql_stmt_affected_rows(stmt_));
}

bool IsConnectionLost(unsigned errorCode) {
    constexpr unsigned serverShutdown = 1053;      // ER_SERVER_SHUTDOWN
    constexpr unsigned connectionKilled = 1927;    // ER_CONNECTION_KILLED
    constexpr unsigned interactionTimeout = 4031;  // ER_CLIENT_INTERACTION_TIMEOUT
    switch (errorCode) {
        // Codes of the client library and of the server that mean the session itself is gone, not
        // only the command.
        case CR_SERVER_GONE_ERROR:
        case CR_SERVER_LOST:
        case CR_SERVER_LOST_EXTENDED:
        case serverShutdown:
        case connectionKilled:
        case interactionTimeout:
            return true;
        default:
            return false;
    }
}

bool IsAnswerLost(unsigned errorCode) {
    // Narrower: only the codes of a connection lost during a query, after which the command may
    // have run on the server.
    return errorCode == CR_SERVER_LOST || errorCode == CR_SERVER_LOST_EXTENDED;
}

}  // namespace vs
