#include "FormData.h"
#include "FuzzCheck.h"
#include "FuzzedSite.h"
#include "QtFuzzApp.h"
#include "ServerSite.h"
#include "SiteExchange.h"
#include "SiteReplies.h"
#include "SiteRoutes.h"
#include "Token.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// A request from the fuzzer's bytes: method, path, content type and body separated by newlines;
// a "?" in the path's line starts the query, a tab the Cookie header. In the path, "@N" (N from 0 to 3) stands for
// the token of respondent N: one new, one before its first block, one in the middle of the test,
// one finished. In the cookie and the body, "@S" stands for the token of the practitioner's
// session, "@F" for its form token, "@L" for a login form's token and "@P" for the password.
// Everything else is outside input as it stands. Respondents, sessions and failed logins are kept
// in memory and every write must keep them consistent.

namespace {

using FuzzedSite::secrets;
using FuzzedSite::token;
using FuzzedSite::withTokens;

class MemoryStorage : public Storage {
public:
    std::int64_t add(const std::string& tokenHash, const std::string& name, std::int64_t createdAt) override
    {
        Respondent r;
        r.Id = m_nextId++;
        r.TokenHash = tokenHash;
        r.Name = name;
        r.CreatedAt = createdAt;
        m_rows[tokenHash] = r;
        return r.Id;
    }
    std::optional<Respondent> findByTokenHash(const std::string& tokenHash) override
    {
        const auto at = m_rows.find(tokenHash);
        return at == m_rows.end() ? std::nullopt : std::optional<Respondent>(at->second);
    }
    bool update(const Respondent& r) override
    {
        Respondent& row = m_rows.at(r.TokenHash);
        if (row.Revision != r.Revision)
            return false;
        row = r;
        ++row.Revision;
        return true;
    }
    int finishedCount() override { return int(finishedRows().size()); }
    std::function<std::optional<Respondent>()> finished() override
    {
        return [rows = finishedRows(), next = std::size_t(0)]() mutable -> std::optional<Respondent> {
            if (next == rows.size())
                return std::nullopt;
            return rows[next++];
        };
    }
    std::vector<Respondent> all() override
    {
        std::vector<Respondent> rows;
        for (const auto& [hash, row] : m_rows)
            rows.push_back(row);
        std::sort(rows.begin(), rows.end(), [](const Respondent& a, const Respondent& b) { return a.Id > b.Id; });
        return rows;
    }
    std::vector<Respondent> listed(const ListQuery& query) override
    {
        FUZZ_CHECK(query.Limit >= 1 && query.Limit <= ListQuery::PageSize);
        FUZZ_CHECK(query.Before == 0 || query.After == 0);
        std::vector<Respondent> rows;
        for (const Respondent& row : all()) {
            const bool state = query.Shown == ListQuery::State::Any ||
                               (query.Shown == ListQuery::State::NotStarted && !row.Started) ||
                               (query.Shown == ListQuery::State::InProgress && row.Started && !row.finished()) ||
                               (query.Shown == ListQuery::State::Finished && row.finished());
            const bool place = (query.Before == 0 || row.Id < query.Before) && row.Id > query.After;
            if (state && place && row.Name.find(query.NameHas) != std::string::npos)
                rows.push_back(row);
        }
        if (query.After > 0 && rows.size() > std::size_t(query.Limit))
            rows.erase(rows.begin(), rows.end() - query.Limit);
        rows.resize(std::min(rows.size(), std::size_t(query.Limit)));
        return rows;
    }
    std::optional<Respondent> findById(std::int64_t id) override
    {
        for (const auto& [hash, row] : m_rows) {
            if (row.Id == id)
                return row;
        }
        return std::nullopt;
    }
    bool remove(std::int64_t id) override
    {
        return std::erase_if(m_rows, [id](const auto& pair) { return pair.second.Id == id; }) != 0;
    }
    std::string passwordHash() override { return m_password; }
    void setPasswordHash(const std::string& hash) override
    {
        m_password = hash;
        m_sessions.clear();
    }
    void addSession(const PractitionerSession& session) override { m_sessions[session.TokenHash] = session; }
    std::optional<PractitionerSession> findSession(const std::string& tokenHash, std::int64_t now) override
    {
        const auto at = m_sessions.find(tokenHash);
        if (at == m_sessions.end() || at->second.ExpiresAt <= now)
            return std::nullopt;
        return at->second;
    }
    void removeSession(const std::string& tokenHash, std::int64_t now) override
    {
        std::erase_if(m_sessions, [&](const auto& pair) { return pair.first == tokenHash || pair.second.ExpiresAt <= now; });
    }
    int failedLogins(const std::string& address, std::int64_t since) override
    {
        return int(std::count_if(m_failures.begin(), m_failures.end(),
                                 [&](const auto& failure) { return failure.first == address && failure.second >= since; }));
    }
    void addFailedLogin(const std::string& address, std::int64_t at, std::int64_t forgetBefore) override
    {
        std::erase_if(m_failures, [&](const auto& failure) { return failure.second < forgetBefore; });
        m_failures.emplace_back(address, at);
    }

    std::vector<Respondent> finishedRows() const
    {
        std::vector<Respondent> rows;
        for (const auto& [hash, row] : m_rows) {
            if (row.finished())
                rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end(), [](const Respondent& a, const Respondent& b) { return a.FinishedAt < b.FinishedAt; });
        return rows;
    }

