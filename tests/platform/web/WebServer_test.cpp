// HTTP tests against the real server on an ephemeral port, with the test forms.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "HttpTestClient.h"
#include "WebTestForms.h"
#include "platform/web/WebLog.h"
#include "platform/web/WebServer.h"

using namespace vs;
using namespace vs::test;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

struct TPage {
    std::string url;  // "/<session>/"
    std::string track;
    std::string html;
};

class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TWebProbe::Reset();
        StartServer();
    }
    void TearDown() override { server.reset(); }

    // The test forms on 4 workers; `adjust` changes the options first. A request waits up
    // to `lockTimeout` for its session.
    void StartServer(const std::function<void(TWebServerOptions&)>& adjust = {},
                     std::chrono::milliseconds lockTimeout = 450ms)
    {
        server.reset();
        TWebServerOptions options;
        options.contentFolder = VS_SOURCE_DIR;
        options.formsFolder = VS_WEB_TEST_DIR "/forms";
        options.templatesFolder = VS_WEB_TEST_DIR "/templates";
        options.usersFolder = VS_WEB_TEST_DIR "/templates";
        options.bodyLimit = 64 * 1024;
        options.workerThreads = 4;
        options.extraForms = {[] { return std::make_unique<TfrmSegundo>(); }};
        if (adjust) adjust(options);
        auto controller = std::make_unique<TTestServerController>();
        controller->SessionOptions.LockTimeout = static_cast<int>(lockTimeout.count());
        server = std::make_unique<TWebServer>(std::move(controller), [] { return std::make_unique<TfrmTeste>(); },
                                              options);
        server->Start();
        port = server->Port();
    }

    TPage Draw(const std::string& url)
    {
        const auto drawn = HttpGet(port, url);
        EXPECT_EQ(drawn.status, 200u) << url;
        std::smatch track;
        EXPECT_TRUE(std::regex_search(drawn.body, track, std::regex("\"track\":(\\d+)")));
        return {url, track.size() > 1 ? track[1].str() : "", drawn.body};
    }

    TPage NewPage()
    {
        const auto created = HttpGet(port, "/");
        EXPECT_EQ(created.status, 302u);
        return Draw(created.Header("location"));
    }

    THttpResult Event(const TPage& page, const std::string& control, const std::string& event,
                      const std::string& fields = "")
    {
        return HttpPost(port, page.url + "event",
                        "vs_track=" + page.track + Seq() + "&vs_control=" + control + "&vs_event=" + event + fields);
    }

    // The next event's sequence number as a field: above the ones taken before, and never
    // the same twice when events go out from several threads at once.
    std::string Seq() { return "&vs_seq=" + std::to_string(++sequence); }

    json EventJson(const TPage& page, const std::string& control, const std::string& event, const std::string& fields = "")
    {
        const auto result = Event(page, control, event, fields);
        EXPECT_EQ(result.status, 200u) << result.body;
        EXPECT_EQ(result.Header("content-type"), "application/json; charset=utf-8");
        return json::parse(result.body);
    }

    std::unique_ptr<TWebServer> server;
    unsigned short port = 0;
    std::atomic<unsigned long long> sequence = 0;
};

}  // namespace

namespace {

// Its form text binds a handler that the class does not register.
class TfrmRuim : public TIWAppForm {
public:
    TfrmRuim() : TIWAppForm("TfrmRuim") {}
};

}  // namespace

TEST(WebServerStart, AFormTextNamingAnUnregisteredHandlerStopsTheStart)
{
    TWebServerOptions options;
    options.contentFolder = VS_SOURCE_DIR;
    options.formsFolder = VS_WEB_TEST_DIR "/forms";
    options.templatesFolder = VS_WEB_TEST_DIR "/templates";
    options.extraForms = {[] { return std::make_unique<TfrmRuim>(); }};
    TWebServer server(std::make_unique<TTestServerController>(), [] { return std::make_unique<TfrmTeste>(); }, options);
    try {
        server.Start();
        ADD_FAILURE() << "the server started";
    } catch (const EFormBindError& e) {
        EXPECT_STREQ(e.what(), "form frmRuim: component btnSalvar OnAsyncClick names handler \"btnSalvarAsyncClick\", "
                               "which TfrmRuim does not register");
    }
    EXPECT_EQ(server.Port(), 0u);  // nothing listens
}

TEST_F(WebServerTest, NewSessionRedirectsToItsPageWhoseFirstRequestStartsIt)
{
    const auto created = HttpGet(port, "/");
    EXPECT_EQ(created.status, 302u);
    EXPECT_TRUE(std::regex_match(created.Header("location"), std::regex("/[A-Za-z0-9_-]{32}/")));
    EXPECT_EQ(server->SessionCount(), 1u);
    EXPECT_EQ(TWebProbe::sessionsCreated, 0);  // only the shell so far
    const auto other = HttpGet(port, "/");
    EXPECT_NE(other.Header("location"), created.Header("location"));

    Draw(created.Header("location"));
    EXPECT_EQ(TWebProbe::sessionsCreated, 1);
    EXPECT_TRUE(TWebProbe::dataWasNullDuringCreation);
    Draw(created.Header("location"));
    EXPECT_EQ(TWebProbe::sessionsCreated, 1);
}

