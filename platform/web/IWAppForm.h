#pragma once
// Base of every page: a form created from its form text (forms/<class without "T">.json),
// drawn from its template (templates/<class without "T">.html, optionally inside a
// master template), with controls, event handlers bound by name, named callbacks and a
// start-up script.
//
// A page class declares, in its constructor and nothing else, the controls it keeps a
// pointer to and the handlers that its form text may bind:
//
//     TfrmAcesso::TfrmAcesso() : TIWAppForm("TfrmAcesso")
//     {
//         BindComponent("btnAcessar", btnAcessar);
//         RegisterHandler("btnAcessarAsyncClick", &TfrmAcesso::btnAcessarAsyncClick);
//         RegisterHandler("frmAcessoShow", &TfrmAcesso::frmAcessoShow);
//     }
//
// A derived page registers a handler under the same name to replace the base's binding
// (and calls the base's method itself when it should run too). The layer builds each
// registered form once at start-up: a form text that names a handler the class did not
// register, or a control the class binds that the text lacks, stops the server with the
// names in the message. Work that needs the session belongs in OnCreate, not the
// constructor.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/web/IWControl.h"
#include "platform/web/NameValueList.h"

namespace vs {

class TIWApplication;
class TFormText;
struct TComponentText;

class EFormBindError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIWAppForm {
public:
    explicit TIWAppForm(std::string className);
    TIWAppForm(const TIWAppForm&) = delete;
    TIWAppForm& operator=(const TIWAppForm&) = delete;
    virtual ~TIWAppForm();

    const std::string& ClassName() const { return className_; }
    // The class name without its leading "T": the name of the form text and template.
    std::string FormName() const;
    // The session's web application that owns the form (null before it is created in one).
    TIWApplication* WebApplication() const { return application_; }

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& value) { title_ = value; }
    bool LockUntilLoaded() const { return lockUntilLoaded_; }
    bool LockOnSubmit() const { return lockOnSubmit_; }

    // Makes this the page that the session draws; runs OnShow.
    void Show();
    // Lets the form go: it is freed (OnDestroy) when the current request is done; when it
    // was the active form, the session has no page until another is shown.
    void Release();
    bool Released() const { return released_; }

    // Appends a script to the page's start-up script: it runs when the page is drawn, or
    // with the reply of the current asynchronous event.
    void AddToInitProc(const std::string& script);

    // A named callback: a request to <session>/callback/<name> while this form is the
    // session's active form gets the routine's text as the whole reply body.
    using TCallBackProc = std::function<std::string(const TNameValueList& fields)>;
    void RegisterCallBack(const std::string& name, TCallBackProc proc,
                          std::string contentType = "text/plain; charset=utf-8");

    // The form's controls in declaration order.
    const std::vector<TIWControl*>& Controls() const { return controlOrder_; }
    TIWControl* FindControl(const std::string& name) const;  // case-insensitive; null if none
    template <class C>
    C* FindControlAs(const std::string& name) const { return dynamic_cast<C*>(FindControl(name)); }

    // ---- used by the layer ------------------------------------------------------------
    struct TCallBack {
        TCallBackProc proc;
        std::string contentType;
    };
    using TTagHandler = std::function<void(const std::string& name, std::string& value)>;
    // Builds controls from the form text and binds fields and handlers; throws
    // EFormBindError naming what does not match.
    void Load(const TFormText& text);
    void AttachTo(TIWApplication* application) { application_ = application; }
    void DoCreate();
    void DoShow();
    void DoRefreshForm();
    void DoDestroy();
    // The tag processor: control tags are drawn by the controls; every other tag goes
    // to OnUnknownTag with the value starting empty; the value lands as HTML.
    void UnknownTag(const std::string& name, std::string& value) const;
    const TCallBack* FindCallBack(const std::string& name) const;
    const std::string& TemplateFile() const { return templateFile_; }
    const std::string& MasterTemplate() const { return masterTemplate_; }
    void ClearControlChanges();

protected:
    template <class C>
    void BindComponent(const std::string& name, C*& field)
    {
        fieldBindings_.push_back({name, [&field, name](TIWControl* control) {
                                      field = dynamic_cast<C*>(control);
                                      return field != nullptr;
                                  }});
    }
    template <class F>
    void RegisterHandler(const std::string& name, void (F::*method)())
    {
        handlers_[name] = [this, method] { (static_cast<F*>(this)->*method)(); };
    }
    template <class F>
    void RegisterHandler(const std::string& name, void (F::*method)(const std::string&, std::string&))
    {
        tagHandlers_[name] = [this, method](const std::string& tag, std::string& value) {
            (static_cast<F*>(this)->*method)(tag, value);
        };
    }

private:
    struct TFieldBinding {
        std::string name;
        std::function<bool(TIWControl*)> assign;
    };
    std::function<void()> Handler(const std::string& handlerName, const std::string& where) const;
    void CreateControls(const TFormText& text);
    void LoadTemplateProcessor(const TComponentText& component);
    void BindFields();

    std::string className_;
    TIWApplication* application_ = nullptr;
    std::string title_;
    bool lockUntilLoaded_ = false;
    bool lockOnSubmit_ = false;
    bool released_ = false;
    std::string templateFile_;
    std::string masterTemplate_;
    std::function<void()> onCreate_, onShow_, onRefreshForm_, onDestroy_;
    TTagHandler onUnknownTag_;
    std::vector<std::unique_ptr<TIWControl>> controls_;
    std::vector<TIWControl*> controlOrder_;
    std::unordered_map<std::string, TIWControl*> controlsByUpperName_;
    std::vector<TFieldBinding> fieldBindings_;
    std::unordered_map<std::string, std::function<void()>> handlers_;
    std::unordered_map<std::string, TTagHandler> tagHandlers_;
    std::unordered_map<std::string, TCallBack> callBacks_;
};

using TFormFactory = std::function<std::unique_ptr<TIWAppForm>()>;

}  // namespace vs
