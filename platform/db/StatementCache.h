#pragma once
// The prepared statements of one connection, kept by their SQL text, so that a text run
// again by any query of the connection is only bound and executed: the table callbacks
// alternate a count and a page statement on one query, and the pages of a session run
// the same few texts request after request.
//
// A query takes a statement for one execution only (TLease): it binds, executes, fetches
// every row and frees the result before it gives the statement back, so no query holds
// a statement between runs and the queries of a connection share the statement of a
// text. While leased, a statement is neither closed to make room nor leased again (a
// second lease of the same text gets a statement of its own, closed after use).
//
// At most kCapacity statements are kept (each one also holds memory on the server,
// whose max_prepared_stmt_count bounds them across all sessions); the least recently
// used idle one is closed when a new text needs its place. A statement whose execution
// failed is closed rather than kept. Clear() closes them all; the connection calls it
// before its session closes, for whatever reason, so a new session starts with none.
// Internal to the data-access layer.

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct st_mysql;

namespace vs {

class MySqlStatement;

class TStatementCache {
public:
    static constexpr std::size_t kCapacity = 16;

    TStatementCache();
    TStatementCache(const TStatementCache&) = delete;
    TStatementCache& operator=(const TStatementCache&) = delete;
    ~TStatementCache();

private:
    struct Entry;
    using Entries = std::list<Entry>;

public:
    class TLease {
    public:
        TLease(const TLease&) = delete;
        TLease& operator=(const TLease&) = delete;
        ~TLease();

        MySqlStatement& operator*() const { return *statement_; }
        MySqlStatement* operator->() const { return statement_; }
        void Discard() { discard_ = true; }  // close it when given back instead of keeping it

    private:
        friend class TStatementCache;
        TLease(TStatementCache& cache, Entries::iterator entry);
        explicit TLease(std::unique_ptr<MySqlStatement> own);

        TStatementCache* cache_ = nullptr;
        Entries::iterator entry_{};
        std::unique_ptr<MySqlStatement> own_;
        MySqlStatement* statement_ = nullptr;
        bool discard_ = false;
    };

    // The statement of `text`, prepared on `handle` when it is not kept yet; raises
    // EDatabaseError when the server refuses it.
    TLease Acquire(st_mysql* handle, const std::string& text);
    void Clear();  // never while a lease is held
    std::size_t Size() const { return entries_.size(); }

private:
    void GiveBack(Entries::iterator entry, bool discard);
    void Trim();  // closes the least recently used idle statements beyond the capacity

    Entries entries_;  // most recently used first
    std::unordered_map<std::string_view, Entries::iterator> index_;  // views of the entries' texts
};

}  // namespace vs