TEST_F(WebServerTest, AFloodOfNewSessionsMakesOnlyShells)
{
    StartServer([](TWebServerOptions& o) { o.newSessionsPerMinute = 0; });
    const std::string get = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    std::string requests;
    for (int i = 0; i < 999; ++i) requests += get;
    for (int round = 0; round < 2; ++round) {
        const auto statuses = HttpRawAll(port, requests + "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(statuses, std::vector<unsigned>(1000, 302u));
    }
    EXPECT_EQ(server->SessionCount(), 2000u);
    EXPECT_EQ(TWebProbe::sessionsCreated, 0);  // no user session, no form, no database work
    NewPage();
    EXPECT_EQ(TWebProbe::sessionsCreated, 1);
}

TEST_F(WebServerTest, AFullStoreEndsTheIdlestSessionNobodySignedInToForANewVisitor)
{
    StartServer([](TWebServerOptions& o) { o.maxSessions = 3; });
    const TPage signedIn = NewPage();
    EXPECT_EQ(HttpGet(port, signedIn.url + "callback/Entra").body, "ok");
    const TPage anonymous = NewPage();              // idle since its draw
    const std::string shell = HttpGet(port, "/").Header("location");  // never visited, newer

    // The store is full: each new visitor takes the place of the longest-idle anonymous
    // session, and gets his page at once.
    const TPage visitor = NewPage();
    EXPECT_EQ(server->SessionCount(), 3u);
    EXPECT_EQ(Event(anonymous, "BTNAPLICAR", "click").status, 404u);
    EXPECT_EQ(TWebProbe::sessionsFreed, 1);
    EXPECT_EQ(HttpGet(port, "/").status, 302u);  // now the shell goes, not the visitor drawn after it
    EXPECT_EQ(HttpPost(port, shell + "event", "vs_track=1&vs_seq=1&vs_control=BTNAPLICAR&vs_event=click").status, 404u);
    EXPECT_EQ(EventJson(visitor, "BTNAPLICAR", "click")["focus"], "EDTVALOR");
    EXPECT_EQ(EventJson(signedIn, "BTNAPLICAR", "click")["focus"], "EDTVALOR") << "never ended for room";

    // Signed-in sessions alone fill it: then a new visitor is refused before any work.
    EXPECT_EQ(HttpGet(port, visitor.url + "callback/Entra").body, "ok");
    const TPage third = NewPage();
    EXPECT_EQ(HttpGet(port, third.url + "callback/Entra").body, "ok");
    const int created = TWebProbe::sessionsCreated;
    const auto refused = HttpGet(port, "/");
    EXPECT_EQ(refused.status, 503u);
    EXPECT_EQ(refused.Header("retry-after"), "60");
    EXPECT_EQ(refused.Header("content-type"), "text/html; charset=utf-8");
    EXPECT_NE(refused.body.find("Serviço indisponível</title>"), std::string::npos) << refused.body;
    EXPECT_NE(refused.body.find("O servidor atingiu o número máximo de sessões abertas."), std::string::npos);
    EXPECT_EQ(HttpGet(port, "/AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA/").status, 503u) << "a restart goes through the same door";
    EXPECT_EQ(server->SessionCount(), 3u);
    EXPECT_EQ(TWebProbe::sessionsCreated, created);

    // A session that ends makes room.
    EXPECT_EQ(EventJson(third, "BTNSAIR", "click"), json::parse(R"({"redirect": "/"})"));
    EXPECT_EQ(HttpGet(port, "/").status, 302u);
}

// A visitor whose address holds one session nobody signed in to keeps it (he is typing
// into its sign-in page) while floods from other addresses fill the store again and again.
TEST_F(WebServerTest, AFullStoreKeepsTheVisitorsSessionWhileOtherAddressesFloodIt)
{
    StartServer([](TWebServerOptions& o) {
        o.maxSessions = 6;
        o.newSessionsPerMinute = 0;
    });
    const TPage visitor = NewPage();  // from 127.0.0.1
    std::string flood;
    for (int i = 0; i < 10; ++i) flood += "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
    for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
        TRawConnection connection(port, from);
        connection.Send(flood);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(connection.Read().status, 302u) << from;
    }
    EXPECT_EQ(server->SessionCount(), 6u);
    EXPECT_EQ(EventJson(visitor, "BTNAPLICAR", "click")["focus"], "EDTVALOR");
}

// One user signing in again and again gives up, for each sign-in past his bound, his
// session idle longest: never one that a request holds, never another user's. The ended
// session is answered as an expired one, and his sessions never fill the store, so new
// visitors still get their page.
TEST_F(WebServerTest, OneMoreSignInOfAUserEndsHisSessionIdleLongest)
{
    StartServer([](TWebServerOptions& o) {
        o.maxSessions = 4;
        o.sessionsPerUser = 2;
    });
    const auto signIn = [&](const std::string& user, const TPage& page) {
        EXPECT_EQ(HttpGet(port, page.url + "callback/Entra?usuario=" + user).body, "ok");
    };
    const auto answers = [&](const TPage& page) { return Event(page, "BTNAPLICAR", "click").status == 200u; };
    const TPage bia = NewPage();
    signIn("bia", bia);
    std::vector<TPage> ana;
    for (int i = 0; i < 5; ++i) signIn("ana", ana.emplace_back(NewPage()));
    ASSERT_EQ(server->SessionCount(), 3u);
    const auto ended = Event(ana[0], "BTNAPLICAR", "click");
    EXPECT_EQ(ended.status, 404u);
    EXPECT_EQ(json::parse(ended.body), json::parse(R"({"error": "A sessão não existe ou expirou.", "redirect": "/"})"));
    EXPECT_EQ(std::vector<bool>({answers(ana[1]), answers(ana[2]), answers(ana[3]), answers(ana[4]), answers(bia)}),
              std::vector<bool>({false, false, true, true, true}));
    for (int i = 0; i < 3; ++i) NewPage();  // each visitor in turn takes the one place left

    // ana[3] is idle longest, but a request holds it: ana[4] goes in its place.
    TWebProbe::holdSlowEvents = true;
    auto slow = std::async(std::launch::async, [&] { return Event(ana[3], "BTNLENTO", "click").status; });
    while (TWebProbe::eventsRunning == 0) std::this_thread::yield();
    const TPage latest = NewPage();
    signIn("ana", latest);
    EXPECT_FALSE(answers(ana[4]));
    TWebProbe::holdSlowEvents = false;
    EXPECT_EQ(slow.get(), 200u);

    // A session signed in to by another user leaves the first one's count.
    signIn("bia", ana[3]);
    signIn("ana", NewPage());
    EXPECT_EQ(std::vector<bool>({answers(ana[3]), answers(latest), answers(bia)}), std::vector<bool>({true, true, true}));
}

