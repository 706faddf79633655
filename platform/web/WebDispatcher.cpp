/*
 * Answers each HTTP request. Route decodes the path and either answers at once (a new session,
 * redirects, static files, method refusals) or yields a session id and the rest of the path, which
 * Handle passes to SessionRequest. SessionRequest checks method, origin and cookie, takes the
 * session's lock, starts the session on its first request, and runs Draw, Event or CallBack with
 * the application bound to the thread. Then RenewIdIfAsked may move the session to a new id, and
 * Finish closes the request. HandleQuick runs only Route, so it gives nullopt exactly when session
 * work is needed.
 */
#include "platform/web/WebDispatcher.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/Numbers.h"
#include "platform/web/IWEdit.h"
#include "platform/web/SessionId.h"
#include "platform/web/WebLog.h"
#include "platform/web/http/RequestOrigin.h"
#include "platform/web/http/UrlCoding.h"

namespace vs {

namespace {

using json = nlohmann::ordered_json;

http::Response JsonResponse(unsigned status, const json& body)
{
    // The error_handler_t::replace mode replaces invalid UTF-8 in strings instead of throwing from
    // dump.
    http::Response response = http::TextResponse(status, body.dump(-1, ' ', false, json::error_handler_t::replace),
                                                     "application/json; charset=utf-8");
    // JSON answers carry session state, so they are never cached.
    response.SetHeader("Cache-Control", "no-store");
    return response;
}

http::Response JsonError(unsigned status, const std::string& message)
{
    json body;
    body["error"] = message;
    return JsonResponse(status, body);
}

// The refusal of a new session: a short page that asks the user to come back.
http::Response Busy(const std::string& message)
{
    http::Response response = http::ErrorPage(503, message);
    // Tells the client to wait a minute before asking for a new session again.
    response.SetHeader("Retry-After", "60");
    return response;
}

http::Response MethodNotAllowed(const std::string& allow)
{
    http::Response response = http::ErrorPage(405, "Este endereço só atende " + allow + ".");
    // A 405 answer lists the accepted methods in Allow.
    response.SetHeader("Allow", allow);
    return response;
}

const char* const kSessionGone = "A sessão não existe ou expirou.";
const char* const kBadCallBackFields = "Os campos do pedido não são válidos.";

http::Response WithNewSessionLink(http::Response response)
{
    // The link goes just before the last "</body>" of the error page.
    response.body.insert(response.body.rfind("</body>"), "<p><a href=\"/\">Iniciar uma nova sessão</a></p>");
    return response;
}

bool IsFormEncoded(const http::Request& request)
{
    std::string type = request.Header("content-type");
    // The comparison drops parameters, case and trailing spaces:
    // "Application/X-WWW-Form-Urlencoded ; charset=utf-8" yields
    // "application/x-www-form-urlencoded".
    type = type.substr(0, type.find(';'));
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    return type == "application/x-www-form-urlencoded";
}

// The cookie that binds a browser to its session: only that session's addresses
// (its path) receive it, so every tab and session of a browser keeps its own; scripts
// cannot read it and other sites' requests do not carry it.
constexpr char kSessionCookie[] = "vs_session";

std::string SessionCookie(const std::string& id, const std::string& secret, bool secure)
{
    // For id "abc" and secret "s": "vs_session=s; Path=/abc/; HttpOnly; SameSite=Strict", plus ";
    // Secure" on a secure request.
    return std::string(kSessionCookie) + "=" + secret + "; Path=/" + id + "/; HttpOnly; SameSite=Strict" +
           (secure ? "; Secure" : "");
}

std::string ExpiredSessionCookie(const std::string& id, bool secure)
{
    // The same Path as the live cookie, so this one replaces it, and Max-Age=0 makes the browser
    // drop it.
    return std::string(kSessionCookie) + "=; Path=/" + id + "/; Max-Age=0; HttpOnly; SameSite=Strict" +
           (secure ? "; Secure" : "");
}

bool CarriesSecretOf(const http::Request& request, const TBrowserSession& session)
{
    // Any one of the vs_session cookies the request sends is enough, as long as the session admits
    // its value.
    for (const std::string& value : request.Cookies(kSessionCookie))
        if (session.Admits(value)) return true;
    return false;
}

// A page that moves on to the new session's address by itself. Unlike a redirect, the
// move starts from this site, so the browser sends the strict cookie with it even when
// the way here began on another site (where a redirect would come back without the
// cookie, again and again).
http::Response MoveOnPage(const std::string& url)
{
    // A refresh with zero delay moves the browser on; the link serves when refresh does not run.
    http::Response response = http::TextResponse(
        200,
        "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\"><meta http-equiv=\"refresh\" content=\"0;url=" +
            url + "\"><title>Nova sessão</title></head><body><p>Iniciando uma nova sessão… <a href=\"" + url +
            "\">continuar</a></p></body></html>\n",
        "text/html; charset=utf-8");
    response.SetHeader("Cache-Control", "no-store");
    return response;
}

std::string Describe(const std::exception_ptr& error)
{
    try {
        // Rethrowing is the only way to read the message; anything that is not a std::exception is
        // described as "unknown error".
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

std::set<std::string> PackageDependencies(const std::string& packageJsonPath)
{
    std::set<std::string> names;
    try {
        // A file that cannot be read or parsed is logged and yields an empty set.
        const auto root = json::parse(ReadTextFile(packageJsonPath));
        // Only the package names are kept; the versions are ignored.
        if (root.contains("dependencies") && root["dependencies"].is_object())
            for (const auto& [name, version] : root["dependencies"].items()) names.insert(name);
    } catch (const std::exception& e) {
        WebLog("web: cannot read " + packageJsonPath + ": " + e.what());
    }
    return names;
}

// Several initializers read settings_, which works because settings_ is declared, and so built,
// before them; renderer_ likewise needs templates_ declared ahead of it.
TWebDispatcher::TWebDispatcher(TIWServerControllerBase& controller, TFormFactory mainForm, TSessionStore& store,
                               TDispatcherSettings settings)
    : controller_(controller), mainForm_(std::move(mainForm)), store_(store), settings_(std::move(settings)),
      newSessionRate_(settings_.newSessionsPerMinute), formTexts_(settings_.formsFolder),
      templates_(settings_.templatesFolder), renderer_(templates_), wwwroot_(settings_.wwwrootFolder),
      nodeModules_(settings_.nodeModulesFolder), users_(settings_.usersFolder)
{
}

http::Response TWebDispatcher::Handle(const http::Request& request)
{
    auto route = Route(request);
    if (auto* answer = std::get_if<http::Response>(&route)) return std::move(*answer);
    const auto& session = std::get<TSessionRoute>(route);
    return SessionRequest(request, session.id, session.rest);
}

std::optional<http::Response> TWebDispatcher::HandleQuick(const http::Request& request)
{
    auto route = Route(request);
    if (auto* answer = std::get_if<http::Response>(&route)) return std::move(*answer);
    return std::nullopt;
}

std::variant<http::Response, TWebDispatcher::TSessionRoute> TWebDispatcher::Route(const http::Request& request)
{
    const auto target = http::SplitTarget(request.target);
    const auto segments = http::DecodePathSegments(target.path);
    // A path that cannot be decoded gets 400 before any routing.
    if (!segments) return http::ErrorPage(400, "O endereço não é válido.");
    // The path "/" decodes to a single empty segment.
    if (segments->size() == 1 && segments->front().empty()) {
        if (request.method != "GET") return MethodNotAllowed("GET");
        return NewSession(request);
    }
    if (LooksLikeSessionId(segments->front())) {
        if (segments->size() == 1) {
            if (request.method != "GET") return MethodNotAllowed("GET");
            // The cookie's Path is "/<id>/", which the address without the slash does not match,
            // so the browser is sent to the slashed form.
            return http::Redirect(301, "/" + segments->front() + "/");
        }
        std::vector<std::string> rest(segments->begin() + 1, segments->end());
        // Only "/<id>/", "/<id>/event" and "/<id>/callback/<name>" reach the session. Anything
        // else under the id, such as "/<id>/img/a.png", is served as a static file with the id
        // dropped.
        const bool layerRoute = (rest.size() == 1 && (rest[0].empty() || rest[0] == "event")) ||
                                (rest.size() == 2 && rest[0] == "callback");
        if (layerRoute) return TSessionRoute{segments->front(), std::move(rest)};
        return Static(request, rest);
    }
    return Static(request, *segments);
}

http::Response TWebDispatcher::Static(const http::Request& request, const std::vector<std::string>& segments)
{
    if (segments.size() >= 2 && segments[0] == "node_modules") {
        std::string package = segments[1];
        // A scoped package takes two segments: "/node_modules/@scope/lib/x.js" checks
        // "@scope/lib".
        if (!package.empty() && package[0] == '@' && segments.size() >= 3) package += "/" + segments[2];
        // Packages not named in the settings are answered as missing files.
        if (settings_.nodePackages.count(package) == 0) return http::ErrorPage(404, http::kFileNotFound);
        return nodeModules_.Serve(request, std::vector<std::string>(segments.begin() + 1, segments.end()));
    }
    if (segments.size() >= 2 && segments[0] == "users")
        return users_.Serve(request, std::vector<std::string>(segments.begin() + 1, segments.end()));
    return wwwroot_.Serve(request, segments);
}

http::Response TWebDispatcher::NewSession(const http::Request& request, bool moveOnPage)
{
    // The per-address rate is checked before any session object is made.
    if (!newSessionRate_.Allow(request.clientAddress))
        return Busy("Muitas sessões foram abertas a partir deste endereço. Tente novamente em instantes.");
    auto session = std::make_shared<TBrowserSession>(NewSessionId(), NewSessionId(), request.clientAddress);
    session->Application().SetFormTexts(&formTexts_);
    // The address and the cookie are built before the session is moved into the store.
    const std::string url = "/" + session->Id() + "/";
    const std::string cookie = SessionCookie(session->Id(), session->Secret(), request.secure);
    // TryAdd fails when the store is full, and the new session is then dropped.
    if (!store_.TryAdd(std::move(session)))
        return Busy("O servidor atingiu o número máximo de sessões abertas. Tente novamente em alguns minutos.");
    // UnknownSession asks for the move-on page when the request came without the cookie.
    http::Response response = moveOnPage ? MoveOnPage(url) : http::Redirect(302, url);
    response.AddHeader("Set-Cookie", cookie);
    // The session's address stays out of the Referer sent to other sites.
    response.SetHeader("Referrer-Policy", "same-origin");
    return response;
}

std::optional<http::Response> TWebDispatcher::Start(TBrowserSession& session)
{
    TIWApplication& application = session.Application();
    try {
        // A std::exception from OnNewSession or from showing the main form removes the session
        // from the store and ends it.
        controller_.DoNewSession(application);
        TCurrentApplicationScope scope(&application);
        application.CreateForm(mainForm_)->Show();
    } catch (const std::exception& e) {
        WebLog(std::string("web: a new session could not start: ") + e.what());
        store_.Remove(session.Id());
        session.End();
        return http::ErrorPage(500, "Não foi possível iniciar uma sessão. Tente novamente em instantes.");
    }
    {
        TCurrentApplicationScope scope(&application);
        // Forms released during start-up are freed under the application's scope.
        application.FreeReleasedForms();
    }
    // Only a successful start marks the session started; a failed one is already gone.
    session.MarkStarted();
    return std::nullopt;
}

bool TWebDispatcher::RenewIdIfAsked(TBrowserSession& session, const http::Request& request, http::Response& response)
{
    if (!session.Application().TakeSessionIdRenewal() || session.Application().Terminated()) return false;
    const std::string oldId = session.Id();
    // Rekey gives the session a new id and secret. AddHeader, not SetHeader, keeps both Set-Cookie
    // lines: the new cookie and the old one's expiry.
    store_.Rekey(session, NewSessionId(), NewSessionId());
    response.AddHeader("Set-Cookie", SessionCookie(session.Id(), session.Secret(), request.secure));
    response.AddHeader("Set-Cookie", ExpiredSessionCookie(oldId, request.secure));
    return true;
}

http::Response TWebDispatcher::UnknownSession(const http::Request& request, bool page, bool withoutCookie)
{
    if (!page) {
        // A script request gets JSON with "redirect" so the browser's code can go back to "/".
        json body;
        body["error"] = kSessionGone;
        body["redirect"] = "/";
        return JsonResponse(404, body);
    }
    // The restart is only done for a GET and only when the controller allows it; withoutCookie
    // picks the move-on page.
    if (controller_.SessionOptions.RestartExpiredSession && request.method == "GET")
        return NewSession(request, withoutCookie);
    return WithNewSessionLink(http::ErrorPage(404, kSessionGone));
}

http::Response TWebDispatcher::SessionRequest(const http::Request& request, const std::string& id,
                                              const std::vector<std::string>& rest)
{
    // Route only lets "", "event" and "callback" through as rest[0].
    const bool page = rest[0].empty();
    if (page && request.method != "GET") return MethodNotAllowed("GET");
    if (rest[0] == "event" && request.method != "POST") return MethodNotAllowed("POST");
    if (rest[0] == "callback" && request.method != "GET" && request.method != "POST") return MethodNotAllowed("GET, POST");
    // A page of another origin (another port of this host is the same site, so the strict
    // cookie goes with it) may not change anything: nothing of the session runs.
    if (request.method == "POST" && http::FromAnotherOrigin(request)) {  // an event or a callback's POST
        const char* text = "O pedido não partiu de uma página deste servidor.";
        return rest[0] == "event" ? JsonError(403, text) : http::ErrorPage(403, text);
    }

    // A valid id without its browser's cookie (a copied link, another browser) names no
    // session for this request.
    auto session = store_.Find(id);
    if (!session) return UnknownSession(request, page);
    // The id is known but the cookie is missing, so a restart uses the move-on page.
    if (!CarriesSecretOf(request, *session)) return UnknownSession(request, page, true);
    // The wait is bounded by the timeout and by the number of waiters; both failures answer 503
    // with Retry-After 1.
    if (!session->Lock(settings_.lockTimeout, settings_.lockPoll, settings_.lockMaxWaiters)) {
        const char* text = "A sessão está ocupada com outro pedido. Tente novamente.";
        http::Response busy = page ? http::ErrorPage(503, text) : JsonError(503, text);
        busy.SetHeader("Retry-After", "1");
        return busy;
    }
    TSessionGuard guard(*session);
    // While this request waited, the session may have ended or moved to a new id.
    if (session->Ended() || session->Id() != id || !CarriesSecretOf(request, *session))
        return UnknownSession(request, page);
    // An expired session is removed and ended while it is locked.
    if (store_.Expired(*session, TBrowserSession::Clock::now())) {
        store_.Remove(id);
        session->End();
        return UnknownSession(request, page);
    }
    // The client's address is recorded again on every request.
    session->Application().SetIP(request.clientAddress);
    if (!session->Started())
        if (auto failed = Start(*session)) return std::move(*failed);
    // Draw, Event and CallBack all run with this session's application bound to the thread.
    TCurrentApplicationScope scope(&session->Application());
    http::Response response;
    if (page) response = Draw(*session, request);
    else if (rest[0] == "event") response = Event(*session, request);
    else response = CallBack(*session, request, rest[1]);
    RenewIdIfAsked(*session, request, response);  // asked in a callback: the page must be drawn anew
    // Finish runs after any renewal, so it removes or touches the session under its current id.
    Finish(*session);
    return response;
}

void TWebDispatcher::Finish(TBrowserSession& session)
{
    TIWApplication& application = session.Application();
    // Forms released by this request are freed first, before the user session hears the request
    // ended.
    application.FreeReleasedForms();
    if (TIWUserSessionBase* data = application.Data()) data->RequestEnded();
    // A terminated application is removed and ended instead of touched, so its time is not
    // stamped.
    if (application.Terminated()) {
        store_.Remove(session.Id());
        session.End();
        return;
    }
    store_.Touch(session);
}

http::Response TWebDispatcher::Draw(TBrowserSession& session, const http::Request& request)
{
    TIWApplication& application = session.Application();
    try {
        // OnRefreshForm may switch forms, so the active form is read again after it.
        if (TIWAppForm* form = application.ActiveForm()) form->DoRefreshForm();
        http::Response renewal;
        // The renewal headers are kept apart and copied onto the page response once it is built.
        RenewIdIfAsked(session, request, renewal);
        TIWAppForm* form = application.ActiveForm();
        if (form == nullptr) {
            return WithNewSessionLink(http::ErrorPage(404, "Esta sessão não tem página para mostrar."));
        }
        // The draw gets a fresh track number, which each event must echo in vs_track.
        const unsigned long track = application.NextTrackNumber();
        // Scripts, focus and alerts still pending go out with this page and are consumed here.
        const TPendingOutput output = application.TakePendingOutput();
        http::Response response = http::PiecesResponse(
            200, renderer_.Render(*form, "/" + session.Id() + "/", track, output).TakePieces(),
            "text/html; charset=utf-8");
        // After a full draw the change flags are cleared, so the next event sends only later
        // changes.
        form->ClearControlChanges();
        response.SetHeader("Cache-Control", "no-store");
        // The page's address holds the session id: never hand it to other sites.
        response.SetHeader("Referrer-Policy", "same-origin");
        for (const auto& header : renewal.headers) response.AddHeader(header.first, header.second);
        return response;
    } catch (...) {
        WebLog("web: drawing the page failed: " + Describe(std::current_exception()));
        return http::ErrorPage(500, "Não foi possível mostrar a página. Tente novamente em instantes.");
    }
}

http::Response TWebDispatcher::Event(TBrowserSession& session, const http::Request& request)
{
    // A wrong media type gets 415 before the body is parsed.
    if (!IsFormEncoded(request))
        return JsonError(415, "Um evento é enviado como application/x-www-form-urlencoded.");
    const auto fields = http::ParseFormFields(request.body);
    if (!fields) return JsonError(400, "Os campos do evento não são válidos.");
    TNameValueList list(*fields);
    TIWApplication& application = session.Application();

    if (!list.Contains("vs_track")) return JsonError(400, "O evento não traz o número da página.");
    std::int64_t track = 0;
    // vs_track must be present and parse to a non-negative number; vs_seq must be positive.
    if (!TryStrToInt64(list.Values("vs_track"), track) || track < 0)
        return JsonError(400, "O número da página do evento não é um número.");
    std::int64_t sequence = 0;
    if (!TryStrToInt64(list.Values("vs_seq"), sequence) || sequence <= 0)
        return JsonError(400, "O evento não traz o seu número de sequência.");
    TIWAppForm* form = application.ActiveForm();
    // A page drawn before the latest (back button, another tab), or an event of this
    // draw sent again: nothing runs, and the browser draws the page anew.
    if (form == nullptr || static_cast<unsigned long>(track) != application.TrackNumber() ||
        !application.TakeEventSequence(static_cast<unsigned long long>(sequence))) {
        json body;
        body["warning"] = controller_.BackButtonOptions.WarningMessage;
        body["reload"] = true;
        return JsonResponse(409, body);
    }
    TIWControl* control = form->FindControl(list.Values("vs_control"));
    // Both an unknown name and a missing vs_control field get 400.
    if (control == nullptr || !list.Contains("vs_control"))
        return JsonError(400, "A página não tem o controle \"" + list.Values("vs_control") + "\".");
    const TAsyncEventNames* event = AsyncEventByWireName(list.Values("vs_event"));
    if (event == nullptr) return JsonError(400, "Evento desconhecido: \"" + list.Values("vs_event") + "\".");
    const TIWControl::THandler* handler = control->EventHandler(event->event);
    if (handler == nullptr)
        return JsonError(400, "O controle " + control->HTMLName() + " não trata o evento \"" + list.Values("vs_event") + "\".");

    // All posted values are checked before any is applied, so one refused or unknown field leaves
    // every control unchanged.
    std::vector<std::pair<TIWControl*, const std::string*>> posted;
    for (const auto& [name, value] : list.Pairs()) {
        // Fields starting with "vs_" belong to the event itself, not to controls.
        if (name.rfind("vs_", 0) == 0) continue;
        TIWControl* target = form->FindControl(name);
        if (target == nullptr || !target->SubmitsValue())
            return JsonError(400, "A página não tem o controle \"" + name + "\" que envia valores.");
        // A disabled control, or one whose value the server has changed since the draw, keeps its
        // value and ignores the posted one.
        if (!target->Enabled() || target->Changed(TControlProp::Value)) continue;
        if (const std::string refusal = target->PostedValueRefusal(value); !refusal.empty()) {
            json body;  // the browser shows the sentence and puts the focus on the control
            body["error"] = refusal;
            body["focus"] = target->HTMLName();
            return JsonResponse(400, body);
        }
        posted.emplace_back(target, &value);
    }
    for (const auto& [target, value] : posted) target->ApplyPostedValue(*value);

    // Every path out of the handler calls EndAsyncEvent, so begin and end always pair.
    application.BeginAsyncEvent();
    try {
        (*handler)();
    } catch (const ERefusedEditValue& refused) {
        // The user's text, not a fault of the request: an answer like any other event's,
        // which the browser shows at the edit.
        application.EndAsyncEvent();
        // Output queued by the failed handler is dropped so it does not leak into a later reply.
        application.DiscardPendingOutput();
        json body;
        body["error"] = refused.what();
        body["focus"] = refused.Control();
        // The answer is 200 because the request itself was valid.
        return JsonResponse(200, body);
    } catch (...) {
        application.EndAsyncEvent();
        application.DiscardPendingOutput();
        WebLog("web: event " + control->HTMLName() + " " + std::string(event->wireName) +
               " failed: " + Describe(std::current_exception()));
        return JsonError(500, "Não foi possível concluir a ação. Tente novamente.");
    }
    application.EndAsyncEvent();

    http::Response renewal;
    json reply;
    // A renewed id is sent as "url" so the browser can move to the new address.
    if (RenewIdIfAsked(session, request, renewal)) reply["url"] = "/" + session.Id() + "/";
    // A terminated application sends the browser to "/". A changed active form asks for a reload.
    // Otherwise the reply carries the changes of this form's controls.
    if (application.Terminated()) {
        reply["redirect"] = "/";
    } else if (application.ActiveForm() != form) {
        reply["reload"] = true;  // the pending scripts, focus and alerts go out with the draw
    } else {
        json updates = json::array();
        // Each control appends its own changes, and the flags are then cleared.
        for (TIWControl* c : form->Controls()) c->WriteChanges(updates);
        form->ClearControlChanges();
        TPendingOutput output = application.TakePendingOutput();
        reply["updates"] = std::move(updates);
        reply["scripts"] = output.replyScripts;
        reply["init"] = output.initScripts;
        reply["focus"] = output.focus;
        reply["alerts"] = output.alerts;
    }
    http::Response response = JsonResponse(200, reply);
    // The renewal's cookies are copied onto the JSON reply.
    for (const auto& header : renewal.headers) response.AddHeader(header.first, header.second);
    return response;
}

http::Response TWebDispatcher::CallBack(TBrowserSession& session, const http::Request& request, const std::string& name)
{
    TIWAppForm* form = session.Application().ActiveForm();
    // Without an active form no callback is found, so the answer is 404.
    const TIWAppForm::TCallBack* callBack = form == nullptr ? nullptr : form->FindCallBack(name);
    if (callBack == nullptr) return http::ErrorPage(404, "A página não atende \"" + name + "\".");
    auto fields = http::ParseFormFields(http::SplitTarget(request.target).query);
    if (!fields) return http::ErrorPage(400, kBadCallBackFields);
    // An empty POST body skips the content-type check. Body fields are appended after the query's,
    // so a repeated name keeps both values, query first.
    if (request.method == "POST" && !request.body.empty()) {
        if (!IsFormEncoded(request)) return http::ErrorPage(415, "O corpo do pedido deve ser application/x-www-form-urlencoded.");
        auto bodyFields = http::ParseFormFields(request.body);
        if (!bodyFields) return http::ErrorPage(400, kBadCallBackFields);
        fields->insert(fields->end(), bodyFields->begin(), bodyFields->end());
    }
    try {
        // The callback's return value becomes the body, sent with the content type the callback
        // declares.
        http::Response response = http::TextResponse(200, callBack->proc(TNameValueList(std::move(*fields))), callBack->contentType);
        response.SetHeader("Cache-Control", "no-store");
        return response;
    } catch (...) {
        // Any exception from the callback is logged and answered with a 500 page.
        WebLog("web: callback " + name + " failed: " + Describe(std::current_exception()));
        return http::ErrorPage(500, "Não foi possível atender o pedido.");
    }
}

}  // namespace vs
