#pragma once
// The running web application: the HTTP server, the session store with its reaper
// thread, and the dispatcher that turns requests into draws, asynchronous events,
// named callbacks and static files. Start() checks every form before it listens: the
// main form and `extraForms` are built once, so that a form text naming an unknown
// handler stops the start with the names in the message. The reaper's thread also tells
// the application when the server has gone quiet (`onIdle`).

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/IWAppForm.h"
#include "platform/web/IWServerControllerBase.h"

namespace vs {

struct TWebServerOptions {
    std::string contentFolder;      // holds forms/, templates/ (with wwwroot/) and node_modules/
    std::optional<std::string> address;  // replace the controller's Address and Port
    std::optional<int> port;
    std::string formsFolder;        // empty: <contentFolder>/forms
    std::string templatesFolder;    // empty: <contentFolder>/templates (wwwroot stays in the content folder)
    std::string usersFolder;        // the users' photos, served under /users/; empty: ./users
    unsigned ioThreads = 0;         // read and write the connections; 0: http::IoThreadsFor the cores
    unsigned workerThreads = 64;    // request work that may block on the database
    std::size_t bodyLimit = 1 << 20;
    std::chrono::milliseconds readTimeout{30000};    // for a request to come, and for its body
    std::chrono::milliseconds headerTimeout{10000};  // for a request's header, from its first bytes
    std::chrono::milliseconds reaperInterval{60000};
    std::optional<std::chrono::milliseconds> sessionTimeout;  // replaces the controller's minutes
    std::chrono::milliseconds anonymousTimeout{std::chrono::minutes(5)};  // idle time-out before sign-in
    std::size_t maxSessions = 10000;     // past it a new session gets 503
    std::size_t sessionsPerUser = 20;    // one more sign-in of a user ends his session idle longest
    unsigned newSessionsPerMinute = 120;  // per client address (a burst of as many); 0: no limit
    std::chrono::milliseconds lockPollInterval{100};
    std::vector<TFormFactory> extraForms;  // every other page class, checked at start
    // Reverse proxies (IP addresses) whose X-Forwarded-For and X-Forwarded-Proto are
    // believed; see http/ClientAddress.h.
    std::vector<std::string> trustedProxies;
    bool alwaysSecure = false;  // the users reach the server over HTTPS only
    std::size_t maxConnections = 10000;  // open at once, lowered under the open-file limit; past it 503
    std::size_t connectionsPerAddress = 256;  // open at once from one client address; 0: no limit
    // Called on the reaper's thread when the server has gone quiet: a whole reaper
    // interval with no request begun, ended or in progress, after it served some. Once
    // per quiet spell (see IdleWatch.h); it must not throw.
    std::function<void()> onIdle;
};

class TWebServer {
public:
    TWebServer(std::unique_ptr<TIWServerControllerBase> controller, TFormFactory mainForm,
               TWebServerOptions options);
    ~TWebServer();
    TWebServer(const TWebServer&) = delete;
    TWebServer& operator=(const TWebServer&) = delete;

    // Loads the controller's form text, runs OnConfig, checks the forms, starts the
    // reaper and listens on the controller's Address and Port (0: any free port).
    // Throws on any failure; nothing keeps running then.
    void Start();
    // Stops listening, waits for the requests in progress and frees every session.
    void Stop();
    unsigned short Port() const;
    std::size_t SessionCount() const;
    TIWServerControllerBase& Controller();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace vs
