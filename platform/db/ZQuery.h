#pragma once
// A query on a TZConnection: SQL text as a list of lines with ":NAME" parameters,
// run as a server-side prepared statement with every value bound (never spliced
// into the text). Open() runs a SELECT and fetches all its rows, so RecordCount is
// known at once; ExecSQL() runs any other statement. The connection keeps the prepared
// statements of the texts run on it (StatementCache.h), so re-running a text, on this
// query or another of the same connection, only binds and executes.
//
//   TZQuery qry;
//   qry.Connection = &conConexao;
//   qry.SetSQL({"SELECT ASS_NOME FROM ASSINANTES",
//               "WHERE ASS_CODIGO = :ASS_CODIGO"});
//   qry.ParamByName("ASS_CODIGO").AsInteger(7);
//   qry.Open();
//   for (qry.First(); !qry.Eof(); qry.Next()) use(qry.FieldByName("ASS_NOME").AsString());
//
// Every failure raises EDatabaseError with the server's message.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FetchedRows.h"
#include "platform/db/SqlLines.h"
#include "platform/db/Value.h"
#include "platform/db/ZField.h"
#include "platform/db/ZParam.h"

namespace vs {

class TZConnection;
class MySqlStatement;

class TZQuery {
public:
    // The query's connection: assign a pointer (qry.Connection = &con), read it as one.
    // The connection learns of its queries through it, so it can outlive or predecease them.
    class ConnectionLink {
    public:
        ConnectionLink& operator=(TZConnection* connection);
        ConnectionLink(const ConnectionLink&) = delete;
        ConnectionLink& operator=(const ConnectionLink&) = delete;
        operator TZConnection*() const { return connection_; }
        TZConnection* operator->() const { return connection_; }

    private:
        friend class TZQuery;
        friend class TZConnection;
        explicit ConnectionLink(TZQuery& query) : query_(query) {}
        TZQuery& query_;
        TZConnection* connection_ = nullptr;
    };

    TZQuery();
    explicit TZQuery(TZConnection* connection);
    TZQuery(const TZQuery&) = delete;
    TZQuery& operator=(const TZQuery&) = delete;
    ~TZQuery();

    ConnectionLink Connection{*this};
    TSqlLines SQL;  // read-only: set it with SetSQL

    // Closes the query and replaces its SQL text by these lines, one per element; the
    // parameters are read anew from the text (values given before are forgotten).
    void SetSQL(std::initializer_list<std::string_view> lines);
    void SetSQL(std::vector<std::string> lines);  // lines put together by code

    // The parameter of that name (case-insensitive); raises when the SQL has none.
    TZParam& ParamByName(std::string_view name);
    int ParamCount();

    void Open();                   // runs the SELECT and fetches every row; re-runs when open
    std::int64_t ExecSQL();        // runs a statement; returns the rows it affected
    std::int64_t RowsAffected() const { return rowsAffected_; }
    void Close();                  // forgets the rows
    bool Active() const { return active_; }

    int RecordCount() const { return static_cast<int>(rows_.RowCount()); }
    void First();
    void Next();
    bool Eof() const;

    TZField FieldByName(std::string_view name) const;  // case-insensitive; raises when absent
    std::optional<TZField> FindField(std::string_view name) const;
    int FieldCount() const { return static_cast<int>(rows_.ColumnCount()); }
    TZField Field(int index) const;

private:
    friend class TZField;
    friend class TZConnection;

    const std::string& FieldNameAt(int column) const { return rows_.ColumnName(static_cast<std::size_t>(column)); }
    // The fetched row the cursor is on; TFetchedRows::kNoRow (read as NULLs) when none.
    std::size_t CurrentRow() const {
        return active_ && rows_.RowCount() > 0 ? cursor_ : TFetchedRows::kNoRow;
    }
    std::string& TextOf(int column) const;  // room for a field's text read as a view

    void SyncParams();                    // re-reads the parameters when the SQL changed
    std::vector<const TValue*> BoundValues() const;
    void Execute(bool fetchRows);
    // `writeSent` turns true once a statement that returns no rows (a write) is sent.
    void Run(MySqlStatement& statement, const std::vector<const TValue*>& values, bool fetchRows, bool& writeSent);

    std::uint64_t paramsVersion_ = ~std::uint64_t{0};
    std::string parsedText_;
    std::vector<std::string> occurrences_;  // parameter name of each "?"
    std::vector<TZParam> params_;

    bool active_ = false;
    TFetchedRows rows_;
    mutable std::vector<std::string> texts_;  // per field, what AsStringView gave of a non-text cell
    std::size_t cursor_ = 0;
    bool eof_ = true;
    std::int64_t rowsAffected_ = 0;
};

}  // namespace vs
