/*
 * Test fixtures for the web layer. A controller whose new-session hook gives each session a
 * TTestUserSession. Two forms that bind controls and register event handlers, callbacks and
 * template-tag handlers by name. Handlers reach per-session state through TestSession().
 * Cross-session observations go into the static atomics of TWebProbe, which tests read and clear
 * with Reset().
 */
#include "WebTestForms.h"

#include <chrono>
#include <stdexcept>

#include "platform/web/IWApplication.h"

namespace vs::test {

std::atomic<int> TWebProbe::sessionsCreated{0};
std::atomic<int> TWebProbe::sessionsFreed{0};
std::atomic<bool> TWebProbe::dataWasNullDuringCreation{false};
std::atomic<bool> TWebProbe::freedOnRequestThread{false};
std::atomic<int> TWebProbe::eventsRunning{0};
std::atomic<int> TWebProbe::maxEventsRunning{0};
std::atomic<bool> TWebProbe::holdSlowEvents{false};

void TWebProbe::Reset()
{
    sessionsCreated = 0;
    sessionsFreed = 0;
    dataWasNullDuringCreation = false;
    eventsRunning = 0;
    maxEventsRunning = 0;
    holdSlowEvents = false;
}

TTestUserSession::TTestUserSession()
{
    // The session is bound while its data object is made, but holds no data yet.
    TWebProbe::dataWasNullDuringCreation = WebApplication() != nullptr && WebApplication()->Data() == nullptr;
    ++TWebProbe::sessionsCreated;
}

// Every destructor counts here, so sessionsCreated minus sessionsFreed gives the sessions still
// alive.
TTestUserSession::~TTestUserSession() { ++TWebProbe::sessionsFreed; }

TTestUserSession& TestSession()
{
    // dynamic_cast yields null when the data is of another type, so a missing application and
    // foreign data both end in the throw below.
    auto* session = WebApplication() == nullptr ? nullptr : dynamic_cast<TTestUserSession*>(WebApplication()->Data());
    if (session == nullptr) throw std::logic_error("no test session on this thread");
    return *session;
}

TTestServerController::TTestServerController()
{
    // The chained assignment gives all three names the same text.
    AppName = Description = DisplayName = "Teste";
    Address = "127.0.0.1";
    Port = 0;
    BackButtonOptions.WarningMessage = "Recurso não disponível";
    SessionOptions.SessionTimeout = 60;
    SessionOptions.RestartExpiredSession = true;
    SessionOptions.LockTimeout = 450;
    // The lambda captures this, so the controller must outlive any session creation that runs it.
    BindNewSession([this](TIWApplication& session) { NewSession(session); });
}

void TTestServerController::NewSession(TIWApplication& session)
{
    // The session object is built before SetData stores it, which is why its constructor still
    // sees Data() as null.
    session.SetData(std::make_unique<TTestUserSession>());
}

TfrmTeste::TfrmTeste() : TIWAppForm("TfrmTeste")
{
    // Each name ties a control to the member pointer that the handlers below use.
    BindComponent("edtNOME", edtNOME);
    BindComponent("edtVALOR", edtVALOR);
    BindComponent("edtQTD", edtQTD);
    BindComponent("cmbSTATUS", cmbSTATUS);
    BindComponent("memOBS", memOBS);
    BindComponent("lblMSG", lblMSG);
    BindComponent("lblHTML", lblHTML);
    BindComponent("btnAplicar", btnAplicar);
    // Handlers are found by these event names, so a renamed event needs its string changed here
    // too.
    RegisterHandler("frmTesteCreate", &TfrmTeste::frmTesteCreate);
    RegisterHandler("frmTesteRefreshForm", &TfrmTeste::frmTesteRefreshForm);
    RegisterHandler("btnAplicarAsyncClick", &TfrmTeste::btnAplicarAsyncClick);
    RegisterHandler("edtNOMEAsyncChange", &TfrmTeste::edtNOMEAsyncChange);
    RegisterHandler("edtQTDAsyncChange", &TfrmTeste::edtQTDAsyncChange);
    RegisterHandler("btnIrAsyncClick", &TfrmTeste::btnIrAsyncClick);
    RegisterHandler("btnNadaAsyncClick", &TfrmTeste::btnNadaAsyncClick);
    RegisterHandler("btnSairAsyncClick", &TfrmTeste::btnSairAsyncClick);
    RegisterHandler("btnLentoAsyncClick", &TfrmTeste::btnLentoAsyncClick);
    RegisterHandler("btnErroAsyncClick", &TfrmTeste::btnErroAsyncClick);
    RegisterHandler("btnEntrarAsyncClick", &TfrmTeste::btnEntrarAsyncClick);
    RegisterHandler("btnAlternaAsyncClick", &TfrmTeste::btnAlternaAsyncClick);
    RegisterHandler("IWTemplateProcessorHTML1UnknownTag", &TfrmTeste::TagHandler);
}

void TfrmTeste::frmTesteCreate()
{
    // Field values are pasted into the JSON unquoted for draw and quoted for busca, e.g. draw=3,
    // search[value]=ab gives {"draw": 3, "busca": "ab"}.
    RegisterCallBack("Dados", [](const TNameValueList& fields) {
        return "{\"draw\": " + fields.Values("draw") + ", \"busca\": \"" + fields.Values("search[value]") + "\"}";
    }, "application/json; charset=utf-8");
    RegisterCallBack("Bytes", [this](const TNameValueList&) {
        lblMSG->SetCaption("a\xff");  // not UTF-8
        return std::string("ok");
    });
    RegisterCallBack("Entra", [](const TNameValueList& fields) {
        const std::string usuario = fields.Values("usuario");
        TestSession().Usuario = usuario.empty() ? "ana" : usuario;
        return std::string("ok");
    });
    // Changes two edits from inside a callback rather than an event.
    RegisterCallBack("Muda", [this](const TNameValueList&) {
        edtNOME->SetText("DO CALLBACK");
        edtQTD->SetText("5000");  // above the edit's maximum: still the server's own text
        return std::string("ok");
    });
}

// The count is shown by the "Atualizacoes" tag in TagHandler.
void TfrmTeste::frmTesteRefreshForm() { ++TestSession().Refreshes; }

// Changes a few controls and uses every output channel, in a known order.
void TfrmTeste::btnAplicarAsyncClick()
{
    // The trailing <b> is plain caption text, so the rendered label shows how markup in captions
    // is emitted.
    lblMSG->SetCaption("Olá, " + edtNOME->Text() + " <b>");
    edtNOME->SetCss("form-control ok");
    // Doubles the number, e.g. 3 becomes 6.
    edtVALOR->SetNumber(edtVALOR->AsNumber() * 2);
    // Init-proc and response-script calls alternate (init1, reply1, reply2, init2), so each
    // channel's own order can be checked.
    AddToInitProc("init1();");
    WebApplication()->CallBackResponse().AddJavaScriptToExecute("reply1();");
    WebApplication()->ExecuteJS("reply2();");
    AddToInitProc("init2();");
    edtVALOR->SetFocus();
    WebApplication()->ShowMessage("Aviso!");
}

// Copies each change of the name into the session, where later requests can read it.
void TfrmTeste::edtNOMEAsyncChange() { TestSession().Chave = edtNOME->Text(); }

void TfrmTeste::edtQTDAsyncChange() { lblMSG->SetCaption("qtd=" + EditNumberText(edtQTD->AsNumber())); }

void TfrmTeste::btnIrAsyncClick()
{
    // The current form is released before the next one is created and shown; the script added
    // afterwards still goes out with this response.
    Release();
    TIWAppForm* next = WebApplication()->CreateForm([] { return std::make_unique<TfrmSegundo>(); });
    next->Show();
    AddToInitProc("depoisDeNavegar();");
}

void TfrmTeste::btnNadaAsyncClick() { Release(); }

// What a sign-in does to the session: a new id; the page stays.
void TfrmTeste::btnEntrarAsyncClick()
{
    WebApplication()->RenewSessionId();
    lblMSG->SetCaption("entrou");
}

// A toggle: run twice, it ends where it began.
void TfrmTeste::btnAlternaAsyncClick() { lblMSG->SetCaption(lblMSG->Caption() == "ligado" ? "desligado" : "ligado"); }

void TfrmTeste::btnSairAsyncClick()
{
    Release();
    // Release comes first, then the whole application is ended.
    WebApplication()->Terminate();
}

void TfrmTeste::btnLentoAsyncClick()
{
    // Records the peak number of overlapping runs. E.g. if two clicks overlap, the first raises
    // the peak from 0 to 1 and the second from 1 to 2. On failure, compare_exchange_weak reloads
    // seen, and the loop stops once another thread has stored an equal or higher peak.
    const int running = ++TWebProbe::eventsRunning;
    int seen = TWebProbe::maxEventsRunning;
    while (running > seen && !TWebProbe::maxEventsRunning.compare_exchange_weak(seen, running)) {
    }
    // The 300 ms pause keeps each run long enough for concurrent clicks to overlap.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Held at most 5 s, so that a server that wrongly waits for this event still answers.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (TWebProbe::holdSlowEvents && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Decremented before the edit changes; each finished run appends one "+", so n runs add n of
    // them.
    --TWebProbe::eventsRunning;
    edtNOME->SetText(edtNOME->Text() + "+");
}

void TfrmTeste::btnErroAsyncClick()
{
    // The script is queued before the exception, so the response carries it only if output from a
    // failed event is kept.
    AddToInitProc("naoDeveSair();");
    throw std::runtime_error("falha de teste");
}

void TfrmTeste::TagHandler(const std::string& name, std::string& value)
{
    // Vazio appends the incoming value in brackets, e.g. "x" becomes "x[x]" and empty becomes
    // "[]"; other tags are left unchanged.
    if (name == "Titulo") value = "Página <de> teste";
    else if (name == "Atualizacoes") value = std::to_string(TestSession().Refreshes);
    else if (name == "Vazio") value += "[" + value + "]";
}

TfrmSegundo::TfrmSegundo() : TIWAppForm("TfrmSegundo")
{
    RegisterHandler("frmSegundoShow", &TfrmSegundo::frmSegundoShow);
    RegisterHandler("IWTemplateProcessorHTML1UnknownTag", &TfrmSegundo::TagHandler);
}

// Focuses the edit named edtCODIGO each time the form is shown.
void TfrmSegundo::frmSegundoShow() { FindControlAs<TIWEdit>("edtCODIGO")->SetFocus(); }

void TfrmSegundo::TagHandler(const std::string& name, std::string& value)
{
    // Only AppTitulo is filled; any other tag keeps its value.
    if (name == "AppTitulo") value = "Mestre";
}

}  // namespace vs::test
