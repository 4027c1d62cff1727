#include "Dispatcher.h"
#include "FormData.h"
#include "FuzzCheck.h"
#include "QtFuzzApp.h"
#include "ServerSite.h"
#include "Token.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// A request from the fuzzer's bytes: method, path, content type and body separated by newlines.
// In the path, "@N" (N from 0 to 3) stands for the token of respondent N: one new, one before its
// first block, one in the middle of the test, one finished; every other path is outside input as
// it stands. Respondents are kept in memory and every write must keep them consistent.

namespace {

class MemoryStorage : public Storage {
public:
    std::int64_t add(const std::string& tokenHash, const std::string& name, std::int64_t createdAt) override
    {
        Respondent r;
        r.Id = std::int64_t(m_rows.size() + 1);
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
    int finishedCount() override { return 0; }
    std::function<std::optional<Respondent>()> finished() override
    {
        return [] { return std::nullopt; };
    }

    std::map<std::string, Respondent> m_rows;
};

const ServerSite& site()
{
    static const ServerSite made = ServerSite::load(KORDINEL_DATA_DIR, ResultsShown::Yes, "");
    return made;
}

const std::string& token(int n)
{
    static const std::string tokens[] = {Token::generate(), Token::generate(), Token::generate(), Token::generate()};
    return tokens[n];
}

// The four respondents in their states, made once by the server's own steps and put back for
// each input.
MemoryStorage& freshStorage(const Dispatcher& dispatcher)
{
    static MemoryStorage storage;
    static std::map<std::string, Respondent> initial;
    if (!initial.empty()) {
        storage.m_rows = initial;
        return storage;
    }
    for (int n = 0; n < 4; ++n)
        storage.add(Token::hash(token(n)), "Имя <" + std::to_string(n) + ">", 0);
    const auto step = [&](int n, const std::string& body) {
        HttpRequest r{"POST", "/t/" + token(n), "application/x-www-form-urlencoded", body, false, 1};
        dispatcher.dispatch(r, storage);
    };
    for (int n = 1; n < 4; ++n)
        step(n, "action=start&at=about");
    for (int n = 2; n < 4; ++n) {
        const int last = n == 2 ? 40 : 99;
        for (int k = 1; k <= last; ++k) {
            if (storage.findByTokenHash(Token::hash(token(n)))->IntroShown)
                step(n, "action=continue&at=intro");
            step(n, "action=" + std::string(k % 3 ? "yes" : "no") + "&at=q" + std::to_string(k));
        }
    }
    initial = storage.m_rows;
    return storage;
}

std::string withTokens(std::string_view path)
{
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '@' && i + 1 < path.size() && path[i + 1] >= '0' && path[i + 1] <= '3') {
            out += token(path[i + 1] - '0');
            ++i;
        } else {
            out += path[i];
        }
    }
    return out;
}

std::string_view nextLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return line;
}

bool consistent(const Respondent& r)
{
    return r.CurQuestion >= 1 && r.CurQuestion <= QuestionCount && r.MaxQuestion >= r.CurQuestion &&
           r.MaxQuestion <= QuestionCount + 1 && r.CurBlock >= 1 && r.CurBlock <= BlockCount &&
           (r.FinishedAt != 0) == r.Finished();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    startQtFuzzApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Dispatcher dispatcher(site());
    std::string_view text(reinterpret_cast<const char*>(data), size);
    MemoryStorage& storage = freshStorage(dispatcher);
    const std::map<std::string, Respondent> before = storage.m_rows;

    HttpRequest request;
    request.Method = std::string(nextLine(text));
    request.Path = withTokens(nextLine(text));
    request.ContentType = std::string(nextLine(text));
    request.Body = std::string(text);
    request.Now = 1765800000;
    const Dispatcher::Outcome outcome = dispatcher.dispatch(request, storage);
    const int status = outcome.Response.Status;
    FUZZ_CHECK(status == 200 || status == 303 || status == 400 || status == 404 || status == 405 || status == 413);
    FUZZ_CHECK(outcome.Label.find(token(0).substr(0, 20)) == std::string::npos);
    FUZZ_CHECK(outcome.Label.find(token(3).substr(0, 20)) == std::string::npos);
    const auto headers = RequestHandler::headersOf(outcome.Response);
    bool policy = false;
    for (const auto& [name, value] : headers) {
        policy = policy || (name == "Content-Security-Policy" && value == "default-src 'self'");
        FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
    }
    FUZZ_CHECK(policy);

    // At most the respondent named by the path changed, by one step, and stays consistent; a
    // finished respondent never changes.
    int changed = 0;
    for (const auto& [hash, row] : storage.m_rows) {
        const Respondent& old = before.at(hash);
        FUZZ_CHECK(consistent(row));
        if (row == old)
            continue;
        ++changed;
        FUZZ_CHECK(request.Method == "POST" && status == 303);
        FUZZ_CHECK(!old.Finished());
        FUZZ_CHECK(row.MaxQuestion <= old.MaxQuestion + 1);
    }
    FUZZ_CHECK(changed <= 1);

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