TEST_F(WebServerTest, OneAddressStartsOnlySoManySessionsAMinute)
{
    StartServer([](TWebServerOptions& o) { o.newSessionsPerMinute = 3; });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(HttpGet(port, "/").status, 302u);
    const auto refused = HttpGet(port, "/");
    EXPECT_EQ(refused.status, 503u);
    EXPECT_NE(refused.body.find("Muitas sessões foram abertas a partir deste endereço."), std::string::npos);
    EXPECT_EQ(server->SessionCount(), 3u);
    EXPECT_EQ(HttpGet(port, "/vsweb.js").status, 200u);  // only new sessions are counted
}

TEST_F(WebServerTest, ASessionNobodySignedInToEndsAfterTheShorterTimeOut)
{
    StartServer([](TWebServerOptions& o) {
        o.sessionTimeout = 60s;
        o.anonymousTimeout = 300ms;
        o.reaperInterval = 50ms;
    });
    const TPage anonymous = NewPage();
    const TPage signedIn = NewPage();
    EXPECT_EQ(HttpGet(port, signedIn.url + "callback/Entra").body, "ok");
    EXPECT_EQ(HttpGet(port, "/").status, 302u);  // a shell never visited
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(server->SessionCount(), 1u);
    EXPECT_EQ(TWebProbe::sessionsFreed, 1);
    EXPECT_EQ(Event(anonymous, "BTNAPLICAR", "click").status, 404u);
    EXPECT_EQ(EventJson(signedIn, "BTNAPLICAR", "click")["focus"], "EDTVALOR");
}

TEST_F(WebServerTest, DrawFillsControlTagsAndHandsOtherTagsToOnUnknownTag)
{
    const TPage page = NewPage();
    const std::string& html = page.html;
    EXPECT_NE(html.find("<title>Página <de> teste</title>"), std::string::npos);  // the handler's value is HTML
    EXPECT_NE(html.find("<input type=\"text\" id=\"EDTNOME\" name=\"EDTNOME\" class=\"form-control\" "
                        "placeholder=\"Seu nome\" onfocus=\"this.select();\" value=\"\" maxlength=\"20\">"),
              std::string::npos);
    EXPECT_NE(html.find("id=\"EDTVALOR\""), std::string::npos);  // tags name controls in any case
    EXPECT_NE(html.find("<span id=\"LBLHTML\" name=\"LBLHTML\"><b>negrito</b></span>"), std::string::npos);
    EXPECT_NE(html.find("desconhecida=[] vazio=[]"), std::string::npos);
    EXPECT_NE(html.find("{% nao e tag %} {%sem fim"), std::string::npos);
    EXPECT_NE(html.find("<head><script src=\"/node_modules/jquery/dist/jquery.min.js\"></script>"
                        "<script src=\"/vsweb.js\"></script><script>VS.lockUntilLoaded();</script>"),
              std::string::npos);
    EXPECT_NE(html.find("<script>VS.boot({\"url\":\"" + page.url + "\",\"track\":" + page.track), std::string::npos);
    EXPECT_NE(html.find("\"events\":{\"EDTNOME\":[\"change\"],\"EDTQTD\":[\"change\"],\"BTNAPLICAR\":[\"click\"]"),
              std::string::npos);
    EXPECT_LT(html.find("VS.boot("), html.find("</body>"));

    // OnRefreshForm runs on every full draw, a reload included, and not on events.
    EXPECT_NE(html.find("atualizacoes=1"), std::string::npos);
    EventJson(page, "BTNAPLICAR", "click");
    EXPECT_NE(Draw(page.url).html.find("atualizacoes=2"), std::string::npos);
}

