/*
 * Turns the text of one XML summary into an ImportedSittings with a single sitting, or refuses it
 * with the file's name, a line and a reason. read() first settles the encoding from the
 * declaration, then leads Elements through the rest of the text tag by tag in one fixed order.
 * Elements is a cursor: its position m_at moves forward as tags and texts are taken, and a failure
 * is reported at the line where it stands. Texts are converted to UTF-8 one element at a time, and
 * dates and percentages go on to SittingImport to be parsed.
 */
#include "SummaryXmlImport.h"

#include "Cp1251.h"
#include "EscapeControls.h"
#include "SittingImport.h"

#include <algorithm>

namespace {

// The summary's elements in their order, read from the start of the text.
class Elements {
public:
    Elements(std::string_view text, const std::string& name, bool utf8)
        : m_text(text)
        , m_name(name)
        , m_utf8(utf8)
    {
    }

    // Skips white space and the given tag, or fails naming what was expected.
    void open(std::string_view tag) { take("<" + std::string(tag) + ">"); }
    void close(std::string_view tag) { take("</" + std::string(tag) + ">"); }
    // Looks ahead without taking the tag, so that read() can test for an optional or surplus
    // element; only the white space before it is passed over.
    bool at(std::string_view tag)
    {
        skipSpace();
        return m_text.substr(m_at).starts_with("<" + std::string(tag) + ">");
    }
    // The text of an element, its references resolved, in UTF-8.
    std::string element(std::string_view tag)
    {
        open(tag);
        const std::string end = "</" + std::string(tag) + ">";
        // The text runs to the nearest closing tag, and a '<' before that is refused, so nested
        // elements and comments cannot slip into a value. White space inside the element is kept
        // as part of it.
        const std::size_t stop = m_text.find(end, m_at);
        if (stop == std::string_view::npos || m_text.substr(m_at, stop - m_at).find('<') != std::string_view::npos)
            fail("нет закрывающего тега " + end);
        // Resolved before m_at moves on, so that a bad reference is reported at the line where the
        // element's text begins.
        const std::string value = resolved(m_text.substr(m_at, stop - m_at));
        m_at = stop + end.size();
        return value;
    }
    void end()
    {
        skipSpace();
        if (m_at != m_text.size())
            fail("после </report> лишний текст");
    }
    // The line of the next element.
    int line()
    {
        // The space goes first, so that the line is the tag's own and not that of the element
        // before it.
        skipSpace();
        return lineHere();
    }
    [[noreturn]] void fail(const std::string& reason) const { SittingImport::fail(m_name, lineHere(), reason); }

private:
    int lineHere() const { return 1 + int(std::count(m_text.begin(), m_text.begin() + std::ptrdiff_t(m_at), '\n')); }
    void skipSpace()
    {
        while (m_at < m_text.size() && std::string_view(" \t\r\n").find(m_text[m_at]) != std::string_view::npos)
            ++m_at;
    }
    void take(const std::string& literal)
    {
        skipSpace();
        if (!m_text.substr(m_at).starts_with(literal))
            fail("ожидался тег " + literal);
        m_at += literal.size();
    }
    std::string resolved(std::string_view raw) const
    {
        // Conversion comes before the references are resolved: these are appended as UTF-8, and
        // the rest of the string must already be in the same encoding.
        const std::string text = m_utf8 ? std::string(raw) : Cp1251::toUtf8(raw);
        if (m_utf8 && !Cp1251::isValidUtf8(text))
            fail("текст не в кодировке UTF-8");
        std::string out;
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] != '&') {
                // Copying byte by byte keeps UTF-8 whole, for the bytes of a multi-byte character
                // are never equal to '&' or ';'.
                out += text[i++];
                continue;
            }
            const std::size_t semicolon = text.find(';', i);
            // At most nine characters fit between '&' and ';', enough for "#x10FFFF" with one to
            // spare. The limit also keeps a stray '&' from pairing with a semicolon far off.
            if (semicolon == std::string::npos || semicolon - i > 10)
                fail("знак & без ссылки на символ");
            const std::string_view ref = std::string_view(text).substr(i + 1, semicolon - i - 1);
            i = semicolon + 1;
            if (ref == "amp")
                out += '&';
            else if (ref == "lt")
                out += '<';
            else if (ref == "gt")
                out += '>';
            else if (ref == "quot")
                out += '"';
            else if (ref == "apos")
                out += '\'';
            else
                Cp1251::appendUtf8(out, number(ref));
        }
        return out;
    }
    // The code point of a numeric reference: "#1071" is read as decimal 1071 and "#x42F" as
    // hexadecimal 0x42F, both the letter Я. The 'x' must be small, while the hexadecimal digits
    // may be in either case.
    char32_t number(std::string_view ref) const
    {
        const bool hex = ref.starts_with("#x");
        // The min keeps substr within range for an empty reference, "&;", which the next test then
        // refuses.
        const std::string_view digits = ref.substr(std::min<std::size_t>(ref.size(), hex ? 2 : 1));
        // Eight digits at most keep the value within 32 bits, as even FFFFFFFF fits, so the sum
        // below cannot wrap round.
        if (!ref.starts_with("#") || digits.empty() || digits.size() > 8)
            fail("ссылка «&" + escapeControls(std::string(ref)) + ";» неизвестна");
        std::uint32_t value = 0;
        for (const char c : digits) {
            const int d = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
            if (d < 0)
                fail("ссылка «&" + escapeControls(std::string(ref)) + ";» неизвестна");
            value = value * (hex ? 16 : 10) + std::uint32_t(d);
        }
        // Zero, the surrogates and anything above U+10FFFF are not characters that UTF-8 can carry
        // into a name or title.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            fail("ссылка «&" + escapeControls(std::string(ref)) + ";» не на символ");
        return char32_t(value);
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    // A reference, not a copy: the name given to the constructor must outlive this object, as
    // read()'s own parameter does.
    const std::string& m_name;
    bool m_utf8;
};

} // namespace

