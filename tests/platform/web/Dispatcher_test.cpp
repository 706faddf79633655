// The request handler on its own, without a socket: the routes and their answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "WebTestForms.h"
#include "platform/web/FormText.h"
#include "platform/web/WebDispatcher.h"

using namespace vs;
using namespace vs::test;

namespace {

class Dispatcher : public ::testing::Test {
protected:
    Dispatcher() : store(TSessionLimits{}), dispatcher(controller, [] { return std::make_unique<TfrmTeste>(); }, store, Settings()) {}

    static TDispatcherSettings Settings()
    {
        TDispatcherSettings s;
        s.formsFolder = VS_WEB_TEST_DIR "/forms";
        s.templatesFolder = VS_WEB_TEST_DIR "/templates";
        s.wwwrootFolder = VS_SOURCE_DIR "/templates/wwwroot";
        s.nodeModulesFolder = VS_SOURCE_DIR "/node_modules";
        s.nodePackages = {"jquery"};
        s.usersFolder = VS_WEB_TEST_DIR "/templates";
        return s;
    }

    // A request of the browser that keeps `cookie` (the session cookie's last value).
    http::Response Call(const std::string& method, const std::string& target, const std::string& body = "",
                        bool secure = false)
    {
        http::Request request;
        request.method = method;
        request.target = target;
        request.body = body;
        request.secure = secure;
        if (!body.empty()) request.headers.emplace_back("content-type", "application/x-www-form-urlencoded");
        if (!cookie.empty()) request.headers.emplace_back("cookie", "outro=1; vs_session=" + cookie);
        http::Response response = dispatcher.Handle(request);
        // A browser reads the body as one text, however it was sent.
        if (!response.pieces.empty()) response.body = response.BodyText();
        for (const auto& [name, value] : response.headers) {
            std::smatch set;
            if (name == "Set-Cookie" && std::regex_search(value, set, std::regex("^vs_session=([^;]+)")))
                cookie = set[1].str();
        }
        return response;
    }
    std::string cookie;

    // A new session's page address; its track number is kept for Head.
    std::string NewPage()
    {
        const std::string page = Call("GET", "/").Header("Location");
        std::smatch track;
        const std::string drawn = Call("GET", page).body;
        EXPECT_TRUE(std::regex_search(drawn, track, std::regex("\"track\":(\\d+)")));
        track_ = track[1].str();
        return page;
    }

    // The start of the next event's body: a click on BTNAPLICAR (or `control`'s `event`)
    // with the page's track number and a sequence number above the ones sent before.
    std::string Head(const std::string& control = "BTNAPLICAR", const std::string& event = "click")
    {
        return "vs_track=" + track_ + "&vs_seq=" + std::to_string(++sequence_) + "&vs_control=" + control +
               "&vs_event=" + event;
    }
    std::string track_;
    unsigned long long sequence_ = 0;

    TTestServerController controller;
    TSessionStore store;
    TWebDispatcher dispatcher;
};

}  // namespace

TEST_F(Dispatcher, NewSessionDrawAndEventWithoutASocket)
{
    const auto created = Call("GET", "/");
    ASSERT_EQ(created.status, 302u);
    const std::string page = created.Header("Location");
    ASSERT_TRUE(std::regex_match(page, std::regex("/[A-Za-z0-9_-]{32}/")));
    EXPECT_EQ(store.Count(), 1u);

    const auto drawn = Call("GET", page);
    ASSERT_EQ(drawn.status, 200u);
    EXPECT_EQ(drawn.Header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(drawn.Header("Cache-Control"), "no-store");
    EXPECT_EQ(drawn.Header("Referrer-Policy"), "same-origin");  // the address holds the session id
    std::smatch track;
    ASSERT_TRUE(std::regex_search(drawn.body, track, std::regex("\"track\":(\\d+)")));

    const auto event = Call("POST", page + "event", "vs_track=" + track[1].str() + "&vs_seq=1&vs_control=BTNAPLICAR&vs_event=click&EDTNOME=Ana");
    ASSERT_EQ(event.status, 200u) << event.body;
    const auto reply = nlohmann::json::parse(event.body);
    EXPECT_EQ(reply["focus"], "EDTVALOR");
}

// The user session gives back what a request borrowed (its database connection) when
// the request ends, whichever way it ends.
TEST_F(Dispatcher, EveryRequestOfASessionEndsByTellingItsUserSession)
{
    const std::string page = NewPage();
    auto* data = dynamic_cast<TTestUserSession*>(store.Find(page.substr(1, 32))->Application().Data());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->RequestsEnded, 1);  // the draw that started the session
    EXPECT_EQ(Call("POST", page + "event", Head()).status, 200u);
    EXPECT_EQ(Call("POST", page + "event", "vs_track=999&vs_seq=9&vs_control=BTNAPLICAR&vs_event=click").status, 409u);
    EXPECT_EQ(Call("GET", page + "callback/Muda").status, 200u);
    EXPECT_EQ(Call("GET", page + "callback/NaoHa").status, 404u);
    EXPECT_EQ(data->RequestsEnded, 5);
    Call("GET", "/vsweb.js");
    EXPECT_EQ(data->RequestsEnded, 5);  // not a request of the session
}

