/*
 * Keeps, per user, a list of shared session pointers ordered by last use, and gives each listed
 * session a TPlace holding the user, the list's address and its own iterator, so it can be moved
 * or erased without a search. Touched, Remove and Clear keep each session's userPlace_ in step
 * with these lists.
 */
#include "platform/web/UserSessions.h"

#include "platform/web/SessionStore.h"

namespace vs {

std::size_t TUserSessions::Touched(const std::shared_ptr<TBrowserSession>& session, const std::string& user)
{
    // A session touched under a different user is first taken off the old user's list.
    if (session->userPlace_ && session->userPlace_->user != user) Remove(*session);
    TEntries& sessions = users_[user];
    if (session->userPlace_) {
        // splice moves the node to the end without invalidating its iterator, so the stored place
        // stays valid.
        sessions.splice(sessions.end(), sessions, session->userPlace_->entry);
    } else {
        sessions.push_back(session);
        session->userPlace_ = TPlace{user, &sessions, std::prev(sessions.end())};
    }
    return sessions.size();
}

void TUserSessions::Remove(TBrowserSession& session)
{
    if (!session.userPlace_) return;
    const TPlace place = std::move(*session.userPlace_);
    session.userPlace_.reset();
    place.sessions->erase(place.entry);
    // A user's map entry goes away with his last session.
    if (place.sessions->empty()) users_.erase(place.user);
}

void TUserSessions::Clear()
{
    // Every session's place is reset before the lists holding its iterators are destroyed.
    for (auto& [user, sessions] : users_)
        for (const auto& session : sessions) session->userPlace_.reset();
    users_.clear();
}

std::vector<std::shared_ptr<TBrowserSession>> TUserSessions::Of(const std::string& user) const
{
    const auto it = users_.find(user);
    if (it == users_.end()) return {};
    return {it->second.begin(), it->second.end()};
}

}  // namespace vs