ImportedSittings SummaryXmlImport::read(std::string_view text, const std::string& name)
{
    const std::size_t declarationEnd = text.find("?>");
    if (declarationEnd == std::string_view::npos)
        SittingImport::fail(name, 1, "объявление XML не закрыто");
    // A copy in small letters lets "UTF-8" and "Windows-1251" match in any case. The encoding must
    // be stated, and in double quotes; there is no default.
    std::string declaration(text.substr(0, declarationEnd));
    std::transform(declaration.begin(), declaration.end(), declaration.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const bool utf8 = declaration.find("encoding=\"utf-8\"") != std::string::npos;
    if (!utf8 && declaration.find("encoding=\"windows-1251\"") == std::string::npos)
        SittingImport::fail(name, 1, "кодировка должна быть windows-1251 или UTF-8");

    Elements xml(text.substr(declarationEnd + 2), name, utf8);
    ImportedSittings imported;
    Sitting sitting;
    xml.open("report");
    // The element must be there and well formed, but its text is not kept.
    xml.element("program");
    // The line is taken before the element is read; afterwards the cursor would already be past
    // it, and a bad date would be reported further down.
    const int dateLine = xml.line();
    const std::string date = xml.element("date");
    sitting.Day = SittingImport::day(date, name, dateLine);
    sitting.Name = xml.element("name");
    if (sitting.Name.empty())
        xml.fail("нет ФИО");
    xml.open("text");
    for (int i = 1; i <= IndicatorCount; ++i) {
        // Tested before open() so that a short list is refused with the number of indicators
        // found: a stop at i = 5 reports 4.
        if (!xml.at("param"))
            xml.fail("показателей " + std::to_string(i - 1) + ", а нужен 21");
        xml.open("param");
        imported.Titles.at(std::size_t(i - 1)) = xml.element("title");
        const int valueLine = xml.line();
        sitting.Percents.at(std::size_t(i - 1)) = SittingImport::percent(xml.element("value"), name, valueLine);
        // The colour may be left out; when present it is read and dropped.
        if (xml.at("color"))
            xml.element("color");
        xml.close("param");
    }
    if (xml.at("param"))
        xml.fail("показателей больше 21");
    xml.close("text");
    xml.close("report");
    xml.end();
    imported.Sittings.push_back(std::move(sitting));
    return imported;
}
