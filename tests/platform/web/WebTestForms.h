#pragma once
// Small forms, a server controller and a user session for the web layer's tests. The
// forms' texts and templates live in tests/platform/web/forms and templates.

#include <atomic>
#include <string>
#include <thread>

#include "platform/web/IWAppForm.h"
#include "platform/web/IWButton.h"
#include "platform/web/IWComboBox.h"
#include "platform/web/IWEdit.h"
#include "platform/web/IWLabel.h"
#include "platform/web/IWMemo.h"
#include "platform/web/IWServerControllerBase.h"
#include "platform/web/IWUserSessionBase.h"

namespace vs::test {

// What the tests observe from inside the sessions.
struct TWebProbe {
    static std::atomic<int> sessionsCreated;
    static std::atomic<int> sessionsFreed;
    static std::atomic<bool> dataWasNullDuringCreation;
    static std::atomic<bool> freedOnRequestThread;
    static std::atomic<int> eventsRunning;
    static std::atomic<int> maxEventsRunning;
    static std::atomic<bool> holdSlowEvents;  // the slow event lasts while it is set (5 s at most)
    static void Reset();
};

class TTestUserSession : public TIWUserSessionBase {
public:
    TTestUserSession();
    ~TTestUserSession() override;
    std::string SignedInUser() const override { return Usuario; }
    void RequestEnded() override { ++RequestsEnded; }
    std::string Chave;
    int Refreshes = 0;
    std::string Usuario;  // set by the callback "Entra" (its field "usuario", else "ana")
    int RequestsEnded = 0;
};

TTestUserSession& TestSession();

// Settings in code, no form text; OnNewSession creates a TTestUserSession.
class TTestServerController : public TIWServerControllerBase {
public:
    TTestServerController();
    void NewSession(TIWApplication& session);
};

// The main test form: every control kind, both script channels, focus, alert,
// navigation, termination, a slow event and a failing one, a named callback.
class TfrmTeste : public TIWAppForm {
public:
    TfrmTeste();

    TIWEdit* edtNOME = nullptr;
    TIWEdit* edtVALOR = nullptr;
    TIWEdit* edtQTD = nullptr;
    TIWComboBox* cmbSTATUS = nullptr;
    TIWMemo* memOBS = nullptr;
    TIWLabel* lblMSG = nullptr;
    TIWLabel* lblHTML = nullptr;
    TIWButton* btnAplicar = nullptr;

private:
    void frmTesteCreate();
    void frmTesteRefreshForm();
    void btnAplicarAsyncClick();
    void edtNOMEAsyncChange();
    void edtQTDAsyncChange();
    void btnIrAsyncClick();
    void btnNadaAsyncClick();
    void btnSairAsyncClick();
    void btnLentoAsyncClick();
    void btnErroAsyncClick();
    void btnEntrarAsyncClick();
    void btnAlternaAsyncClick();
    void TagHandler(const std::string& name, std::string& value);
};

// A second page, drawn inside a master template.
class TfrmSegundo : public TIWAppForm {
public:
    TfrmSegundo();

private:
    void frmSegundoShow();
    void TagHandler(const std::string& name, std::string& value);
};

}  // namespace vs::test
