#pragma once
// Base of the per-session data object that the application stores in each browser
// session. The web layer owns it through the session and frees it when the session
// ends (time-out or termination), possibly on the session reaper's thread.

#include <string>

namespace vs {

class TIWUserSessionBase {
public:
    TIWUserSessionBase() = default;
    TIWUserSessionBase(const TIWUserSessionBase&) = delete;
    TIWUserSessionBase& operator=(const TIWUserSessionBase&) = delete;
    virtual ~TIWUserSessionBase() = default;

    // The user signed in to this session, as a text that names him alike in every
    // session he signs in to; empty while nobody has. A signed-in session keeps the full
    // idle time-out, any other ends after the shorter anonymous one, and one user holds
    // only so many sessions (TSessionLimits::sessionsPerUser). Asked under the session's
    // lock, on the thread that serves it or on the reaper's.
    virtual std::string SignedInUser() const { return {}; }
    bool SignedIn() const { return !SignedInUser().empty(); }
    // Called at the end of every request of the session (once its released forms are
    // freed, before the session may end), on the serving thread with the session bound
    // to it: the place to give back what the request borrowed.
    virtual void RequestEnded() {}
};

}  // namespace vs