TEST_F(WebServerTest, EventRoundTripSyncsValuesAndAnswersChangesScriptsFocusAndAlert)
{
    const TPage page = NewPage();
    const json reply = EventJson(page, "BTNAPLICAR", "click", "&EDTNOME=Ana&EDTVALOR=2.5&CMBSTATUS=1&MEMOBS=x&EDTCODIGO=abc");
    EXPECT_EQ(reply["updates"].dump(),
              R"([{"id":"EDTNOME","class":"form-control ok"},{"id":"EDTVALOR","value":"5"},)"
              R"({"id":"EDTCODIGO","value":"ABC"},{"id":"LBLMSG","text":"Olá, Ana <b>"}])");
    EXPECT_EQ(reply["scripts"], json::parse(R"(["reply1();", "reply2();"])"));
    EXPECT_EQ(reply["init"], json::parse(R"(["init1();", "init2();"])"));
    EXPECT_EQ(reply["focus"], "EDTVALOR");
    EXPECT_EQ(reply["alerts"], json::parse(R"(["Aviso!"])"));

    // Everything went out once: a second event carries only its own output.
    const json again = EventJson(page, "EDTNOME", "change", "&EDTNOME=Bia");
    EXPECT_EQ(again["updates"], json::array());
    EXPECT_EQ(again["scripts"], json::array());
    EXPECT_EQ(again["focus"], "");
}

