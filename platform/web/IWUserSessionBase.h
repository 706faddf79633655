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
};

}  // namespace vs
