/*
 * Gathers what the headers say about length, coding and host in one pass, then tests the findings
 * in a fixed order, so a request with several faults gets the answer for the first test it fails.
 * A malformed field name ends the pass at once.
 */
#include "RequestFraming.h"

#include "HttpMessage.h"

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // Only A to Z are folded, so the result does not depend on the locale.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A field name is a token: visible characters but the separators.
bool isToken(std::string_view name)
{
    constexpr std::string_view separators = "\"(),/:;<=>?@[\\]{}";
    if (name.empty())
        return false;
    // A space inside the name counts too, so "Host " is refused rather than taken for Host.
    for (const char c : name) {
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F ||
            separators.find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

FramingFault badRequest(const char* message) { return {HttpStatus::BadRequest, message}; }

} // namespace

std::optional<FramingFault> framingFault(std::string_view version, const HeaderList& headers)
{
    int hosts = 0;
    std::optional<std::string_view> length;
    bool differentLengths = false;
    bool transferCoding = false;
    bool unknownCoding = false;
    for (const auto& [name, value] : headers) {
        if (!isToken(name))
            return badRequest("Строка заголовка запроса испорчена.");
        if (sameName(name, "Host")) {
            ++hosts;
        } else if (sameName(name, "Content-Length")) {
            // One length, however often it is repeated; the library refuses one that is no number.
            const std::string_view given = withoutOptionalSpace(value);
            // Comparing with the previous value is enough, because the flag stays set: 5, 7, 7 is
            // caught at the second header. Values are compared as text, so "5" and "05" differ.
            differentLengths = differentLengths || (length && *length != given);
            length = given;
        } else if (sameName(name, "Transfer-Encoding")) {
            // Only chunked, alone, is read here; gzip or anything else the server cannot undo.
            unknownCoding = unknownCoding || transferCoding || !sameName(withoutOptionalSpace(value), "chunked");
            // Set after the test above, so a second Transfer-Encoding header finds it true and
            // counts as unknown even when both say chunked.
            transferCoding = true;
        }
    }
    // Comes before the 501 test: a length together with gzip is answered 400.
    if (length && transferCoding)
        return badRequest("Длина запроса указана двумя способами.");
    if (transferCoding && version == "HTTP/1.0")
        return badRequest("Кодирование запроса в HTTP/1.0 не допускается.");
    if (differentLengths)
        return badRequest("Указаны разные длины запроса.");
    if (unknownCoding)
        return FramingFault{HttpStatus::NotImplemented, "Такое кодирование запроса не поддерживается."};
    if (version == "HTTP/1.1" && hosts != 1)
        return badRequest(hosts == 0 ? "В запросе нет заголовка Host." : "В запросе несколько заголовков Host.");
    return std::nullopt;
}
