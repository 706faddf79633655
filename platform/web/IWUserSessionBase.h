#pragma once
// Base of the per-session data object that the application stores in each browser
// session. The web layer owns it through the session and frees it when the session
// ends (time-out or termination), possibly on the session reaper's thread.

namespace vs {

class TIWUserSessionBase {
public:
    TIWUserSessionBase() = default;
    TIWUserSessionBase(const TIWUserSessionBase&) = delete;
    TIWUserSessionBase& operator=(const TIWUserSessionBase&) = delete;
    virtual ~TIWUserSessionBase() = default;

    // Whether a user has signed in to this session: such a session keeps the full idle
    // time-out, any other ends after the shorter anonymous one. Asked under the
    // session's lock, on the thread that serves it or on the reaper's.
    virtual bool SignedIn() const { return false; }
    // Called at the end of every request of the session (once its released forms are
    // freed, before the session may end), on the serving thread with the session bound
    // to it: the place to give back what the request borrowed.
    virtual void RequestEnded() {}
};

}  // namespace vs
