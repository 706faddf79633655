#pragma once
// A server-side prepared statement of Connector/C, kept by its connection's statement
// cache: binds the values to the "?" placeholders, executes, and copies a result set
// into a TFetchedRows. Internal to the data-access layer; raises
// EDatabaseError with the server's message and error number.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/Value.h"

struct st_mysql;
struct st_mysql_stmt;

namespace vs {

class TFetchedRows;

class MySqlStatement {
public:
    MySqlStatement(st_mysql* connection, const std::string& text);
    MySqlStatement(const MySqlStatement&) = delete;
    MySqlStatement& operator=(const MySqlStatement&) = delete;
    ~MySqlStatement();

    std::size_t ParamCount() const;
    bool ReturnsRows() const;  // known once prepared

    void Execute(const std::vector<const TValue*>& values);
    void FetchAll(TFetchedRows& rows);
    void SkipRows();        // reads past the rows of a result (AffectedRows then counts them)
    void DiscardResults();
    std::int64_t AffectedRows() const;

private:
    [[noreturn]] void Fail() const;

    st_mysql_stmt* stmt_;
};

// True for the error numbers that mean the server closed or lost the session.
bool IsConnectionLost(unsigned errorCode);
// True for those of them that the client library gives when a command had been sent and
// its answer never came (the session closed or a read timed out while waiting): the
// server may have carried the command out.
bool IsAnswerLost(unsigned errorCode);

}  // namespace vs
