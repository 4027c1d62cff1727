/*
 * Answers the practitioner's requests: login, the list, invitations, results and deletion. The
 * methods only read the storage; a change is returned beside the response as the second part of a
 * SiteReply. The browser holds the plain session token in a cookie and the storage its hash, and
 * sessionOf brings the two together. Methods that use visit.Session dereference it unchecked, so
 * signedIn's check must come before them; logout, invite and remove do not look at the form's
 * token, which is foreignForm's task.
 */
#include "PractitionerDesk.h"

#include "InvitedName.h"
#include "ListAddress.h"
#include "LoginThrottle.h"
#include "PasswordHash.h"
#include "SameSecret.h"
#include "SecretToken.h"
#include "SiteReplies.h"
#include "StrToInt.h"

namespace {

HttpResponse htmlPage(std::string body, int status = HttpStatus::Ok)
{
    HttpResponse response;
    response.Status = status;
    response.Body = std::move(body);
    return response;
}

// For replies that change nothing: the second part, which elsewhere carries a session, a failed
// login, invitations or a removal, stays empty.
SiteReply replied(HttpResponse response)
{
    return {std::move(response), {}};
}

// A host name, an IPv4 address or a bracketed IPv6 one, with an optional port: nothing that
// could make a link point elsewhere or break out of it.
bool isPlainHost(const std::string& host)
{
    constexpr std::size_t MaxHost = 255;
    if (host.empty() || host.size() > MaxHost)
        return false;
    // Only the characters are checked, not their arrangement. '/', '@', '?', quotes and spaces are
    // refused, so the text cannot add a path or a user name to the link.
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
    // The fallback goes between the quotes unescaped, so it must be a plain name without quotes;
    // the real name may hold any letters, as it is percent-encoded.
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

// Gives either the session or the redirect to send in its place, so the caller cannot go on
// without looking at which one it got.
std::variant<PractitionerSession, HttpResponse> PractitionerDesk::signedIn(const HttpRequest& request,
                                                                           Storage& storage) const
{
    std::optional<PractitionerSession> session = sessionOf(request, storage);
    if (!session)
        return redirect("login");
    return std::move(*session);
}

// Nothing means the form is accepted. A missing field is compared as an empty string and so is
// refused, like a wrong one.
std::optional<HttpResponse> PractitionerDesk::foreignForm(const PractitionerSession& session, const FormFields& form)
{
    const auto csrf = form.find("csrf");
    if (sameSecret(session.FormToken, csrf == form.end() ? std::string() : csrf->second))
        return std::nullopt;
    return failureReply(HttpStatus::Forbidden,
                        "Форма устарела или пришла не со страницы сервера. Откройте страницу заново.");
}

SiteReply PractitionerDesk::root(const Visit& visit) const
{
    // Without a configured base the address is built from the root of this request, not from the
    // server's top as redirect does.
    return replied(seeOther(m_site.BaseUrl.empty() ? visit.Where.Root + "admin/" : m_site.BaseUrl + "/admin/"));
}

SiteReply PractitionerDesk::home(const Visit&) const
{
    return replied(redirect(""));
}

// The order matters: without a password there is nothing to log in with, and a practitioner
// already signed in needs no form.
SiteReply PractitionerDesk::loginPage(const Visit& visit) const
{
    if (visit.Store.passwordHash().empty())
        return replied(htmlPage(PractitionerPages::noPassword()));
    if (sessionOf(visit.Request, visit.Store))
        return replied(redirect(""));
    // The login form's token lives in a cookie of its own until a session begins; a second tab of
    // the login page keeps the first one's, so that both forms work.
    std::string token = cookieValue(visit.Request.Cookie, LoginCookie);
    if (!SecretToken::isWellFormed(token))
        token = SecretToken::generate();
    HttpResponse response = htmlPage(PractitionerPages::login(token, ""));
    // The cookie is set even when its token was kept, so the form and the cookie agree in either
    // case.
    response.Headers.emplace_back("Set-Cookie", cookieSetting(LoginCookie, token, m_cookiePath, m_transport));
    return replied(std::move(response));
}

// The checks run from cheap to costly: a password exists, the form is ours, the address need not
// wait, and only then the slow password hash is computed. An attempt refused earlier is not
// recorded as a failure, so trying during the wait does not prolong it.
SiteReply PractitionerDesk::login(const Visit& visit) const
{
    const HttpRequest& request = visit.Request;
    const std::string hash = visit.Store.passwordHash();
    if (hash.empty())
        return replied(htmlPage(PractitionerPages::noPassword()));
    const std::string loginToken = cookieValue(request.Cookie, LoginCookie);
    // No session exists yet, so the form's token is compared with the one in the login cookie;
    // nothing about it is stored on the server.
    if (!SecretToken::isWellFormed(loginToken) || !sameSecret(loginToken, visit.field("csrf")))
        return replied(failureReply(HttpStatus::Forbidden,
                                    "Страница входа устарела. Откройте ее заново и введите пароль еще раз."));
    const auto failuresSince = [&](std::int64_t since) { return visit.Store.failedLogins(request.Address, since); };
    // With failures at 100, 101, 102, 103 and 104 and the time 110, the wait is 50 seconds: at 160
    // only those from 101 on count, which makes four.
    if (const std::int64_t wait = LoginThrottle::waitSeconds(request.Now, failuresSince); wait > 0) {
        HttpResponse response =
            htmlPage(PractitionerPages::login(loginToken, "Слишком много неудачных попыток входа. Подождите " +
                                                              std::to_string(wait) + " с и попробуйте снова."),
                     HttpStatus::TooManyRequests);
        response.Headers.emplace_back("Retry-After", std::to_string(wait));
        return replied(std::move(response));
    }
    // The failure is returned for storing together with the moment before which older ones may go.
    // At 1000 that moment is 940, while failures count from 941, so none that still counts is
    // dropped.
    if (!PasswordHash::matches(hash, visit.field("password")))
        return {htmlPage(PractitionerPages::login(loginToken, "Неверный пароль."), HttpStatus::Unauthorized),
                FailedLogin{request.Address, request.Now, LoginThrottle::forgottenBefore(request.Now)}};
    // The session gets a new token instead of taking over the login form's. The plain token leaves
    // only in the cookie, and the record holds its hash, a separate token for forms and the time
    // it ends.
    const std::string token = SecretToken::generate();
    HttpResponse response = redirect("");
    response.Headers.emplace_back("Set-Cookie", cookieSetting(SessionCookie, token, m_cookiePath, m_transport));
    response.Headers.emplace_back("Set-Cookie", cookieEnding(LoginCookie, m_cookiePath, m_transport));
    return {std::move(response), PractitionerSession{SecretToken::hash(token), SecretToken::generate(), request.Now + SessionSeconds}};
}

SiteReply PractitionerDesk::list(const Visit& visit) const
{
    const std::optional<ListQuery> query = listQueryOf(visit.Request.Query);
    if (!query)
        return replied(
            failureReply(HttpStatus::BadRequest, "Адрес списка испорчен. Откройте список приглашений заново."));
    Storage& storage = visit.Store;
    ListPage page;
    page.Query = *query;
    page.Shown = storage.listed(*query);
    // Whether there are pages on either side: one more id beyond each end, found by the index.
    if (!page.Shown.empty()) {
        // The copy keeps the name and state filters, so a neighbouring page is offered only when
        // it has something to show under them.
        ListQuery beyond = *query;
        beyond.Limit = 1;
        beyond.Before = 0;
        // The list runs from newer to older ids. For a page showing 30 down to 21, the first probe
        // asks for an id after 30 and the second for one before 21; the other bound is cleared
        // each time, since the page's own would restrict the probe.
        beyond.After = page.Shown.front().Id;
        if (!storage.listed(beyond).empty())
            page.NewerAfter = page.Shown.front().Id;
        beyond.After = 0;
        beyond.Before = page.Shown.back().Id;
        if (!storage.listed(beyond).empty())
            page.OlderBefore = page.Shown.back().Id;
    }
    return replied(htmlPage(PractitionerPages::list(page, visit.Session->FormToken)));
}

// The session ends on both sides: the browser drops the cookie, and the returned write names the
// stored session by its hash.
SiteReply PractitionerDesk::logout(const Visit& visit) const
{
    HttpResponse response = redirect("login");
    response.Headers.emplace_back("Set-Cookie", cookieEnding(SessionCookie, m_cookiePath, m_transport));
    return {std::move(response), EndedSession{visit.Session->TokenHash, visit.Request.Now}};
}

SiteReply PractitionerDesk::invite(const Visit& visit) const
{
    const std::optional<std::string> name = invitedName(visit.field("name"));
    // The message halves the limit because a Cyrillic letter takes two bytes in UTF-8.
    if (!name)
        return replied(failureReply(HttpStatus::BadRequest, "ФИО: нужен обычный текст не длиннее " +
                                                                std::to_string(MaxNameBytes / 2) + " букв."));
    const std::string countText = visit.field("count");
    // An empty field means one link, while text that is no number gives nothing and is refused
    // below.
    const std::optional<std::int32_t> count =
        countText.empty() ? std::optional<std::int32_t>(1) : tryStrToInt(countText);
    if (!count || *count < 1 || *count > MaxInvitationsPerForm)
        return replied(failureReply(HttpStatus::BadRequest,
                                    "Число ссылок: нужно от 1 до " + std::to_string(MaxInvitationsPerForm) + "."));
    const std::string base = linkBase(visit.Request);
    // All links of one form share the name and the time; only their tokens differ.
    Invitations invited{{}, *name, visit.Request.Now};
    std::vector<std::string> links;
    for (int i = 0; i < *count; ++i) {
        const std::string token = SecretToken::generate();
        // The write receives the hash and the page the plain link, so the links can be read only
        // in this response and not restored from the storage later.
        invited.TokenHashes.push_back(SecretToken::hash(token));
        links.push_back(base + "/t/" + token);
    }
    return {htmlPage(PractitionerPages::invited(links, *name, visit.Session->FormToken)), std::move(invited)};
}

SiteReply PractitionerDesk::summary(const Visit& visit) const
{
    // Read while it is sent, but the header and the first respondent's line before the answer
    // starts, so that a storage that cannot be read at all gets its error page.
    ReportBatchLines lines = finishedSummaryCsv(m_site.Content, visit.Store);
    // The first call gives the header and the second the first respondent's line; a source that
    // has already ended adds an empty string.
    std::string start = lines().value_or("");
    start += lines().value_or("");
    HttpResponse response = attachment("summary.csv", "summary.csv", "text/csv; charset=utf-8", std::move(start));
    // The remaining lines are fetched as the response is sent, so the storage and the content must
    // outlive this method.
    response.Rest = std::move(lines);
    return replied(std::move(response));
}

SiteReply PractitionerDesk::respondent(const Visit& visit) const
{
    const std::optional<Respondent> respondent = visit.Store.findById(visit.Where.Id);
    if (!respondent)
        return replied(notFound(visit.Where.Root));
    return replied(htmlPage(m_pages.respondent(*respondent, visit.Session->FormToken)));
}

SiteReply PractitionerDesk::confirmDelete(const Visit& visit) const
{
    const std::optional<Respondent> respondent = visit.Store.findById(visit.Where.Id);
    if (!respondent)
        return replied(notFound(visit.Where.Root));
    return replied(htmlPage(PractitionerPages::confirmDelete(*respondent, visit.Session->FormToken)));
}

// Looking the respondent up first gives an unknown id a 404 instead of a redirect that would look
// like success. The deletion itself is left to the returned Removal.
SiteReply PractitionerDesk::remove(const Visit& visit) const
{
    if (!visit.Store.findById(visit.Where.Id))
        return replied(notFound(visit.Where.Root));
    return {redirect(""), Removal{visit.Where.Id}};
}

SiteReply PractitionerDesk::picture(const Visit& visit, ResultPicture kind) const
{
    const std::optional<Respondent> respondent = visit.Store.findById(visit.Where.Id);
    // Answers that are not finished get the same 404 as an unknown id, so the results code
    // receives only finished ones.
    if (!respondent || !respondent->finished())
        return replied(notFound(visit.Where.Root));
    return replied(pngReply(resultPicturePng(m_site.Content, respondent->Answers, kind)));
}

SiteReply PractitionerDesk::report(const Visit& visit, ReportDownload::Kind kind) const
{
    const std::optional<Respondent> respondent = visit.Store.findById(visit.Where.Id);
    if (!respondent || !respondent->finished())
        return replied(notFound(visit.Where.Root));
    ReportDownload report = respondentReportFile(m_site.Content, *respondent, kind);
    const std::string_view pattern = visit.Where.Pattern;
    // The last segment of the route's pattern serves as the plain name: a pattern ending in
    // "/report.pdf" gives "report.pdf". Without a slash, npos + 1 wraps to 0 and the whole pattern
    // is taken.
    const std::string plainName(pattern.substr(pattern.rfind('/') + 1));
    return replied(attachment(report.FileName, plainName, report.ContentType, std::move(report.Bytes)));
}

// `below` is what follows "/admin/", without a leading slash: "login" gives "/admin/login" when
// the base is empty.
HttpResponse PractitionerDesk::redirect(const std::string& below) const
{
    return seeOther(m_site.BaseUrl + "/admin/" + below);
}

std::optional<PractitionerSession> PractitionerDesk::sessionOf(const HttpRequest& request, Storage& storage) const
{
    const std::string token = cookieValue(request.Cookie, SessionCookie);
    // A missing or malformed cookie ends here, without hashing or a query.
    if (!SecretToken::isWellFormed(token))
        return std::nullopt;
    const std::string hash = SecretToken::hash(token);
    std::optional<PractitionerSession> session = storage.findSession(hash, request.Now);
    // The storage finds the record by its hash; this confirms the match byte for byte before the
    // session is trusted.
    if (session && !sameSecret(session->TokenHash, hash))
        session.reset();
    return session;
}

// The configured base wins over the Host header, which the client supplies. If neither is usable
// the base is empty, and an invitation link is only its path, "/t/" and the token.
std::string PractitionerDesk::linkBase(const HttpRequest& request) const
{
    if (!m_site.BaseUrl.empty())
        return m_site.BaseUrl;
    return isPlainHost(request.Host) ? "http://" + request.Host : std::string();
}
