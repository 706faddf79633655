/*
 * Keeps anonymous sessions per client key, each client holding a list of entries in stamp order,
 * plus a set ranking the clients. Every change to a client's list goes through Rerank, so the set
 * never holds a rank that no longer matches its list. Each session stores its TPlace, a client
 * pointer and a list iterator, which Remove and Touched use to reach its entry directly. TakeFirst
 * walks the ranks in order.
 */
#include "platform/web/AnonymousSessions.h"

#include <vector>

#include "platform/web/SessionStore.h"
#include "platform/web/http/ClientAddress.h"

namespace vs {

void TAnonymousSessions::Rerank(TClient& client, const std::function<void()>& change)
{
    // The old rank must be erased before `change` alters the size or the front stamp, because
    // set::erase finds it by those values. A client with no sessions has no rank, since RankOf
    // reads front().
    if (!client.sessions.empty()) ranking_.erase(RankOf(client));
    change();
    if (!client.sessions.empty()) ranking_.insert(RankOf(client));
    else clients_.erase(client.key);
}

void TAnonymousSessions::Add(const std::shared_ptr<TBrowserSession>& session)
{
    // A session that is already listed is left alone, so adding it twice does nothing.
    if (session->anonymousPlace_) return;
    const std::string key = http::ClientKey(session->ClientAddress());
    TClient& client = clients_.try_emplace(key, TClient{key, {}}).first->second;
    Rerank(client, [&] {
        // New entries go to the back with a fresh stamp. This keeps each list in stamp order, with
        // the idlest session at the front.
        client.sessions.emplace_back(session, ++clock_);
        session->anonymousPlace_ = TPlace{&client, std::prev(client.sessions.end())};
    });
}

void TAnonymousSessions::Remove(TBrowserSession& session)
{
    if (!session.anonymousPlace_) return;
    const TPlace place = *session.anonymousPlace_;
    // The place is copied and reset first, because Rerank may erase the client it points into.
    session.anonymousPlace_.reset();
    Rerank(*place.client, [&] { place.client->sessions.erase(place.entry); });
}

void TAnonymousSessions::Touched(TBrowserSession& session)
{
    if (!session.anonymousPlace_) return;
    const TPlace place = *session.anonymousPlace_;
    Rerank(*place.client, [&] {
        // splice moves the list node itself, so the iterator in the session's TPlace stays valid.
        place.client->sessions.splice(place.client->sessions.end(), place.client->sessions, place.entry);
        place.entry->second = ++clock_;
    });
}

void TAnonymousSessions::Clear()
{
    for (auto& [key, client] : clients_)
        for (auto& [session, stamp] : client.sessions) session->anonymousPlace_.reset();
    clients_.clear();
    ranking_.clear();
}

std::shared_ptr<TBrowserSession> TAnonymousSessions::TakeFirst(const std::function<TVerdict(TBrowserSession&)>& judge)
{
    // Unlisting changes the ranking walked: those go once the walk is over.
    std::vector<std::shared_ptr<TBrowserSession>> unlisted;
    std::shared_ptr<TBrowserSession> taken;
    // Calling Remove during the walk would erase ranks and clients and invalidate these iterators.
    // Unlist answers are therefore gathered and applied afterwards, and each session is judged at
    // most once.
    for (auto rank = ranking_.begin(); rank != ranking_.end() && !taken; ++rank)
        for (const auto& [session, stamp] : rank->client->sessions) {
            const TVerdict verdict = judge(*session);
            if (verdict == TVerdict::Unlist) unlisted.push_back(session);
            if (verdict == TVerdict::Take) {
                taken = session;
                break;
            }
        }
    for (const auto& session : unlisted) Remove(*session);
    // The taken session was not also answered Unlist, so it is still listed when removed here.
    if (taken) Remove(*taken);
    return taken;
}

}  // namespace vs
