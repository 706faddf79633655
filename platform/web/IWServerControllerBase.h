#pragma once
// Base of the application's server controller: the process-wide settings of the web
// layer and its two events, OnConfig (once, when the server starts) and OnNewSession
// (for every new browser session; it stores the session's data object). A derived
// class names its form text (forms/<class without "T">.json), which holds the settings
// and binds the events to handlers that the class registers by name; a class without a
// form text sets the fields in code.

#include <chrono>
#include <functional>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

namespace vs {

class TIWApplication;

struct TIWBackButtonOptions {
    std::string WarningMessage;  // shown when a page older than the session's last draw sends an event
};

struct TIWSessionOptions {
    bool UniqueURL = true;             // session ids travel in the URL (the only mode there is)
    int SessionTimeout = 10;           // minutes of inactivity after which a session is freed
    bool RestartExpiredSession = false;  // a page request for an unknown session starts a new one
    int LockTimeout = 30000;           // ms a request waits for its busy session before it fails
};

class TIWServerControllerBase {
public:
    // `className` names the form text; empty: none (settings set in code).
    explicit TIWServerControllerBase(std::string className = {});
    TIWServerControllerBase(const TIWServerControllerBase&) = delete;
    TIWServerControllerBase& operator=(const TIWServerControllerBase&) = delete;
    virtual ~TIWServerControllerBase();

    std::string AppName;
    std::string Description;
    std::string DisplayName;
    std::string Address = "0.0.0.0";
    int Port = 8888;
    TIWBackButtonOptions BackButtonOptions;
    TIWSessionOptions SessionOptions;

    const std::string& ClassName() const { return className_; }

    // ---- used by the layer ------------------------------------------------------------
    // Reads the form text from `formsFolder` (when the class names one) and binds the
    // events; throws EFormBindError naming an unknown setting or handler.
    void Load(const std::string& formsFolder);
    void DoConfig();
    // Runs OnNewSession for `session`, bound to the calling thread as its application.
    void DoNewSession(TIWApplication& session);

protected:
    // Binds the events in code (for a controller without a form text).
    void BindConfig(std::function<void()> handler) { onConfig_ = std::move(handler); }
    void BindNewSession(std::function<void(TIWApplication&)> handler) { onNewSession_ = std::move(handler); }

    template <class C>
    void RegisterHandler(const std::string& name, void (C::*method)())
    {
        configHandlers_[name] = [this, method] { (static_cast<C*>(this)->*method)(); };
    }
    template <class C>
    void RegisterHandler(const std::string& name, void (C::*method)(TIWApplication&))
    {
        sessionHandlers_[name] = [this, method](TIWApplication& s) { (static_cast<C*>(this)->*method)(s); };
    }

private:
    void LoadSetting(const std::string& key, const nlohmann::ordered_json& value);

    std::string className_;
    std::unordered_map<std::string, std::function<void()>> configHandlers_;
    std::unordered_map<std::string, std::function<void(TIWApplication&)>> sessionHandlers_;
    std::function<void()> onConfig_;
    std::function<void(TIWApplication&)> onNewSession_;
};

}  // namespace vs
