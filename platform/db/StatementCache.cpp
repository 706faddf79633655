/*
 * Keeps prepared statements in a list ordered most recently used first, with a map from SQL text
 * to list node for lookup. Acquire moves a found, idle entry to the front, or prepares a new one
 * and inserts it there. The lease's destructor hands the entry back through GiveBack, which drops
 * it when discarded and then trims. A lease built on its own statement never touches the cache.
 */
#include "platform/db/StatementCache.h"

#include "platform/db/MySqlStatement.h"

namespace vs {

struct TStatementCache::Entry {
    std::string text;
    std::unique_ptr<MySqlStatement> statement;
    bool leased = false;
};

TStatementCache::TStatementCache() = default;

TStatementCache::~TStatementCache() = default;

TStatementCache::TLease::TLease(TStatementCache& cache, Entries::iterator entry)
    : cache_(&cache), entry_(entry), statement_(entry->statement.get()) {
    entry->leased = true;
}

TStatementCache::TLease::TLease(std::unique_ptr<MySqlStatement> own) : own_(std::move(own)), statement_(own_.get()) {}

TStatementCache::TLease::~TLease() {
    if (cache_ != nullptr) cache_->GiveBack(entry_, discard_);
}

TStatementCache::TLease TStatementCache::Acquire(st_mysql* handle, const std::string& text) {
    if (const auto found = index_.find(text); found != index_.end()) {
        const Entries::iterator entry = found->second;
        // The kept entry is busy, so this lease owns a separate statement that the cache never
        // sees and that closes when the lease ends.
        if (entry->leased) return TLease(std::make_unique<MySqlStatement>(handle, text));
        // Splicing moves the node without invalidating its iterator, so the index entry for this
        // text stays valid.
        entries_.splice(entries_.begin(), entries_, entry);
        return TLease(*this, entry);
    }
    auto statement = std::make_unique<MySqlStatement>(handle, text);
    entries_.push_front(Entry{text, std::move(statement), true});  // leased, so Trim passes it over
    // The key views the text held in the list node, which std::list never moves, so the view lives
    // exactly as long as its entry.
    index_.emplace(entries_.front().text, entries_.begin());
    Trim();
    return TLease(*this, entries_.begin());
}

void TStatementCache::GiveBack(Entries::iterator entry, bool discard) {
    entry->leased = false;
    if (discard) {
        index_.erase(entry->text);
        entries_.erase(entry);
    }
    // Trimming again here matters because an entry that was leased while over capacity could not
    // be closed earlier.
    Trim();
}

void TStatementCache::Trim() {
    auto entry = entries_.end();
    // Walks from the oldest entry, skipping leased ones; if every remaining entry is leased, the
    // size stays above kCapacity.
    while (entries_.size() > kCapacity && entry != entries_.begin()) {
        --entry;
        if (entry->leased) continue;
        index_.erase(entry->text);
        entry = entries_.erase(entry);
    }
}

void TStatementCache::Clear() {
    index_.clear();
    entries_.clear();
}

}  // namespace vs
