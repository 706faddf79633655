#pragma once
// Turns one HTTP request into the layer's answer. The routes:
//
//   GET  /                          a new session; 302 to /<session>/
//   GET  /<session>/                the active form, drawn in full (OnRefreshForm first)
//   POST /<session>/event           one asynchronous event; JSON reply
//   GET|POST /<session>/callback/<name>   a named callback of the active form
//   GET|HEAD /node_modules/<package>/...  the browser libraries of package.json
//   GET|HEAD /users/...             the users' photos
//   GET|HEAD /...  and /<session>/...     files of templates/wwwroot
//
// The request of a session runs under the session's lock, with the session's web
// application bound to the serving thread. A session's requests must carry the cookie
// set when it started (or when it moved to a new id): without it the id names nothing.
// The first request of a new session starts it (OnNewSession, the main form); `GET /`
// only makes its shell.
//
// Files, `GET /` and the refusals never touch a session's work or the database: the
// HTTP server answers them through HandleQuick on its I/O threads, so they never wait
// for the workers. A new session is refused with 503 when the store is full or when
// the client's address has started too many of late.

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/web/FormText.h"
#include "platform/web/IWServerControllerBase.h"
#include "platform/web/PageRenderer.h"
#include "platform/web/SessionRate.h"
#include "platform/web/SessionStore.h"
#include "platform/web/TemplateCache.h"
#include "platform/web/http/HttpTypes.h"
#include "platform/web/http/StaticFiles.h"

namespace vs {

struct TDispatcherSettings {
    std::string formsFolder;
    std::string templatesFolder;
    std::string wwwrootFolder;
    std::string nodeModulesFolder;
    std::set<std::string> nodePackages;  // the packages served from node_modules
    std::string usersFolder;
    std::chrono::milliseconds lockTimeout{30000};
    std::chrono::milliseconds lockPoll{100};
    // Requests of one session that may wait for it at once; more are answered 503 at once.
    std::size_t lockMaxWaiters = 4;
    // New sessions one client address may start per minute (a burst of as many); 0: no limit.
    unsigned newSessionsPerMinute = 0;
};

class TWebDispatcher {
public:
    TWebDispatcher(TIWServerControllerBase& controller, TFormFactory mainForm, TSessionStore& store,
                   TDispatcherSettings settings);

    http::Response Handle(const http::Request& request);
    // The answer when it needs no worker (files, redirects, a new session's shell, the
    // refusals); nullopt for a request of a session.
    std::optional<http::Response> HandleQuick(const http::Request& request);
    const TFormTextCache& FormTexts() const { return formTexts_; }

private:
    struct TSessionRoute {
        std::string id;
        std::vector<std::string> rest;  // the path after the session id
    };
    std::variant<http::Response, TSessionRoute> Route(const http::Request& request);
    // `moveOnPage`: answer with a page that moves on to the session instead of a redirect.
    http::Response NewSession(const http::Request& request, bool moveOnPage = false);
    // Runs OnNewSession and shows the main form; the answer when that failed (the
    // session is then ended and gone).
    std::optional<http::Response> Start(TBrowserSession& session);
    http::Response SessionRequest(const http::Request& request, const std::string& id,
                                  const std::vector<std::string>& rest);
    http::Response Draw(TBrowserSession& session, const http::Request& request);
    http::Response Event(TBrowserSession& session, const http::Request& request);
    http::Response CallBack(TBrowserSession& session, const http::Request& request, const std::string& name);
    // `withoutCookie`: the id names a session, but the request lacks its cookie.
    http::Response UnknownSession(const http::Request& request, bool page, bool withoutCookie = false);
    // Moves the session to a new id and secret when the request asked for it; the
    // response gets the new cookie and drops the old one. Whether it moved.
    bool RenewIdIfAsked(TBrowserSession& session, const http::Request& request, http::Response& response);
    http::Response Static(const http::Request& request, const std::vector<std::string>& segments);
    // The end of a session request: frees released forms, tells the user session that
    // the request ended, frees the whole session after "Sair", and stamps the time of
    // the request.
    void Finish(TBrowserSession& session);

    TIWServerControllerBase& controller_;
    TFormFactory mainForm_;
    TSessionStore& store_;
    TDispatcherSettings settings_;
    TNewSessionRate newSessionRate_;
    TFormTextCache formTexts_;
    TTemplateCache templates_;
    TPageRenderer renderer_;
    http::StaticFiles wwwroot_;
    http::StaticFiles nodeModules_;
    http::StaticFiles users_;
};

// The names of the "dependencies" of a package.json (empty when it cannot be read).
std::set<std::string> PackageDependencies(const std::string& packageJsonPath);

}  // namespace vs