    std::int64_t m_nextId = 1;
    std::string m_password;
    std::map<std::string, PractitionerSession> m_sessions;
    std::vector<std::pair<std::string, std::int64_t>> m_failures;
    std::map<std::string, Respondent> m_rows;
};

const ServerSite& site()
{
    static const ServerSite made = ServerSite::load(KORDINEL_DATA_DIR, ResultsShown::Yes, "");
    return made;
}

constexpr std::int64_t Now = 1765800000;

// The four respondents in their states, made once by the server's own steps, a password and one
// session, all put back for each input.
MemoryStorage& freshStorage(const SiteRoutes& routes)
{
    static MemoryStorage storage;
    static std::optional<MemoryStorage> initial;
    if (initial) {
        storage = *initial;
        return storage;
    }
    FuzzedSite::fill(storage, routes, 1, Now + 3600);
    initial = storage;
    return storage;
}

std::string_view nextLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return line;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool consistent(const Respondent& r)
{
    return r.CurQuestion >= 1 && r.CurQuestion <= QuestionCount && r.MaxQuestion >= r.CurQuestion &&
           r.MaxQuestion <= QuestionCount + 1 && r.CurBlock >= 1 && r.CurBlock <= BlockCount &&
           (r.FinishedAt != 0) == r.finished();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startQtFuzzApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const SiteRoutes routes(site());
    std::string_view text(reinterpret_cast<const char*>(data), size);
    MemoryStorage& storage = freshStorage(routes);
    const std::map<std::string, Respondent> before = storage.m_rows;

    HttpRequest request;
    request.Method = std::string(nextLine(text));
    std::string_view pathLine = nextLine(text);
    const std::size_t tab = pathLine.find('\t');
    request.Path = withTokens(pathLine.substr(0, tab));
    if (const std::size_t mark = request.Path.find('?'); mark != std::string::npos) {
        request.Query = request.Path.substr(mark + 1);
        request.Path.resize(mark);
    }
    if (tab != std::string_view::npos)
        request.Cookie = withTokens(pathLine.substr(tab + 1));
    request.ContentType = std::string(nextLine(text));
    request.Body = withTokens(text);
    request.Now = Now;
    request.Address = "192.0.2.1";
    request.Host = "kordinel.test";
    const std::size_t sessionsBefore = storage.m_sessions.size();
    const HttpAnswer outcome = SiteExchange::respond(routes, request, storage);
    // A body sent while it is read is read to its end, as the server sends it.
    if (outcome.Response.Rest) {
        while (outcome.Response.Rest()) {
        }
    }
    const int status = outcome.Response.Status;
    FUZZ_CHECK(status == 200 || status == 303 || status == 400 || status == 401 || status == 403 || status == 404 ||
               status == 405 || status == 413);
    for (const std::string& secret : {token(0), token(3), secrets().Session, secrets().Form, secrets().Login})
        FUZZ_CHECK(!contains(outcome.Label, secret.substr(0, 20)));
    FUZZ_CHECK(!contains(outcome.Label, secrets().Password));
    const auto& headers = outcome.Response.Headers;
    bool policy = false;
    for (const auto& [name, value] : headers) {
        policy = policy || (name == "Content-Security-Policy" && value == SecurityPolicy);
        FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
        if (name == "Set-Cookie")
            FUZZ_CHECK(contains(value, "; HttpOnly; SameSite=Strict"));
    }
    FUZZ_CHECK(policy);
    // The server's pages show the names given only escaped.
    if (outcome.Response.ContentType == "text/html; charset=utf-8")
        FUZZ_CHECK(!contains(outcome.Response.Body, "Имя <"));

    // The practitioner's pages but the login open only with the session, and change the
    // respondents only with its form token as well.
    const Route route = Route::of(request.Path);
    const bool desk = route.Side == RouteSide::Practitioner;
    const bool session = contains(request.Cookie, secrets().Session);
    const bool form = session && contains(request.Body, secrets().Form);
    if (desk && !session && route.Pattern != "/admin/login")
        FUZZ_CHECK(status == 303 || status == 405 || status == 413);
    if (status == 303 && desk && route.Pattern == "/admin/login" && request.Method == "POST")
        FUZZ_CHECK(contains(request.Body, secrets().Password) && contains(request.Cookie, secrets().Login));
    FUZZ_CHECK(storage.m_sessions.size() <= sessionsBefore + 1);

    // At most the respondent named by the path changed, by one step, and stays consistent; a
    // finished respondent never changes. Only the practitioner's form removes one or adds some.
    int changed = 0;
    for (const auto& [hash, row] : storage.m_rows) {
        FUZZ_CHECK(consistent(row));
        const auto old = before.find(hash);
        if (old == before.end()) {
            FUZZ_CHECK(form && route.Pattern == "/admin/invite" && status == 200);
            continue;
        }
        if (row == old->second)
            continue;
        ++changed;
        FUZZ_CHECK(request.Method == "POST" && status == 303 && !desk);
        FUZZ_CHECK(!old->second.finished());
        FUZZ_CHECK(row.MaxQuestion <= old->second.MaxQuestion + 1);
    }
    FUZZ_CHECK(changed <= 1);
    std::size_t removed = 0;
    for (const auto& [hash, row] : before)
        removed += storage.m_rows.contains(hash) ? 0 : 1;
    FUZZ_CHECK(removed == 0 || (removed == 1 && form && route.Pattern == "/admin/r/*/delete" && status == 303));

    // The form parser on the same bytes: whatever it accepts comes back from its own encoding.
    if (const auto form = parseFormData(request.Body)) {
        std::string again;
        for (const auto& [name, value] : *form) {
            for (const std::string* part : {&name, &value}) {
                for (unsigned char c : *part) {
                    char escaped[4];
                    std::snprintf(escaped, sizeof escaped, "%%%02X", c);
                    again += escaped;
                }
                again += part == &name ? "=" : "&";
            }
        }
        FUZZ_CHECK(parseFormData(again) == form);
    }
    return 0;
}