TEST_F(Dispatcher, RoutesAnswerBadRequestsClearly)
{
    const std::string page = Call("GET", "/").Header("Location");
    const struct {
        std::string method, target;
        unsigned status;
    } cases[] = {
        {"POST", "/", 405},
        {"GET", page + "event", 405},
        {"DELETE", page, 405},
        {"GET", "/%zz", 400},
        {"GET", "/%ff", 400},
        {"GET", "/../CMakeLists.txt", 400},
        {"GET", page + "../../CMakeLists.txt", 400},
        {"GET", "/assets/../../CMakeLists.txt", 400},
        {"GET", "/nada.css", 404},
        {"GET", "/node_modules/playwright-core/package.json", 404},
        {"GET", "/node_modules/jquery/../../package.json", 400},
        {"POST", "/vsweb.js", 405},
        {"GET", "/vsweb.js", 200},
        {"GET", page + "vsweb.js", 200},
        {"GET", page.substr(0, page.size() - 1), 301},
        {"GET", page + "callback/NaoHa", 404},
    };
    for (const auto& c : cases) EXPECT_EQ(Call(c.method, c.target).status, c.status) << c.method << " " << c.target;
}

// Only the browser that holds the session's cookie reaches the session; any other gets
// a session of its own, through a page that moves on to it (a redirect coming from
// another site would arrive without the strict cookie, again and again).
TEST_F(Dispatcher, ASessionAnswersOnlyTheBrowserHoldingItsCookie)
{
    const auto created = Call("GET", "/");
    const std::string page = created.Header("Location");
    std::vector<std::string> cookies;
    for (const auto& [name, value] : created.headers)
        if (name == "Set-Cookie") cookies.push_back(value);
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_TRUE(std::regex_match(cookies[0], std::regex("vs_session=[A-Za-z0-9_-]{32}; Path=" + page +
                                                        "; HttpOnly; SameSite=Strict")))
        << cookies[0];
    EXPECT_EQ(Call("GET", page).status, 200u);
    const std::string own = cookie;
    EXPECT_NE(Call("GET", "/", "", true).Header("Set-Cookie").find("; Secure"), std::string::npos);

    // The forged value differs from the real one in its first character, whatever that is.
    const std::string forged = (own[0] == 'x' ? "y" : "x") + own.substr(1);
    for (const std::string& other : {std::string(), forged}) {
        cookie = other;
        const auto drawn = Call("GET", page);
        EXPECT_EQ(drawn.status, 200u);
        EXPECT_NE(drawn.body.find("<meta http-equiv=\"refresh\" content=\"0;url=/"), std::string::npos);
        EXPECT_EQ(drawn.body.find(page), std::string::npos);  // a new session, not this one
        cookie = other;
        const auto event = Call("POST", page + "event", "vs_track=1&vs_seq=1&vs_control=BTNAPLICAR&vs_event=click");
        EXPECT_EQ(event.status, 404u);
        EXPECT_EQ(nlohmann::json::parse(event.body)["redirect"], "/");
        cookie = other;
        EXPECT_EQ(Call("GET", page + "callback/Dados").status, 404u);
    }
    EXPECT_EQ(store.Count(), 4u);  // two sessions at "/" and one per page request without the cookie
    cookie = own;
    EXPECT_EQ(Call("GET", page).status, 200u);
}

TEST_F(Dispatcher, AComboIndexOutOfRangeLeavesEveryPostedValueUnapplied)
{
    const std::string page = NewPage();

    // The edit's value comes before the bad one: the whole event is refused, with a
    // sentence for the user and the focus on the control.
    const auto answer = Call("POST", page + "event", Head() + "&EDTNOME=Parcial&CMBSTATUS=7");
    EXPECT_EQ(answer.status, 400u);
    EXPECT_EQ(answer.body, R"({"error":"A opção escolhida não está na lista.","focus":"CMBSTATUS"})");

    const auto event = Call("POST", page + "event", Head());
    ASSERT_EQ(event.status, 200u) << event.body;
    EXPECT_EQ(nlohmann::json::parse(event.body)["updates"].back()["text"], "Olá,  <b>");
}

