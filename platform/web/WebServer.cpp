/*
 * Builds and runs the web application from a controller and a main-form factory. Start derives the
 * folders from the options, loads and configures the controller, builds the session store and the
 * dispatcher, and builds each form once to check its text; only then does it start the HTTP server
 * and the store's reaper. The idle watch counts each request, and the reaper's rounds consult it
 * for onIdle. Stop, also run by the destructor, stops HTTP before it ends the sessions.
 */
#include "platform/web/WebServer.h"

#include <filesystem>

#include "platform/web/IWApplication.h"
#include "platform/web/IdleWatch.h"
#include "platform/web/WebDispatcher.h"
#include "platform/web/http/HttpServer.h"

namespace vs {

namespace fs = std::filesystem;

// The dispatcher holds the controller and the store by reference, and the HTTP handlers hold raw
// pointers to the dispatcher and the idle watch, so all of these must outlive the HTTP server.
struct TWebServer::TImpl {
    std::unique_ptr<TIWServerControllerBase> controller;
    TFormFactory mainForm;
    TWebServerOptions options;
    std::unique_ptr<TSessionStore> store;
    std::unique_ptr<TWebDispatcher> dispatcher;
    std::unique_ptr<http::Server> http;
    TIdleWatch idle;
};

TWebServer::TWebServer(std::unique_ptr<TIWServerControllerBase> controller, TFormFactory mainForm,
                       TWebServerOptions options)
    : impl_(std::make_unique<TImpl>())
{
    impl_->controller = std::move(controller);
    impl_->mainForm = std::move(mainForm);
    impl_->options = std::move(options);
}

TWebServer::~TWebServer() { Stop(); }

namespace {

// Builds one form as a session would, without a session, to prove its form text binds.
void CheckForm(const TFormFactory& factory, const TFormTextCache& texts)
{
    std::unique_ptr<TIWAppForm> form = factory();
    // An exception from the factory, the text lookup or Load leaves Start before anything listens.
    form->Load(*texts.Get(form->FormName()));
}

}  // namespace

void TWebServer::Start()
{
    auto& d = *impl_;
    if (!d.controller || !d.mainForm) throw std::logic_error("no server controller or main form registered");
    const fs::path content = d.options.contentFolder.empty() ? fs::current_path() : fs::path(d.options.contentFolder);
    TDispatcherSettings settings;
    settings.formsFolder = d.options.formsFolder.empty() ? (content / "forms").string() : d.options.formsFolder;
    settings.templatesFolder =
        d.options.templatesFolder.empty() ? (content / "templates").string() : d.options.templatesFolder;
    // The options' Address and Port are applied after Load and before DoConfig, so DoConfig sees
    // them, and whatever it leaves is what the HTTP server binds to.
    d.controller->Load(settings.formsFolder);
    if (d.options.address) d.controller->Address = *d.options.address;
    if (d.options.port) d.controller->Port = *d.options.port;
    d.controller->DoConfig();

    // wwwroot and node_modules always come from the content folder, even when templatesFolder is
    // set.
    settings.wwwrootFolder = (content / "templates" / "wwwroot").string();
    settings.nodeModulesFolder = (content / "node_modules").string();
    settings.nodePackages = PackageDependencies((content / "package.json").string());
    settings.usersFolder = d.options.usersFolder.empty() ? (fs::current_path() / "users").string() : d.options.usersFolder;
    settings.lockTimeout = std::chrono::milliseconds(d.controller->SessionOptions.LockTimeout);
    settings.lockPoll = d.options.lockPollInterval;
    settings.newSessionsPerMinute = d.options.newSessionsPerMinute;

    TSessionLimits limits;
    // An explicit sessionTimeout wins; otherwise the controller's minutes are used, e.g. 20
    // becomes 1200000 ms.
    limits.timeout = std::chrono::duration_cast<std::chrono::milliseconds>(
        d.options.sessionTimeout.value_or(std::chrono::minutes(d.controller->SessionOptions.SessionTimeout)));
    limits.anonymousTimeout = d.options.anonymousTimeout;
    limits.maxSessions = d.options.maxSessions;
    limits.sessionsPerUser = d.options.sessionsPerUser;
    d.store = std::make_unique<TSessionStore>(limits);
    d.dispatcher = std::make_unique<TWebDispatcher>(*d.controller, d.mainForm, *d.store, settings);
    CheckForm(d.mainForm, d.dispatcher->FormTexts());
    for (const auto& factory : d.options.extraForms) CheckForm(factory, d.dispatcher->FormTexts());

    http::ServerOptions httpOptions;
    httpOptions.address = d.controller->Address;
    httpOptions.port = static_cast<unsigned short>(d.controller->Port);
    httpOptions.ioThreads = d.options.ioThreads;
    httpOptions.workerThreads = d.options.workerThreads;
    httpOptions.bodyLimit = d.options.bodyLimit;
    httpOptions.readTimeout = d.options.readTimeout;
    httpOptions.headerTimeout = d.options.headerTimeout;
    httpOptions.trustedProxies = d.options.trustedProxies;
    httpOptions.alwaysSecure = d.options.alwaysSecure;
    httpOptions.maxConnections = d.options.maxConnections;
    httpOptions.connectionsPerAddress = d.options.connectionsPerAddress;
    // The handlers capture raw pointers and own nothing; Stop frees the HTTP server before the
    // store or the dispatcher can go.
    auto* dispatcher = d.dispatcher.get();
    auto* idle = &d.idle;
    d.http = std::make_unique<http::Server>(
        httpOptions,
        [dispatcher, idle](const http::Request& request) {
            // The guard marks the request in progress for the whole handler call, for the idle
            // watch to see.
            TIdleWatch::TRequest counted(*idle);
            return dispatcher->Handle(request);
        },
        [dispatcher, idle](const http::Request& request) {
            TIdleWatch::TRequest counted(*idle);
            return dispatcher->HandleQuick(request);
        });
    d.http->Start();
    // Without onIdle the reaper gets an empty callback and the idle watch is never asked.
    std::function<void()> afterRound;
    if (d.options.onIdle)
        afterRound = [idle, onIdle = d.options.onIdle] {
            if (idle->Round()) onIdle();
        };
    d.store->StartReaper(d.options.reaperInterval, std::move(afterRound));
}

void TWebServer::Stop()
{
    auto& d = *impl_;
    // Resetting the HTTP server makes Port() read 0 and makes a second Stop skip it.
    if (d.http) d.http->Stop();
    d.http.reset();
    // The store itself is kept, so SessionCount still reads it after Stop.
    if (d.store) {
        d.store->StopReaper();
        d.store->EndAll();
    }
}

unsigned short TWebServer::Port() const { return impl_->http ? impl_->http->Port() : 0; }

std::size_t TWebServer::SessionCount() const { return impl_->store ? impl_->store->Count() : 0; }

TIWServerControllerBase& TWebServer::Controller() { return *impl_->controller; }

}  // namespace vs
