#include "PractitionerDesk.h"

#include "Cp1251.h"
#include "FormData.h"
#include "HttpReplies.h"
#include "InvitedName.h"
#include "ListAddress.h"
#include "LoginThrottle.h"
#include "PasswordHash.h"
#include "PractitionerReports.h"
#include "RespondentPages.h"
#include "ResultPictures.h"
#include "SameSecret.h"
#include "SecretToken.h"
#include "StrToInt.h"

namespace {

HttpResponse failure(int status, const std::string& message)
{
    HttpResponse response = failureReply(status, message);
    response.NoStore = true;
    return response;
}

HttpResponse htmlPage(std::string body, int status = HttpStatus::Ok)
{
    HttpResponse response;
    response.Status = status;
    response.Body = std::move(body);
    response.NoStore = true;
    return response;
}

HttpResponse notFound(const Route& route)
{
    HttpResponse response = htmlPage(RespondentPages::notFound(route.Root), HttpStatus::NotFound);
    return response;
}

bool isForm(const std::string& contentType)
{
    return mediaType(contentType) == "application/x-www-form-urlencoded";
}

std::string field(const std::map<std::string, std::string>& form, const char* name)
{
    const auto at = form.find(name);
    return at == form.end() ? std::string() : at->second;
}

// A host name, an IPv4 address or a bracketed IPv6 one, with an optional port: nothing that
// could make a link point elsewhere or break out of it.
bool isPlainHost(const std::string& host)
{
    constexpr std::size_t MaxHost = 255;
    if (host.empty() || host.size() > MaxHost)
        return false;
    for (char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == ':' || c == '[' || c == ']';
        if (!allowed)
            return false;
    }
    return true;
}

std::string pathOf(const std::string& baseUrl)
{
    const std::size_t scheme = baseUrl.find("://");
    const std::size_t slash = scheme == std::string::npos ? std::string::npos : baseUrl.find('/', scheme + 3);
    return slash == std::string::npos ? std::string() : baseUrl.substr(slash);
}

// An attachment named as the export names the file; the plain name is for clients that know no
// other.
HttpResponse attachment(const std::string& fileName, const std::string& fallback, std::string contentType,
                        std::string bytes)
{
    HttpResponse response;
    response.ContentType = std::move(contentType);
    response.Body = std::move(bytes);
    response.NoStore = true;
    response.Headers.emplace_back("Content-Disposition", "attachment; filename=\"" + fallback +
                                                             "\"; filename*=UTF-8''" + percentEncoded(fileName));
    return response;
}

} // namespace

PractitionerDesk::PractitionerDesk(const ServerSite& site)
    : m_site(site)
    , m_pages(site)
    , m_cookiePath(pathOf(site.BaseUrl) + "/admin/")
    , m_transport(site.BaseUrl.rfind("https://", 0) == 0 ? CookieTransport::HttpsOnly : CookieTransport::Any)
{
}

HttpResponse PractitionerDesk::handle(const HttpRequest& request, const Route& route, Storage& storage) const
{
    if (route.Page == Route::Desk::Home)
        return redirect("");
    if (route.Page == Route::Desk::Login)
        return login(request, storage);
    const std::optional<PractitionerSession> session = sessionOf(request, storage);
    if (!session)
        return redirect("login");
    if (isReading(request))
        return signedIn(request, route, storage, *session);
    if (!isForm(request.ContentType))
        return failure(HttpStatus::BadRequest, "Ожидалась форма страницы.");
    const auto form = parseFormData(request.Body);
    if (!form)
        return failure(HttpStatus::BadRequest, "Форма страницы испорчена.");
    if (!sameSecret(session->FormToken, field(*form, "csrf")))
        return failure(HttpStatus::Forbidden,
                       "Форма устарела или пришла не со страницы сервера. Откройте страницу заново.");
    return changing(request, route, storage, *session, *form);
}

