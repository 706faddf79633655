/*
 * Builds a form from its form text and runs its events. Load checks that the text is for this
 * class, applies the form settings, creates the controls in declaration order and then binds the
 * class's fields to them. Handler names are resolved through handlers_ and tagHandlers_ while
 * loading, so these and fieldBindings_ must be filled before Load is called. Every binding failure
 * raised here is an EFormBindError naming the form and, where there is one, the component.
 */
#include "platform/web/IWAppForm.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/Text.h"
#include "platform/web/FormSettings.h"
#include "platform/web/FormText.h"
#include "platform/web/IWApplication.h"
#include "platform/web/IWButton.h"
#include "platform/web/IWComboBox.h"
#include "platform/web/IWEdit.h"
#include "platform/web/IWLabel.h"
#include "platform/web/IWMemo.h"

namespace vs {

namespace {

using json = nlohmann::ordered_json;

// Maps a component type to a new control; any other type gives nullptr, which CreateControls
// reports.
std::unique_ptr<TIWControl> NewControl(const std::string& type, TIWAppForm* form, const std::string& name)
{
    if (type == "TIWEdit") return std::make_unique<TIWEdit>(form, name);
    if (type == "TIWButton") return std::make_unique<TIWButton>(form, name);
    if (type == "TIWLabel") return std::make_unique<TIWLabel>(form, name);
    if (type == "TIWComboBox") return std::make_unique<TIWComboBox>(form, name);
    if (type == "TIWMemo") return std::make_unique<TIWMemo>(form, name);
    return nullptr;
}

}  // namespace

TIWAppForm::TIWAppForm(std::string className) : className_(std::move(className)) {}

TIWAppForm::~TIWAppForm() = default;

std::string TIWAppForm::FormName() const
{
    // "TFormMain" gives "FormMain", which also names the default template "FormMain.html".
    if (!className_.empty() && className_[0] == 'T') return className_.substr(1);
    return className_;
}

void TIWAppForm::Show()
{
    // The form becomes the active one before its OnShow handler runs.
    if (application_ != nullptr) application_->SetActiveForm(this);
    DoShow();
}

void TIWAppForm::Release()
{
    released_ = true;
    if (application_ != nullptr) application_->FormReleased(this);
}

void TIWAppForm::AddToInitProc(const std::string& script)
{
    // Without an application the script is dropped.
    if (application_ != nullptr) application_->AddToInitProc(script);
}

void TIWAppForm::RegisterCallBack(const std::string& name, TCallBackProc proc, std::string contentType)
{
    // A second registration under the same name replaces the first.
    callBacks_[name] = TCallBack{std::move(proc), std::move(contentType)};
}

const TIWAppForm::TCallBack* TIWAppForm::FindCallBack(const std::string& name) const
{
    auto it = callBacks_.find(name);
    return it == callBacks_.end() ? nullptr : &it->second;
}

TIWControl* TIWAppForm::FindControl(const std::string& name) const
{
    // The map is keyed by each control's HTMLName(), so a control is found only when its
    // HTMLName() equals the upper-cased name asked for.
    auto it = controlsByUpperName_.find(UpperCase(name));
    return it == controlsByUpperName_.end() ? nullptr : it->second;
}

std::function<void()> TIWAppForm::Handler(const std::string& handlerName, const std::string& where) const
{
    // An empty name means no handler: the empty function leaves the event unbound.
    if (handlerName.empty()) return {};
    if (auto it = handlers_.find(handlerName); it != handlers_.end()) return it->second;
    // A name found among the tag handlers gets its own message, since a tag handler cannot serve
    // as an event handler.
    if (tagHandlers_.count(handlerName) != 0)
        throw EFormBindError("form " + FormName() + ": " + where + " names handler \"" + handlerName +
                             "\", which is a tag handler, not an event handler");
    throw EFormBindError("form " + FormName() + ": " + where + " names handler \"" + handlerName + "\", which " +
                         className_ + " does not register");
}

void TIWAppForm::Load(const TFormText& text)
{
    if (text.className != className_)
        throw EFormBindError("form " + FormName() + ": the form text is for class " + text.className + ", not " + className_);
    // Set before the settings so that the template processor's Templates Default, read later in
    // CreateControls, can replace it.
    templateFile_ = FormName() + ".html";
    try {
        // Each key must be a known form setting; RenderInvisibleControls and ShowHint are only
        // checked to be true or false and are not kept.
        for (const auto& [key, value] : text.settings.items()) {
            if (key == "Title") title_ = settings::Text(value);
            else if (key == "LockUntilLoaded") lockUntilLoaded_ = settings::Bool(value);
            else if (key == "LockOnSubmit") lockOnSubmit_ = settings::Bool(value);
            else if (key == "RenderInvisibleControls" || key == "ShowHint") settings::Bool(value);
            else if (key == "OnCreate") onCreate_ = Handler(settings::Text(value), "OnCreate");
            else if (key == "OnShow") onShow_ = Handler(settings::Text(value), "OnShow");
            else if (key == "OnRefreshForm") onRefreshForm_ = Handler(settings::Text(value), "OnRefreshForm");
            else if (key == "OnDestroy") onDestroy_ = Handler(settings::Text(value), "OnDestroy");
            else throw EFormBindError("form " + FormName() + ": unknown form setting \"" + key + "\"");
        }
    } catch (const std::invalid_argument& e) {
        // Errors of the settings readers get the form name added.
        throw EFormBindError("form " + FormName() + ": form setting: " + e.what());
    }
    CreateControls(text);
    BindFields();
}

void TIWAppForm::CreateControls(const TFormText& text)
{
    for (const auto& component : text.components) {
        const std::string where = "component " + component.name;
        // The template processor is no control: its settings go into the form itself and it enters
        // no control list.
        if (component.type == "TIWTemplateProcessorHTML") {
            LoadTemplateProcessor(component);
            continue;
        }
        auto control = NewControl(component.type, this, component.name);
        if (!control) throw EFormBindError("form " + FormName() + ": " + where + ": unknown type \"" + component.type + "\"");
        // The duplicate check comes before the settings load; a control that throws while loading
        // is freed by its unique_ptr and never registered.
        if (controlsByUpperName_.count(control->HTMLName()) != 0)
            throw EFormBindError("form " + FormName() + ": " + where + ": the name is used twice");
        for (const auto& [key, value] : component.settings.items()) {
            try {
                // Event keys are those AsyncEventByFormKey knows; the event must be one the
                // control supports, and an empty handler name leaves it unbound.
                if (const TAsyncEventNames* names = AsyncEventByFormKey(key)) {
                    const TAsyncEvent event = names->event;
                    const auto supported = control->SupportedEvents();
                    if (std::find(supported.begin(), supported.end(), event) == supported.end())
                        throw EFormBindError("form " + FormName() + ": " + where + ": a " + component.type +
                                             " has no event " + key);
                    if (auto handler = Handler(settings::Text(value), where + " " + key)) control->BindEvent(event, handler);
                } else if (!control->LoadSetting(key, value)) {
                    throw EFormBindError("form " + FormName() + ": " + where + ": unknown setting \"" + key + "\"");
                }
            } catch (const std::invalid_argument& e) {
                throw EFormBindError("form " + FormName() + ": " + where + ": setting \"" + key + "\": " + e.what());
            }
        }
        // Registered only after every setting has loaded; controlOrder_ keeps declaration order
        // for ClearControlChanges, and controls_ owns the control.
        controlsByUpperName_[control->HTMLName()] = control.get();
        controlOrder_.push_back(control.get());
        controls_.push_back(std::move(control));
    }
}

void TIWAppForm::LoadTemplateProcessor(const TComponentText& component)
{
    const std::string where = "component " + component.name;
    try {
        for (const auto& [key, value] : component.settings.items()) {
            // TagType accepts only "ttIntraWeb"; MasterFormTag and RenderStyles are only checked
            // to be true or false and are not kept.
            if (key == "MasterTemplate") masterTemplate_ = settings::Text(value);
            else if (key == "MasterFormTag" || key == "RenderStyles") settings::Bool(value);
            else if (key == "TagType") settings::Choice(value, {"ttIntraWeb"});
            else if (key == "Templates") {
                if (!value.is_object()) throw std::invalid_argument("expected an object");
                for (const auto& [option, v] : value.items()) {
                    // Templates may hold only "Default"; an empty Default keeps FormName() +
                    // ".html".
                    if (option != "Default") throw std::invalid_argument("unknown template option \"" + option + "\"");
                    if (!settings::Text(v).empty()) templateFile_ = settings::Text(v);
                }
            } else if (key == "OnUnknownTag") {
                const std::string name = settings::Text(value);
                // An empty name leaves the form without a tag handler; the continue moves on to
                // the next setting.
                if (name.empty()) continue;
                auto it = tagHandlers_.find(name);
                if (it == tagHandlers_.end())
                    throw EFormBindError("form " + FormName() + ": " + where + " OnUnknownTag names handler \"" + name +
                                         "\", which " + className_ + " does not register as a tag handler");
                onUnknownTag_ = it->second;
            } else if (key == "OnAfterProcess") {
                throw EFormBindError("form " + FormName() + ": " + where + ": OnAfterProcess is not supported");
            } else {
                throw EFormBindError("form " + FormName() + ": " + where + ": unknown setting \"" + key + "\"");
            }
        }
    } catch (const std::invalid_argument& e) {
        throw EFormBindError("form " + FormName() + ": " + where + ": " + e.what());
    }
}

void TIWAppForm::BindFields()
{
    for (const auto& binding : fieldBindings_) {
        TIWControl* control = FindControl(binding.name);
        // FindControl ignores case, so the exact-case check on Name() makes a binding spell the
        // name as the form text does.
        if (control == nullptr || control->Name() != binding.name)
            throw EFormBindError("form " + FormName() + ": " + className_ + " binds component \"" + binding.name +
                                 "\", which the form text does not declare");
        // assign returns false when the control is not of the type the field expects.
        if (!binding.assign(control))
            throw EFormBindError("form " + FormName() + ": component " + binding.name + " is a " + control->TypeName() +
                                 ", not the type " + className_ + " binds");
    }
}

// Each Do method does nothing when its setting named no handler.
void TIWAppForm::DoCreate() { if (onCreate_) onCreate_(); }
void TIWAppForm::DoShow() { if (onShow_) onShow_(); }
void TIWAppForm::DoRefreshForm() { if (onRefreshForm_) onRefreshForm_(); }
void TIWAppForm::DoDestroy() { if (onDestroy_) onDestroy_(); }

void TIWAppForm::UnknownTag(const std::string& name, std::string& value) const
{
    // Cleared first, so a tag with no handler, or one the handler leaves alone, yields empty text.
    value.clear();
    if (onUnknownTag_) onUnknownTag_(name, value);
}

void TIWAppForm::ClearControlChanges()
{
    // Goes over the controls in declaration order.
    for (auto* control : controlOrder_) control->ClearChanges();
}

}  // namespace vs
