#pragma once
// The web application object of one browser session: the session's user-session data,
// its forms and its active form, the scripts, focus and alerts that go out with the
// next reply, and its termination. The layer binds it to the thread that serves a
// request of the session (and to the thread that creates a new session or frees an
// expired one); WebApplication() returns it there.
//
// The three ways a script reaches the browser:
//   CallBackResponse().AddJavaScriptToExecute(s)  with the reply of the current
//                                                 asynchronous event;
//   AddToInitProc(s)                              appended to the page's start-up
//                                                 script (goes out with the page or
//                                                 with the asynchronous reply);
//   ExecuteJS(s)                                  at once: the asynchronous reply inside
//                                                 an asynchronous event, else the
//                                                 start-up script.
// In an asynchronous reply the first channel's scripts run before the start-up
// scripts, each in the order they were added; then the focus is set, then alerts show.
// When an event changes the active form, the new form is drawn and everything above
// goes out with it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/EventSequence.h"
#include "platform/web/IWAppForm.h"
#include "platform/web/IWUserSessionBase.h"

namespace vs {

class TFormTextCache;

class TIWCallBackResponse {
public:
    void AddJavaScriptToExecute(const std::string& script) { scripts_.push_back(script); }
    const std::vector<std::string>& Scripts() const { return scripts_; }
    std::vector<std::string> Take() { return std::exchange(scripts_, {}); }

private:
    std::vector<std::string> scripts_;
};

enum class TIWShowMessageType { smAlert };

// What the next reply or draw carries besides the controls.
struct TPendingOutput {
    std::vector<std::string> replyScripts;
    std::vector<std::string> initScripts;
    std::string focus;  // HTML name of the control to focus; empty: none
    std::vector<std::string> alerts;
};

class TIWApplication {
public:
    explicit TIWApplication(std::string sessionId);
    TIWApplication(const TIWApplication&) = delete;
    TIWApplication& operator=(const TIWApplication&) = delete;
    ~TIWApplication();

    const std::string& SessionId() const { return sessionId_; }
    // The session's data object (the user session); null while the session is being
    // created, until the server controller's OnNewSession stores it.
    TIWUserSessionBase* Data() const { return data_.get(); }
    void SetData(std::unique_ptr<TIWUserSessionBase> data) { data_ = std::move(data); }

    // Creates a form from its factory, with this application as owner: the form text is
    // applied and OnCreate runs. The form is not shown.
    TIWAppForm* CreateForm(const TFormFactory& factory);
    TIWAppForm* ActiveForm() const { return activeForm_; }

    TIWCallBackResponse& CallBackResponse() { return callBackResponse_; }
    void AddToInitProc(const std::string& script) { initScripts_.push_back(script); }
    void ExecuteJS(const std::string& script);
    void ShowMessage(const std::string& message, TIWShowMessageType type = TIWShowMessageType::smAlert);
    // Ends the session: it is freed when the current request is done, and the browser
    // goes back to the start of a new session.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // Gives the session a new id, and its browser a new cookie, at the end of the
    // current request (call it when a user signs in): whoever knew the old id, or
    // planted it, holds nothing from then on. The reply tells the page its new address.
    void RenewSessionId() { renewSessionId_ = true; }
    // Whether the current request is an asynchronous event.
    bool IsCallBack() const { return inAsyncEvent_; }
    // The IP address of the client whose request the session serves now.
    const std::string& IP() const { return ip_; }

    // ---- used by the layer ------------------------------------------------------------
    void SetFormTexts(const TFormTextCache* texts) { formTexts_ = texts; }
    void SetIP(std::string ip) { ip_ = std::move(ip); }
    void SetSessionId(std::string id) { sessionId_ = std::move(id); }
    // Whether RenewSessionId was called since the last take.
    bool TakeSessionIdRenewal() { return std::exchange(renewSessionId_, false); }
    void SetFocusControl(const std::string& htmlName) { focus_ = htmlName; }
    void SetActiveForm(TIWAppForm* form) { activeForm_ = form; }
    void FormReleased(TIWAppForm* form);
    // Frees the forms released during the request (their OnDestroy runs).
    void FreeReleasedForms();
    // Frees every form and then the data object (end of the session).
    void FreeAll();
    void BeginAsyncEvent() { inAsyncEvent_ = true; }
    void EndAsyncEvent() { inAsyncEvent_ = false; }
    TPendingOutput TakePendingOutput();
    // Drops the scripts, focus and alerts gathered so far (after a failed event).
    void DiscardPendingOutput();
    unsigned long TrackNumber() const { return trackNumber_; }
    // A new draw: a new track number, and its events numbered afresh.
    unsigned long NextTrackNumber()
    {
        eventSequences_ = {};
        return ++trackNumber_;
    }
    // Takes the number of an event of the current draw; false when it was taken already
    // (the event was sent again) or lies too far below the highest to tell.
    bool TakeEventSequence(unsigned long long sequence) { return eventSequences_.Take(sequence); }

private:
    std::string sessionId_;
    const TFormTextCache* formTexts_ = nullptr;
    std::unique_ptr<TIWUserSessionBase> data_;
    std::vector<std::unique_ptr<TIWAppForm>> forms_;
    TIWAppForm* activeForm_ = nullptr;
    TIWCallBackResponse callBackResponse_;
    std::vector<std::string> initScripts_;
    std::string focus_;
    std::vector<std::string> alerts_;
    std::string ip_;
    bool terminated_ = false;
    bool renewSessionId_ = false;
    bool inAsyncEvent_ = false;
    unsigned long trackNumber_ = 0;
    TEventSequence eventSequences_;
};

// The web application of the session whose request the calling thread serves; null on
// any other thread.
TIWApplication* WebApplication();

// Binds `application` to the calling thread for the scope's lifetime.
class TCurrentApplicationScope {
public:
    explicit TCurrentApplicationScope(TIWApplication* application);
    ~TCurrentApplicationScope();
    TCurrentApplicationScope(const TCurrentApplicationScope&) = delete;
    TCurrentApplicationScope& operator=(const TCurrentApplicationScope&) = delete;

private:
    TIWApplication* previous_;
};

}  // namespace vs
