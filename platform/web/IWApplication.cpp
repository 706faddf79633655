/*
 * Implements the per-session application. A thread-local pointer names the session that the
 * current thread serves. Forms are owned in creation order and freed either when released or all
 * at once. Scripts, focus and alerts collect until TakePendingOutput hands them over and empties
 * them. CreateForm needs SetFormTexts first, and FreeAll runs every OnDestroy before the session
 * data goes.
 */
#include "platform/web/IWApplication.h"

#include <algorithm>

#include "platform/web/FormText.h"
#include "platform/web/WebLog.h"

namespace vs {

namespace {

// Each thread has its own copy, so sessions served at the same time on different threads never see
// each other's application.
thread_local TIWApplication* currentApplication = nullptr;

// Logs and swallows any exception, so one failing step, such as an OnDestroy, does not stop the
// freeing that follows.
void RunGuarded(const std::function<void()>& step, const char* what)
{
    try {
        step();
    } catch (const std::exception& e) {
        WebLog(std::string("web: ") + what + " failed: " + e.what());
    } catch (...) {
        WebLog(std::string("web: ") + what + " failed");
    }
}

}  // namespace

TIWApplication* WebApplication() { return currentApplication; }

// Saves the previous binding so that a nested scope puts it back on exit instead of leaving null.
TCurrentApplicationScope::TCurrentApplicationScope(TIWApplication* application) : previous_(currentApplication)
{
    currentApplication = application;
}

TCurrentApplicationScope::~TCurrentApplicationScope() { currentApplication = previous_; }

TIWApplication::TIWApplication(std::string sessionId) : sessionId_(std::move(sessionId)) {}

TIWApplication::~TIWApplication() { FreeAll(); }

TIWAppForm* TIWApplication::CreateForm(const TFormFactory& factory)
{
    if (formTexts_ == nullptr) throw std::logic_error("the web application has no form texts");
    std::unique_ptr<TIWAppForm> form = factory();
    // If Load throws, the form is not yet in forms_ and the unique_ptr frees it.
    form->Load(*formTexts_->Get(form->FormName()));
    form->AttachTo(this);
    TIWAppForm* created = form.get();
    forms_.push_back(std::move(form));
    try {
        created->DoCreate();
    } catch (...) {
        // OnCreate may have created forms of its own: they stay, only this one goes.
        if (activeForm_ == created) activeForm_ = nullptr;
        forms_.erase(std::find_if(forms_.begin(), forms_.end(), [&](const auto& owned) { return owned.get() == created; }));
        throw;
    }
    return created;
}

void TIWApplication::ExecuteJS(const std::string& script)
{
    if (inAsyncEvent_) callBackResponse_.AddJavaScriptToExecute(script);
    else initScripts_.push_back(script);
}

void TIWApplication::ShowMessage(const std::string& message, TIWShowMessageType) { alerts_.push_back(message); }

void TIWApplication::FormReleased(TIWAppForm* form)
{
    if (activeForm_ == form) activeForm_ = nullptr;
}

void TIWApplication::FreeReleasedForms()
{
    while (true) {
        // The search restarts from the front after each free, so forms released by another form's
        // OnDestroy are freed in the same call.
        auto it = std::find_if(forms_.begin(), forms_.end(), [](const auto& form) { return form->Released(); });
        if (it == forms_.end()) return;
        // The form is removed before OnDestroy runs, so the next search cannot find it again.
        std::unique_ptr<TIWAppForm> form = std::move(*it);
        forms_.erase(it);
        if (activeForm_ == form.get()) activeForm_ = nullptr;
        RunGuarded([&] { form->DoDestroy(); }, "OnDestroy");
    }
}

void TIWApplication::FreeAll()
{
    activeForm_ = nullptr;
    // Frees from the back, newest form first; the data object goes last so every OnDestroy still
    // has it.
    while (!forms_.empty()) {
        std::unique_ptr<TIWAppForm> form = std::move(forms_.back());
        forms_.pop_back();
        RunGuarded([&] { form->DoDestroy(); }, "OnDestroy");
    }
    RunGuarded([&] { data_.reset(); }, "freeing the user session");
}

TPendingOutput TIWApplication::TakePendingOutput()
{
    // std::exchange leaves each store empty, so every script, focus and alert goes out only once.
    return TPendingOutput{callBackResponse_.Take(), std::exchange(initScripts_, {}), std::exchange(focus_, {}),
                          std::exchange(alerts_, {})};
}

void TIWApplication::DiscardPendingOutput() { TakePendingOutput(); }

}  // namespace vs