// A number edit takes any posted text; only the events that read one it refuses fail,
// with its sentence and the focus on it (an answer, not an HTTP error: the user's typing
// is no fault of the request), and nothing they would have sent goes out.
TEST_F(Dispatcher, AnEditHoldingARefusedNumberFailsOnlyTheEventsThatReadIt)
{
    const std::string page = NewPage();
    const struct {
        std::string control, event, fields, error;
    } refused[] = {
        {"EDTQTD", "change", "&EDTQTD=1.5", "Digite um número inteiro, só com algarismos."},
        {"EDTQTD", "change", "&EDTQTD=1e3", "Digite um número inteiro, só com algarismos."},
        {"EDTQTD", "change", "&EDTQTD=1000", "Digite um número de 0 a 999."},
        {"BTNAPLICAR", "click", "&EDTVALOR=18,555", "Digite no máximo 2 casas decimais."},
        {"BTNAPLICAR", "click", "&EDTVALOR=1.234,56",
         "Digite um número, com vírgula antes das casas decimais (por exemplo: 18,5)."},
    };
    for (const auto& r : refused) {
        const std::string focus = r.fields.substr(1, r.fields.find('=') - 1);
        const auto answer = Call("POST", page + "event", Head(r.control, r.event) + r.fields);
        EXPECT_EQ(answer.status, 200u) << r.fields;
        EXPECT_EQ(answer.body, nlohmann::ordered_json({{"error", r.error}, {"focus", focus}}).dump()) << r.fields;
    }

    // The click reads the name and the value, not the quantity: it runs with the quantity
    // still refused, and the next event of the quantity's own still fails.
    auto event = Call("POST", page + "event", Head() + "&EDTNOME=Ana&EDTVALOR=2&EDTQTD=1.5");
    ASSERT_EQ(event.status, 200u) << event.body;
    const auto reply = nlohmann::json::parse(event.body);
    EXPECT_EQ(reply["updates"][1], nlohmann::json::parse(R"({"id":"EDTVALOR","value":"4"})"));
    EXPECT_EQ(reply["updates"].back()["text"], "Olá, Ana <b>");
    EXPECT_EQ(reply["alerts"], nlohmann::json::parse(R"(["Aviso!"])"));
    EXPECT_EQ(Call("POST", page + "event", Head("EDTQTD", "change")).body.rfind("{\"error\":", 0), 0u);

    // Mended, it reads again.
    event = Call("POST", page + "event", Head("EDTQTD", "change") + "&EDTQTD=15");
    ASSERT_EQ(event.status, 200u) << event.body;
    EXPECT_EQ(nlohmann::json::parse(event.body)["updates"].back()["text"], "qtd=15");
}

TEST_F(Dispatcher, NumberEditsTakeTheDecimalCommaAndTheServersOwnText)
{
    const std::string page = NewPage();

    auto event = Call("POST", page + "event", Head() + "&EDTVALOR=+18,5+&EDTQTD=");
    ASSERT_EQ(event.status, 200u) << event.body;
    EXPECT_EQ(nlohmann::json::parse(event.body)["updates"][1], nlohmann::json::parse(R"({"id":"EDTVALOR","value":"37"})"));

    // A text the server wrote passes even where the rules would refuse it from the user.
    ASSERT_EQ(Call("GET", page + "callback/Muda").body, "ok");
    ASSERT_EQ(Call("POST", page + "event", Head()).status, 200u);  // sends EDTQTD=5000 to the browser
    event = Call("POST", page + "event", Head("EDTQTD", "change") + "&EDTQTD=5000");
    EXPECT_EQ(event.status, 200u) << event.body;
    EXPECT_EQ(Call("POST", page + "event", Head("EDTQTD", "change") + "&EDTQTD=5001").body,
              R"({"error":"Digite um número de 0 a 999.","focus":"EDTQTD"})");
    // The browser may show the server's text again after a refused one.
    event = Call("POST", page + "event", Head("EDTQTD", "change") + "&EDTQTD=5000");
    EXPECT_FALSE(nlohmann::json::parse(event.body).contains("error")) << event.body;
}

namespace {

bool segundoFreed = false;

class TfrmSegundoVigiado : public TfrmSegundo {
public:
    ~TfrmSegundoVigiado() override { segundoFreed = true; }
};

// Its OnCreate opens and shows another form, then fails.
class TfrmFalhaAoCriar : public TfrmTeste {
public:
    TfrmFalhaAoCriar() { RegisterHandler("frmTesteCreate", &TfrmFalhaAoCriar::Create); }

private:
    void Create()
    {
        WebApplication()->CreateForm([] { return std::make_unique<TfrmSegundoVigiado>(); })->Show();
        throw std::runtime_error("OnCreate falhou");
    }
};

}  // namespace

TEST(FormLifetime, AFormFailingInOnCreateTakesOnlyItselfAway)
{
    TFormTextCache texts(VS_WEB_TEST_DIR "/forms");
    TIWApplication application("sessao");
    application.SetFormTexts(&texts);
    TCurrentApplicationScope scope(&application);
    segundoFreed = false;

    EXPECT_THROW(application.CreateForm([] { return std::make_unique<TfrmFalhaAoCriar>(); }), std::runtime_error);
    ASSERT_FALSE(segundoFreed) << "the form shown during the failed OnCreate was freed while active";
    ASSERT_NE(application.ActiveForm(), nullptr);
    EXPECT_EQ(application.ActiveForm()->FormName(), "frmSegundo");
}
