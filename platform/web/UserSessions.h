#pragma once
// The signed-in sessions of each user (TIWUserSessionBase::SignedInUser), in the order of
// their last request, so that a user signed in to more sessions than he may hold gives up
// the one he left idle longest. Not thread-safe: the store's mutex guards it.

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vs {

class TBrowserSession;

class TUserSessions {
public:
    using TEntries = std::list<std::shared_ptr<TBrowserSession>>;  // longest idle first
    // A session's place here, which the session keeps.
    struct TPlace {
        std::string user;
        TEntries* sessions;  // the user's, which stay where they are while he has any
        TEntries::iterator entry;
    };

    // `session`, signed in to by `user`, has just been used: it becomes his latest, and
    // leaves the list of another user it was on. The number of sessions he holds.
    std::size_t Touched(const std::shared_ptr<TBrowserSession>& session, const std::string& user);
    // Unlists it; nothing when it is not listed.
    void Remove(TBrowserSession& session);
    void Clear();
    // The sessions of `user`, longest idle first.
    std::vector<std::shared_ptr<TBrowserSession>> Of(const std::string& user) const;

private:
    std::unordered_map<std::string, TEntries> users_;
};

}  // namespace vs