HttpResponse PractitionerDesk::login(const HttpRequest& request, Storage& storage) const
{
    const std::string hash = storage.passwordHash();
    if (hash.empty())
        return htmlPage(PractitionerPages::noPassword());
    if (isReading(request)) {
        if (sessionOf(request, storage))
            return redirect("");
        // The login form's token lives in a cookie of its own until a session begins; a second
        // tab of the login page keeps the first one's, so that both forms work.
        std::string token = cookieValue(request.Cookie, LoginCookie);
        if (!SecretToken::isWellFormed(token))
            token = SecretToken::generate();
        HttpResponse response = htmlPage(PractitionerPages::login(token, ""));
        response.Headers.emplace_back("Set-Cookie", cookieSetting(LoginCookie, token, m_cookiePath, m_transport));
        return response;
    }
    if (!isForm(request.ContentType))
        return failure(HttpStatus::BadRequest, "Ожидалась форма страницы.");
    const auto form = parseFormData(request.Body);
    if (!form)
        return failure(HttpStatus::BadRequest, "Форма страницы испорчена.");
    const std::string loginToken = cookieValue(request.Cookie, LoginCookie);
    if (!SecretToken::isWellFormed(loginToken) || !sameSecret(loginToken, field(*form, "csrf")))
        return failure(HttpStatus::Forbidden, "Страница входа устарела. Откройте ее заново и введите пароль еще раз.");
    const auto failuresSince = [&](std::int64_t since) { return storage.failedLogins(request.Address, since); };
    if (const std::int64_t wait = LoginThrottle::waitSeconds(request.Now, failuresSince); wait > 0) {
        HttpResponse response =
            htmlPage(PractitionerPages::login(loginToken, "Слишком много неудачных попыток входа. Подождите " +
                                                              std::to_string(wait) + " с и попробуйте снова."),
                     HttpStatus::TooManyRequests);
        response.Headers.emplace_back("Retry-After", std::to_string(wait));
        return response;
    }
    if (!PasswordHash::matches(hash, field(*form, "password"))) {
        storage.addFailedLogin(request.Address, request.Now, LoginThrottle::forgottenBefore(request.Now));
        return htmlPage(PractitionerPages::login(loginToken, "Неверный пароль."), HttpStatus::Unauthorized);
    }
    const std::string token = SecretToken::generate();
    storage.addSession({SecretToken::hash(token), SecretToken::generate(), request.Now + SessionSeconds});
    HttpResponse response = redirect("");
    response.Headers.emplace_back("Set-Cookie", cookieSetting(SessionCookie, token, m_cookiePath, m_transport));
    response.Headers.emplace_back("Set-Cookie", cookieEnding(LoginCookie, m_cookiePath, m_transport));
    return response;
}

HttpResponse PractitionerDesk::signedIn(const HttpRequest& request, const Route& route, Storage& storage,
                                        const PractitionerSession& session) const
{
    switch (route.Page) {
    case Route::Desk::List: return list(request, storage, session);
    case Route::Desk::Summary: {
        // Read while it is sent, but the header and the first respondent's line before the answer
        // starts, so that a storage that cannot be read at all gets its error page.
        ReportBatchLines lines = finishedSummaryCsv(m_site.Content, storage);
        std::string start = lines().value_or("");
        start += lines().value_or("");
        HttpResponse response = attachment("summary.csv", "summary.csv", "text/csv; charset=utf-8", std::move(start));
        response.Rest = std::move(lines);
        return response;
    }
    case Route::Desk::Logout:
    case Route::Desk::Invite: return methodNotAllowed("POST");
    default: break;
    }
    const std::optional<Respondent> respondent = storage.findById(route.Id);
    if (!respondent)
        return notFound(route);
    switch (route.Page) {
    case Route::Desk::Respondent: return htmlPage(m_pages.respondent(*respondent, session.FormToken));
    case Route::Desk::Delete: return htmlPage(PractitionerPages::confirmDelete(*respondent, session.FormToken));
    default: break;
    }
    return download(*respondent, route);
}

HttpResponse PractitionerDesk::list(const HttpRequest& request, Storage& storage,
                                    const PractitionerSession& session) const
{
    const std::optional<ListQuery> query = listQueryOf(request.Query);
    if (!query)
        return failure(HttpStatus::BadRequest, "Адрес списка испорчен. Откройте список приглашений заново.");
    ListPage page;
    page.Query = *query;
    page.Shown = storage.listed(*query);
    // Whether there are pages on either side: one more id beyond each end, found by the index.
    if (!page.Shown.empty()) {
        ListQuery beyond = *query;
        beyond.Limit = 1;
        beyond.Before = 0;
        beyond.After = page.Shown.front().Id;
        if (!storage.listed(beyond).empty())
            page.NewerAfter = page.Shown.front().Id;
        beyond.After = 0;
        beyond.Before = page.Shown.back().Id;
        if (!storage.listed(beyond).empty())
            page.OlderBefore = page.Shown.back().Id;
    }
    return htmlPage(PractitionerPages::list(page, session.FormToken));
}