namespace {

// A POST of a session as a browser sends it from a page, with the page's own headers.
THttpResult PostFromPage(unsigned short port, const std::string& path, const std::string& body,
                         const std::string& headers)
{
    return HttpRaw(port, "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                             "\r\nContent-Type: application/x-www-form-urlencoded\r\nCookie: " +
                             SharedCookieJar().HeaderFor(path) + "\r\n" + headers +
                             "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace

// Another port of this host is the same site, so the session's strict cookie goes with
// its requests: only the origin tells them apart.
TEST_F(WebServerTest, AnEventOrCallbackFromAnotherOriginIsRefusedAndRunsNothing)
{
    const std::string own = "http://127.0.0.1:" + std::to_string(port);
    const std::string otherPort = "http://127.0.0.1:" + std::to_string(port == 65535 ? 1 : port + 1);
    const struct {
        std::string headers;
        unsigned status;
    } cases[] = {
        {"Origin: " + otherPort + "\r\n", 403},
        {"Origin: http://outro.example\r\n", 403},
        {"Origin: https://127.0.0.1:" + std::to_string(port) + "\r\n", 403},  // another scheme
        {"Origin: null\r\n", 403},
        {"Referer: " + otherPort + "/pagina.html\r\n", 403},
        {"Origin: " + otherPort + "\r\nReferer: " + own + "/\r\n", 403},  // the origin decides
        {"Origin: " + own + "\r\n", 200},
        {"Origin: HTTP://127.0.0.1:" + std::to_string(port) + "\r\n", 200},
        {"Referer: " + own + "/abc/?x=1\r\n", 200},
    };
    for (const auto& c : cases) {
        const TPage page = NewPage();
        const auto event = PostFromPage(port, page.url + "event",
                                        "vs_track=" + page.track + Seq() + "&vs_control=EDTNOME&vs_event=change&EDTNOME=intruso",
                                        c.headers);
        EXPECT_EQ(event.status, c.status) << c.headers << event.body;
        EXPECT_EQ(Draw(page.url).html.find("value=\"intruso\"") != std::string::npos, c.status == 200) << c.headers;
        const auto callBack = PostFromPage(port, page.url + "callback/Muda", "", c.headers);
        EXPECT_EQ(callBack.status, c.status) << c.headers << callBack.body;
        EXPECT_EQ(Draw(page.url).html.find("DO CALLBACK") != std::string::npos, c.status == 200) << c.headers;
        if (c.status == 403) {
            EXPECT_EQ(event.Header("content-type"), "application/json; charset=utf-8");
            EXPECT_EQ(json::parse(event.body)["error"], "O pedido não partiu de uma página deste servidor.");
            EXPECT_NE(callBack.body.find("O pedido não partiu de uma página deste servidor."), std::string::npos);
        }
    }
}

// Behind a reverse proxy the server's origin is the host and scheme the proxy forwards;
// those headers count only from a proxy that is listed.
TEST_F(WebServerTest, BehindAProxyTheForwardedHostAndSchemeAreTheServersOrigin)
{
    const std::string forwarded = "X-Forwarded-Host: app.example.com\r\nX-Forwarded-Proto: https\r\n";
    const struct {
        bool listed;
        std::string origin;
        unsigned status;
    } cases[] = {
        {true, "https://app.example.com", 200},
        {true, "https://APP.example.com:443", 200},
        {true, "http://app.example.com", 403},
        {true, "http://127.0.0.1:" + std::to_string(port), 403},
        {false, "https://app.example.com", 403},
    };
    for (const auto& c : cases) {
        StartServer([&](TWebServerOptions& o) {
            if (c.listed) o.trustedProxies = {"127.0.0.1"};
        });
        const TPage page = NewPage();
        const auto event = PostFromPage(port, page.url + "event",
                                        "vs_track=" + page.track + Seq() + "&vs_control=EDTNOME&vs_event=change&EDTNOME=x",
                                        forwarded + "Origin: " + c.origin + "\r\n");
        EXPECT_EQ(event.status, c.status) << c.listed << " " << c.origin << event.body;
    }
}

TEST_F(WebServerTest, ServerChangeNotYetSentWinsOverThePostedValue)
{
    const TPage page = NewPage();
    EXPECT_EQ(HttpGet(port, page.url + "callback/Muda").body, "ok");  // sets edtNOME on the server
    const json reply = EventJson(page, "BTNAPLICAR", "click", "&EDTNOME=do+navegador");
    EXPECT_EQ(reply["updates"][0]["value"], "DO CALLBACK");
    EXPECT_EQ(reply["updates"].back()["text"], "Olá, DO CALLBACK <b>");
}

TEST_F(WebServerTest, TextsThatAreNotUtf8GoOutWithReplacementCharacters)
{
    const TPage page = NewPage();
    EXPECT_EQ(HttpGet(port, page.url + "callback/Bytes").body, "ok");
    EXPECT_EQ(EventJson(page, "EDTNOME", "change")["updates"][0]["text"], "a\uFFFD");
    EXPECT_NE(Draw(page.url).html.find("id=\"LBLMSG\" name=\"LBLMSG\">a\uFFFD</span>"), std::string::npos);
}

TEST_F(WebServerTest, NavigationInsideAnEventDrawsTheNewFormWithItsStartupScript)
{
    const TPage page = NewPage();
    const json reply = EventJson(page, "BTNIR", "click");
    EXPECT_EQ(reply, json::parse(R"({"reload": true})"));
    const TPage next = Draw(page.url);
    EXPECT_NE(next.html.find("<body class=\"mestre\"><header>Mestre</header>"), std::string::npos);
    EXPECT_NE(next.html.find("<main><section id=\"segundo\">Segunda página <input"), std::string::npos);
    EXPECT_NE(next.html.find("<title>Segundo</title>"), std::string::npos);
    EXPECT_NE(next.html.find("\"init\":[\"depoisDeNavegar();\"],\"focus\":\"EDTCODIGO\""), std::string::npos);
    EXPECT_NE(next.html.find("id=\"IWBTNACAO\""), std::string::npos);
}

TEST_F(WebServerTest, StalePageGetsTheBackButtonWarningAndTheSessionGoesOn)
{
    const TPage first = NewPage();
    const TPage second = Draw(first.url);  // a reload: the first draw's track is old now
    const auto stale = Event(first, "BTNAPLICAR", "click");
    EXPECT_EQ(stale.status, 409u);
    EXPECT_EQ(json::parse(stale.body), json::parse(R"({"warning": "Recurso não disponível", "reload": true})"));
    EXPECT_EQ(EventJson(second, "BTNAPLICAR", "click")["focus"], "EDTVALOR");
}

// The events of a draw are numbered: one sent again runs no more (the button doubles
// EDTVALOR's 1,5 each time); numbers may skip or come out of order, and a new draw
// numbers afresh.
TEST_F(WebServerTest, AnEventSentAgainIsRefusedAndRunsOnce)
{
    const TPage page = NewPage();
    const auto send = [&](int numero) {
        return HttpPost(port, page.url + "event",
                        "vs_track=" + page.track + "&vs_seq=" + std::to_string(numero) +
                            "&vs_control=BTNAPLICAR&vs_event=click");
    };
    EXPECT_EQ(send(1).status, 200u);
    for (int again : {1, 1}) {
        const auto replay = send(again);
        EXPECT_EQ(replay.status, 409u);
        EXPECT_EQ(json::parse(replay.body), json::parse(R"({"warning": "Recurso não disponível", "reload": true})"));
    }
    EXPECT_EQ(send(5).status, 200u);
    EXPECT_EQ(send(3).status, 200u);
    EXPECT_EQ(send(3).status, 409u);
    const TPage drawn = Draw(page.url);
    EXPECT_TRUE(std::regex_search(drawn.html, std::regex("id=\"EDTVALOR\"[^>]* value=\"12\"")))
        << "three runs: 1,5 doubled three times";
    EXPECT_EQ(HttpPost(port, page.url + "event", "vs_track=" + drawn.track + "&vs_seq=1&vs_control=BTNAPLICAR&vs_event=click")
                  .status,
              200u);
}

TEST_F(WebServerTest, NamedCallbackAnswersWithTheRoutinesText)
{
    const TPage page = NewPage();
    const auto got = HttpGet(port, page.url + "callback/Dados?draw=3&search%5Bvalue%5D=ab+c");
    EXPECT_EQ(got.status, 200u);
    EXPECT_EQ(got.body, R"({"draw": 3, "busca": "ab c"})");
    EXPECT_EQ(got.Header("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(HttpPost(port, page.url + "callback/Dados", "draw=4").body, R"({"draw": 4, "busca": ""})");
    EXPECT_EQ(HttpGet(port, page.url + "callback/Outro").status, 404u);
    EXPECT_EQ(HttpGet(port, page.url + "callback/Dados?x=%zz").status, 400u);
}

TEST_F(WebServerTest, EventsOfOneSessionRunOneAfterTheOther)
{
    StartServer({}, 5s);  // the second event waits for the first however busy the machine
    const TPage page = NewPage();
    auto slow = [&] { return Event(page, "BTNLENTO", "click").status; };
    auto a = std::async(std::launch::async, slow);
    auto b = std::async(std::launch::async, slow);
    EXPECT_EQ(a.get(), 200u);
    EXPECT_EQ(b.get(), 200u);
    EXPECT_EQ(TWebProbe::maxEventsRunning, 1);
    // Each event saw the other's change: the text grew twice.
    EXPECT_EQ(EventJson(page, "BTNAPLICAR", "click")["updates"].back()["text"], "Olá, ++ <b>");
}

TEST_F(WebServerTest, AWaiterPastTheLockTimeOutFailsCleanly)
{
    const TPage page = NewPage();
    TWebProbe::holdSlowEvents = true;  // the first event keeps the session past the 450 ms
    auto first = std::async(std::launch::async, [&] { return Event(page, "BTNLENTO", "click").status; });
    while (TWebProbe::eventsRunning == 0) std::this_thread::yield();
    EXPECT_EQ(Event(page, "BTNLENTO", "click").status, 503u);
    TWebProbe::holdSlowEvents = false;
    EXPECT_EQ(first.get(), 200u);
    EXPECT_EQ(EventJson(page, "BTNAPLICAR", "click")["focus"], "EDTVALOR");
}

TEST_F(WebServerTest, ExpiredSessionsAreFreedByTheReaperAndRestarted)
{
    StartServer([](TWebServerOptions& o) {
        o.sessionTimeout = 300ms;
        o.anonymousTimeout = 300ms;
        o.reaperInterval = 50ms;
    });
    const TPage page = NewPage();
    EXPECT_EQ(TWebProbe::sessionsCreated, 1);
    // Past the time-out, the next round of the reaper frees it (a busy machine may run
    // that round late).
    for (auto waited = 0ms; TWebProbe::sessionsFreed == 0 && waited < 10s; waited += 10ms)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(TWebProbe::sessionsFreed, 1);
    EXPECT_EQ(server->SessionCount(), 0u);
    const auto event = Event(page, "BTNAPLICAR", "click");
    EXPECT_EQ(event.status, 404u);
    EXPECT_EQ(json::parse(event.body)["redirect"], "/");
    const auto restarted = HttpGet(port, page.url);
    EXPECT_EQ(restarted.status, 302u);
    EXPECT_NE(restarted.Header("location"), page.url);
    Draw(restarted.Header("location"));
    EXPECT_EQ(TWebProbe::sessionsCreated, 2);
}

// The reaper's thread tells the application once when the server has gone quiet (where it
// gives freed memory back): not before it served anything, not while a request runs, and
// again after new requests.
TEST_F(WebServerTest, TheReaperTellsOnceWhenTheServerHasGoneQuiet)
{
    const auto told = std::make_shared<std::atomic<int>>(0);  // outlives the test's server
    StartServer([&](TWebServerOptions& o) {
        o.reaperInterval = 20ms;
        o.onIdle = [told] { ++*told; };
    });
    const auto toldAtLast = [&](int times) {
        for (auto waited = 0ms; *told < times && waited < 5s; waited += 10ms) std::this_thread::sleep_for(10ms);
        return told->load();
    };
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(*told, 0);
    const TPage page = NewPage();
    EXPECT_EQ(toldAtLast(1), 1);

    TWebProbe::holdSlowEvents = true;
    auto slow = std::async(std::launch::async, [&] { return Event(page, "BTNLENTO", "click").status; });
    while (TWebProbe::eventsRunning == 0) std::this_thread::yield();
    // (A round may have come while the event waited for a worker, before it ran.)
    const int before = *told;
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(*told, before) << "a request was running";
    TWebProbe::holdSlowEvents = false;
    EXPECT_EQ(slow.get(), 200u);
    EXPECT_EQ(toldAtLast(before + 1), before + 1);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(*told, before + 1) << "once per quiet spell";
}

TEST_F(WebServerTest, TerminateEndsTheSessionAtTheEndOfTheRequest)
{
    const TPage page = NewPage();
    EXPECT_EQ(EventJson(page, "BTNSAIR", "click"), json::parse(R"({"redirect": "/"})"));
    EXPECT_EQ(TWebProbe::sessionsFreed, 1);
    EXPECT_EQ(server->SessionCount(), 0u);
    EXPECT_EQ(HttpGet(port, page.url).status, 302u);  // a new sign-in
}

TEST_F(WebServerTest, ReleasingThePageWithoutANewOneLeavesNothingToDraw)
{
    const TPage page = NewPage();
    EXPECT_EQ(EventJson(page, "BTNNADA", "click"), json::parse(R"({"reload": true})"));
    const auto drawn = HttpGet(port, page.url);
    EXPECT_EQ(drawn.status, 404u);
    EXPECT_NE(drawn.body.find("<title>404 Não encontrado</title>"), std::string::npos);
    EXPECT_NE(drawn.body.find("Esta sessão não tem página para mostrar."), std::string::npos);
    EXPECT_NE(drawn.body.find("<a href=\"/\">Iniciar uma nova sessão</a>"), std::string::npos);
}

TEST_F(WebServerTest, AFailingHandlerGets500WithAPlainSentenceItsErrorGoesToTheLogAndItsOutputIsDropped)
{
    std::mutex mutex;
    std::vector<std::string> logged;
    SetWebLogSink([&](std::string_view line) {
        std::lock_guard lock(mutex);
        logged.emplace_back(line);
    });
    const TPage page = NewPage();
    const auto failed = Event(page, "BTNERRO", "click");
    SetWebLogSink(nullptr);
    EXPECT_EQ(failed.status, 500u);
    EXPECT_EQ(json::parse(failed.body), json::parse(R"({"error": "Não foi possível concluir a ação. Tente novamente."})"));
    EXPECT_EQ(logged, std::vector<std::string>{"web: event BTNERRO click failed: falha de teste"});
    EXPECT_EQ(EventJson(page, "BTNAPLICAR", "click")["init"], json::parse(R"(["init1();", "init2();"])"));
}

TEST_F(WebServerTest, BadInputGetsAClear4xxAndTheSessionStaysUsable)
{
    const TPage page = NewPage();
    const std::string track = "vs_track=" + page.track;
    const auto ok = [&] { return track + Seq() + "&vs_control=BTNAPLICAR&vs_event=click"; };
    const struct {
        std::string body;
        unsigned status;
    } events[] = {
        {"vs_control=BTNAPLICAR&vs_event=click" + Seq(), 400},            // no track number
        {"vs_track=x&vs_control=BTNAPLICAR&vs_event=click" + Seq(), 400},  // not a number
        {track + "&vs_control=BTNAPLICAR&vs_event=click", 400},           // no sequence number
        {track + "&vs_seq=0&vs_control=BTNAPLICAR&vs_event=click", 400},
        {track + "&vs_seq=x&vs_control=BTNAPLICAR&vs_event=click", 400},
        {track + Seq() + "&vs_control=NAOHA&vs_event=click", 400},
        {track + Seq() + "&vs_event=click", 400},
        {track + Seq() + "&vs_control=BTNAPLICAR&vs_event=dblclick", 400},
        {track + Seq() + "&vs_control=EDTVALOR&vs_event=click", 400},  // no such handler
        {ok() + "&NAOHA=1", 400},
        {ok() + "&LBLMSG=x", 400},  // a label sends no value
        {ok() + "&CMBSTATUS=7", 400},
        {ok() + "&EDTNOME=%zz", 400},
        {ok() + "&EDTNOME=%ff%fe", 400},  // not UTF-8
    };
    for (const auto& e : events) {
        const auto result = HttpPost(port, page.url + "event", e.body);
        EXPECT_EQ(result.status, e.status) << e.body;
        EXPECT_TRUE(json::parse(result.body).contains("error")) << e.body;
    }
    EXPECT_EQ(HttpPost(port, page.url + "event", ok(), "text/plain").status, 415u);
    EXPECT_EQ(HttpPost(port, page.url + "event", ok() + "&EDTNOME=" + std::string(70000, 'a')).status, 413u);
    EXPECT_EQ(HttpGet(port, page.url + "event").status, 405u);
    EXPECT_EQ(Event({"/AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA/", "1", ""}, "BTNAPLICAR", "click").status, 404u);
    EXPECT_EQ(HttpRaw(port, "GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n").status, 400u);
    EXPECT_EQ(HttpRaw(port, "GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n").status, 400u);
    EXPECT_EQ(HttpRaw(port, "GET /a%zz HTTP/1.1\r\nHost: x\r\n\r\n").status, 400u);
    EXPECT_EQ(HttpRaw(port, "this is not http\r\n\r\n").status, 400u);
    EXPECT_EQ(HttpRaw(port, "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n").status, 431u);

    const json reply = EventJson(page, "BTNAPLICAR", "click", "&EDTNOME=Ana");
    EXPECT_EQ(reply["updates"].back()["text"], "Olá, Ana <b>");
}

TEST_F(WebServerTest, ARequestThatStallsPastItsDeadlineGets408)
{
    StartServer([](TWebServerOptions& o) {
        o.headerTimeout = 300ms;  // for the header, from its first bytes
        o.readTimeout = 300ms;    // for the body, after the header
    });
    for (const char* stalled : {"GET / HTTP/1.1\r\nHost: x\r\n",  // the headers never end
                                "POST /vsweb.js HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nmetade"}) {
        const auto answer = HttpRaw(port, stalled);
        EXPECT_EQ(answer.status, 408u) << stalled;
        EXPECT_EQ(answer.Header("connection"), "close");
    }
    EXPECT_EQ(HttpGet(port, "/vsweb.js").status, 200u);  // the server goes on
}

TEST_F(WebServerTest, AnEndlessChunkHeaderIsRefusedInsteadOfBuffered)
{
    StartServer([](TWebServerOptions& o) { o.readTimeout = 2s; });
    const std::string chunked = "POST /vsweb.js HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n1;";
    EXPECT_EQ(HttpRaw(port, chunked + std::string(200 * 1024, 'a')).status, 400u);
    // Bodies up to the limit still pass through the bounded buffer, chunked or not.
    EXPECT_EQ(HttpRaw(port, chunked + "x\r\na\r\nF000\r\n" + std::string(0xF000, 'b') + "\r\n0\r\n\r\n").status, 405u);
    EXPECT_EQ(HttpPost(port, "/vsweb.js", std::string(60 * 1024, 'c')).status, 405u);
}

TEST_F(WebServerTest, FilesAndNewSessionsNeverWaitForTheWorkers)
{
    StartServer([](TWebServerOptions& o) { o.workerThreads = 1; });
    const TPage page = NewPage();
    TWebProbe::holdSlowEvents = true;  // the only worker stays busy until both are answered
    auto slow = std::async(std::launch::async, [&] { return Event(page, "BTNLENTO", "click").status; });
    while (TWebProbe::eventsRunning == 0) std::this_thread::yield();
    EXPECT_EQ(HttpGet(port, "/vsweb.js").status, 200u);
    EXPECT_EQ(HttpGet(port, "/").status, 302u);
    EXPECT_EQ(TWebProbe::eventsRunning, 1);
    TWebProbe::holdSlowEvents = false;
    EXPECT_EQ(slow.get(), 200u);
}

TEST_F(WebServerTest, KeepAliveServesSeveralRequestsOnOneConnection)
{
    const std::string get = "GET /vsweb.js HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto result = HttpRawAll(port, get + get + "GET /nada HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(result, (std::vector<unsigned>{200, 200, 404}));
}

TEST_F(WebServerTest, StaticFilesHaveTheirContentTypesAndHeadHasNoBody)
{
    const auto script = HttpGet(port, "/vsweb.js");
    EXPECT_EQ(script.status, 200u);
    EXPECT_EQ(script.Header("content-type"), "text/javascript; charset=utf-8");
    EXPECT_NE(script.body.find("VS.boot"), std::string::npos);
    const auto head = HttpHead(port, "/vsweb.js");
    EXPECT_EQ(head.status, 200u);
    EXPECT_EQ(head.Header("content-length"), std::to_string(script.body.size()));
    EXPECT_TRUE(head.body.empty());
    const TPage page = NewPage();
    EXPECT_EQ(HttpGet(port, page.url + "vsweb.js").body, script.body);  // relative to a page
    EXPECT_EQ(HttpGet(port, "/users/Mestre.html").Header("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(HttpGet(port, "/nada.png").status, 404u);
    EXPECT_EQ(HttpRaw(port, "GET /vsweb.js HTTP/1.1\r\nHost: x\r\nIf-Modified-Since: " + script.Header("last-modified") +
                                "\r\n\r\n").status,
              304u);
}

TEST_F(WebServerTest, EveryAnswerForbidsFramingAndTypeGuessing)
{
    const TPage page = NewPage();
    for (const auto& result : {HttpGet(port, page.url), HttpGet(port, "/vsweb.js"), HttpGet(port, "/nada.png"),
                               HttpRaw(port, "this is not http\r\n\r\n")}) {
        EXPECT_EQ(result.Header("x-frame-options"), "DENY");
        EXPECT_EQ(result.Header("content-security-policy"), "frame-ancestors 'none'");
        EXPECT_EQ(result.Header("x-content-type-options"), "nosniff");
    }
}

TEST_F(WebServerTest, ABodyAnnouncedWithExpectContinueIsAskedForFirst)
{
    const TPage page = NewPage();
    const std::string body = "vs_track=" + page.track + Seq() + "&vs_control=BTNAPLICAR&vs_event=click&EDTNOME=Ana";
    TRawConnection connection(port);
    connection.Send("POST " + page.url + "event HTTP/1.1\r\nHost: x\r\nCookie: " +
                    SharedCookieJar().HeaderFor(page.url) +
                    "\r\nContent-Type: application/x-www-form-urlencoded\r\nExpect: 100-continue\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n");
    EXPECT_EQ(connection.Read().status, 100u);  // before any byte of the body was sent
    connection.Send(body);
    const THttpResult reply = connection.Read();
    EXPECT_EQ(reply.status, 200u);
    EXPECT_EQ(json::parse(reply.body)["focus"], "EDTVALOR");

    // A body over the limit is refused at once, and an unknown expectation too.
    EXPECT_EQ(HttpRaw(port, "POST /x HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 9999999\r\n\r\n").status,
              413u);
    EXPECT_EQ(HttpRaw(port, "POST /x HTTP/1.1\r\nHost: x\r\nExpect: magic\r\nContent-Length: 1\r\n\r\n").status, 417u);
}

// What a sign-in does: the session moves to a new id and cookie; the old id names
// nothing, the page goes on at the new address with the same track number.
TEST_F(WebServerTest, ARenewedSessionIdLeavesTheOldOneDead)
{
    const TPage page = NewPage();
    const auto renewed = Event(page, "BTNENTRAR", "click");
    ASSERT_EQ(renewed.status, 200u);
    const json reply = json::parse(renewed.body);
    const std::string url = reply["url"];
    EXPECT_TRUE(std::regex_match(url, std::regex("/[A-Za-z0-9_-]{32}/")));
    EXPECT_NE(url, page.url);
    EXPECT_EQ(reply["updates"].back()["text"], "entrou");
    ASSERT_EQ(renewed.setCookies.size(), 2u);
    EXPECT_EQ(renewed.setCookies[0].find("vs_session="), 0u);
    EXPECT_NE(renewed.setCookies[0].find("; Path=" + url + ";"), std::string::npos);
    EXPECT_NE(renewed.setCookies[1].find("; Path=" + page.url + "; Max-Age=0"), std::string::npos);

    EXPECT_EQ(Event(page, "BTNAPLICAR", "click").status, 404u);
    EXPECT_EQ(HttpGet(port, page.url).status, 302u);  // a new session
    EXPECT_EQ(EventJson({url, page.track, ""}, "BTNAPLICAR", "click")["focus"], "EDTVALOR");

    // Another browser, given the new address, gets a session of its own.
    TCookieJar otherBrowser;
    const auto copied = HttpGet(port, url, otherBrowser);
    EXPECT_EQ(copied.status, 200u);
    EXPECT_EQ(copied.body.find(url), std::string::npos);
    EXPECT_EQ(HttpPost(port, url + "event", "vs_track=" + page.track + Seq() + "&vs_control=BTNAPLICAR&vs_event=click",
                       "application/x-www-form-urlencoded", otherBrowser)
                  .status,
              404u);
}

// Each session's cookie is sent to that session's addresses only: the sessions of one
// browser (its tabs) never displace one another.
TEST_F(WebServerTest, SessionsOfOneBrowserKeepTheirOwnCookies)
{
    const TPage first = NewPage();
    const TPage second = NewPage();
    EXPECT_EQ(SharedCookieJar().HeaderFor(first.url).find(';'), std::string::npos);  // one cookie per address
    EXPECT_EQ(EventJson(first, "BTNAPLICAR", "click")["focus"], "EDTVALOR");
    EXPECT_EQ(EventJson(second, "BTNAPLICAR", "click")["focus"], "EDTVALOR");
    EXPECT_EQ(server->SessionCount(), 2u);
}
