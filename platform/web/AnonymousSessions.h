#pragma once
// The sessions nobody has signed in to, in the order a full store gives them up for room:
// grouped by the client that started them (http::ClientKey: an IPv6 client by its /64
// network), the client holding the most goes first, and of its sessions the one idle
// longest. So a flood of new sessions ends its own sessions first, and a visitor whose
// address holds one keeps it (the sign-in page he is typing into) however long the flood
// from other addresses goes on. Of clients holding as many, the one whose idlest session
// has waited longest goes first.
//
// Each step costs O(log C) for C clients. Not thread-safe: the store's mutex guards it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace vs {

class TBrowserSession;

class TAnonymousSessions {
public:
    struct TClient;
    using TEntries = std::list<std::pair<std::shared_ptr<TBrowserSession>, std::uint64_t>>;  // with its stamp
    // A session's place here, which the session keeps.
    struct TPlace {
        TClient* client;
        TEntries::iterator entry;
    };

    // Lists `session` as the latest idle of the client that started it.
    void Add(const std::shared_ptr<TBrowserSession>& session);
    // Unlists it; nothing when it is not listed.
    void Remove(TBrowserSession& session);
    // It has just been used: it becomes the latest idle of its client.
    void Touched(TBrowserSession& session);
    void Clear();

    enum class TVerdict { Skip, Unlist, Take };
    // Offers the sessions to `judge` in the order they are given up for room, until it
    // answers Take; those it answers Unlist are unlisted. The session taken (unlisted), or
    // null when none was.
    std::shared_ptr<TBrowserSession> TakeFirst(const std::function<TVerdict(TBrowserSession&)>& judge);

    struct TClient {
        std::string key;
        TEntries sessions;  // longest idle first
    };

private:
    // Clients holding more sessions first; of equals, the one whose idlest session has
    // waited longest (the lower stamp; stamps are unique, so no two ranks are equal).
    struct TRank {
        std::size_t held;
        std::uint64_t oldest;
        TClient* client;
        bool operator<(const TRank& other) const
        {
            return held != other.held ? held > other.held : oldest < other.oldest;
        }
    };

    // Takes the client out of the ranking while `change` alters its sessions, then ranks
    // it again, or forgets it when it holds none.
    void Rerank(TClient& client, const std::function<void()>& change);
    static TRank RankOf(TClient& client) { return {client.sessions.size(), client.sessions.front().second, &client}; }

    std::unordered_map<std::string, TClient> clients_;
    std::set<TRank> ranking_;
    std::uint64_t clock_ = 0;  // stamps each use, in order
};

}  // namespace vs