HttpResponse PractitionerDesk::download(const Respondent& respondent, const Route& route) const
{
    if (!respondent.finished())
        return notFound(route);
    if (route.Page == Route::Desk::Graph || route.Page == Route::Desk::Table) {
        HttpResponse response;
        response.ContentType = "image/png";
        response.NoStore = true;
        response.Body =
            resultPicturePng(m_site.Content, respondent.Answers,
                             route.Page == Route::Desk::Graph ? ResultPicture::Graph : ResultPicture::Table);
        return response;
    }
    struct Made {
        Route::Desk Page;
        ReportDownload::Kind Kind;
        const char* Fallback;
    };
    static constexpr Made made[] = {{Route::Desk::ReportPage, ReportDownload::Kind::Page, "report.html"},
                                    {Route::Desk::ReportPicture, ReportDownload::Kind::Picture, "report.jpg"},
                                    {Route::Desk::ReportSummary, ReportDownload::Kind::Summary, "report.xml"},
                                    {Route::Desk::ReportPdf, ReportDownload::Kind::Pdf, "report.pdf"}};
    for (const Made& file : made) {
        if (file.Page == route.Page) {
            ReportDownload report = respondentReportFile(m_site.Content, respondent, file.Kind);
            return attachment(report.FileName, file.Fallback, report.ContentType, std::move(report.Bytes));
        }
    }
    return notFound(route);
}

HttpResponse PractitionerDesk::changing(const HttpRequest& request, const Route& route, Storage& storage,
                                        const PractitionerSession& session,
                                        const std::map<std::string, std::string>& form) const
{
    switch (route.Page) {
    case Route::Desk::Logout: {
        storage.removeSession(session.TokenHash, request.Now);
        HttpResponse response = redirect("login");
        response.Headers.emplace_back("Set-Cookie", cookieEnding(SessionCookie, m_cookiePath, m_transport));
        return response;
    }
    case Route::Desk::Invite: return invite(request, storage, session, form);
    case Route::Desk::Delete:
        if (!storage.remove(route.Id))
            return notFound(route);
        return redirect("");
    default: break;
    }
    return methodNotAllowed("GET, HEAD");
}

HttpResponse PractitionerDesk::invite(const HttpRequest& request, Storage& storage, const PractitionerSession& session,
                                      const std::map<std::string, std::string>& form) const
{
    const std::optional<std::string> name = invitedName(field(form, "name"));
    if (!name)
        return failure(HttpStatus::BadRequest,
                       "ФИО: нужен обычный текст не длиннее " + std::to_string(MaxNameBytes / 2) + " букв.");
    const std::string countText = field(form, "count");
    const std::optional<std::int32_t> count =
        countText.empty() ? std::optional<std::int32_t>(1) : tryStrToInt(countText);
    if (!count || *count < 1 || *count > MaxInvitationsPerForm)
        return failure(HttpStatus::BadRequest,
                       "Число ссылок: нужно от 1 до " + std::to_string(MaxInvitationsPerForm) + ".");
    const std::string base = linkBase(request);
    std::vector<std::string> links;
    for (int i = 0; i < *count; ++i) {
        const std::string token = SecretToken::generate();
        storage.add(SecretToken::hash(token), *name, request.Now);
        links.push_back(base + "/t/" + token);
    }
    return htmlPage(PractitionerPages::invited(links, *name, session.FormToken));
}

HttpResponse PractitionerDesk::redirect(const std::string& below) const
{
    HttpResponse response = seeOther(m_site.BaseUrl + "/admin/" + below);
    response.NoStore = true;
    return response;
}

std::optional<PractitionerSession> PractitionerDesk::sessionOf(const HttpRequest& request, Storage& storage) const
{
    const std::string token = cookieValue(request.Cookie, SessionCookie);
    if (!SecretToken::isWellFormed(token))
        return std::nullopt;
    const std::string hash = SecretToken::hash(token);
    std::optional<PractitionerSession> session = storage.findSession(hash, request.Now);
    if (session && !sameSecret(session->TokenHash, hash))
        session.reset();
    return session;
}

std::string PractitionerDesk::linkBase(const HttpRequest& request) const
{
    if (!m_site.BaseUrl.empty())
        return m_site.BaseUrl;
    return isPlainHost(request.Host) ? "http://" + request.Host : std::string();
}
