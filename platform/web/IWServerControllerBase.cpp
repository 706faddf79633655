/*
 * Builds a server controller's settings from its form text and binds its OnConfig and OnNewSession
 * events to handlers the derived class registered by name. Handlers are looked up while the text
 * is read, so every RegisterHandler call must come before Load. Unknown settings, options or
 * handler names fail the load with EFormBindError. DoConfig and DoNewSession then run whatever was
 * bound, by the text or by BindConfig/BindNewSession.
 */
#include "platform/web/IWServerControllerBase.h"

#include <nlohmann/json.hpp>

#include "platform/web/FormSettings.h"
#include "platform/web/FormText.h"
#include "platform/web/IWAppForm.h"
#include "platform/web/IWApplication.h"

namespace vs {

TIWServerControllerBase::TIWServerControllerBase(std::string className) : className_(std::move(className)) {}

TIWServerControllerBase::~TIWServerControllerBase() = default;

void TIWServerControllerBase::Load(const std::string& formsFolder)
{
    // With no class name there is no form text, and the fields keep the values set in code.
    if (className_.empty()) return;
    // The text is named after the class without a leading "T": "TServerController" reads
    // ServerController.
    const std::string formName = className_[0] == 'T' ? className_.substr(1) : className_;
    TFormTextCache texts(formsFolder);
    const auto text = texts.Get(formName);
    if (text->className != className_)
        throw EFormBindError("form " + formName + ": the form text is for class " + text->className + ", not " + className_);
    // A controller's text holds settings only; any components make the load fail.
    if (!text->components.empty()) throw EFormBindError("form " + formName + ": a server controller has no components");
    for (const auto& [key, value] : text->settings.items()) {
        try {
            LoadSetting(key, value);
        } catch (const std::invalid_argument& e) {
            throw EFormBindError("form " + formName + ": setting \"" + key + "\": " + e.what());
        }
    }
}

void TIWServerControllerBase::LoadSetting(const std::string& key, const nlohmann::ordered_json& value)
{
    const std::string formName = className_.substr(1);
    // Runs `each` for every member of an object-valued setting; a value that is not a JSON object
    // is refused.
    auto object = [&](auto&& each) {
        if (!value.is_object()) throw std::invalid_argument("expected an object");
        for (const auto& [option, v] : value.items()) each(option, v);
    };
    if (key == "AppName") AppName = settings::Text(value);
    else if (key == "Description") Description = settings::Text(value);
    else if (key == "DisplayName") DisplayName = settings::Text(value);
    else if (key == "Port") Port = settings::Int(value);
    else if (key == "BackButtonOptions")
        object([&](const std::string& option, const nlohmann::ordered_json& v) {
            if (option != "WarningMessage") throw std::invalid_argument("unknown option \"" + option + "\"");
            BackButtonOptions.WarningMessage = settings::Text(v);
        });
    else if (key == "SessionOptions")
        object([&](const std::string& option, const nlohmann::ordered_json& v) {
            if (option == "UniqueURL") SessionOptions.UniqueURL = settings::Bool(v);
            else if (option == "SessionTimeout") SessionOptions.SessionTimeout = settings::Int(v);
            else if (option == "RestartExpiredSession") SessionOptions.RestartExpiredSession = settings::Bool(v);
            else if (option == "LockTimeout") SessionOptions.LockTimeout = settings::Int(v);
            else throw std::invalid_argument("unknown option \"" + option + "\"");
        });
    else if (key == "OnConfig") {
        const std::string name = settings::Text(value);
        // The bound function is a copy of the registered one, taken now.
        auto it = configHandlers_.find(name);
        if (it == configHandlers_.end())
            throw EFormBindError("form " + formName + ": OnConfig names handler \"" + name + "\", which " + className_ +
                                 " does not register");
        onConfig_ = it->second;
    } else if (key == "OnNewSession") {
        const std::string name = settings::Text(value);
        auto it = sessionHandlers_.find(name);
        if (it == sessionHandlers_.end())
            throw EFormBindError("form " + formName + ": OnNewSession names handler \"" + name + "\", which " +
                                 className_ + " does not register");
        onNewSession_ = it->second;
    } else {
        // Any key not handled above fails the whole load.
        throw EFormBindError("form " + formName + ": unknown setting \"" + key + "\"");
    }
}

void TIWServerControllerBase::DoConfig()
{
    // Checked before OnConfig runs, so a controller that turns UniqueURL off fails at start-up,
    // even when no handler is bound.
    if (!SessionOptions.UniqueURL)
        throw EFormBindError("server controller: sessions are carried in the URL only (SessionOptions.UniqueURL)");
    if (onConfig_) onConfig_();
}

void TIWServerControllerBase::DoNewSession(TIWApplication& session)
{
    // The session stays bound to this thread as its application for as long as `scope` lives,
    // which covers the handler's whole run.
    TCurrentApplicationScope scope(&session);
    if (onNewSession_) onNewSession_(session);
}

}  // namespace vs
