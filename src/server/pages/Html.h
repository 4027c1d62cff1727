#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// A piece of a page's HTML. It is made only from markup written in the program's code (string
// literals), from text escaped on its way in (htmlText, htmlTextOfCp1251), from numbers and from
// other pieces, so that a name or any other text known only at run time cannot reach a page
// unescaped: such code does not compile.
class Html {
public:
    // Markup written in the code: a string literal, or a constant that holds one. The constructor
    // runs at compile time, so a pointer into a text made at run time is refused. It converts
    // implicitly so that markup reads as the literal it is.
    class Literal {
    public:
        consteval Literal(const char* markup)
            : m_markup(markup)
        {
        }
        constexpr std::string_view markup() const { return m_markup; }

    private:
        std::string_view m_markup;
    };

    Html() = default;
    Html(Literal markup)
        : m_bytes(markup.markup())
    {
    }
    static Html number(std::int64_t value);

    Html& operator+=(const Html& more)
    {
        m_bytes += more.m_bytes;
        return *this;
    }
    Html& operator+=(Literal more)
    {
        m_bytes += more.markup();
        return *this;
    }
    // A sum's bytes are reserved at once, and a sum taken further grows in place, as with strings.
    friend Html operator+(const Html& left, const Html& right) { return joined(left.m_bytes, right.m_bytes); }
    friend Html operator+(const Html& left, Literal right) { return joined(left.m_bytes, right.markup()); }
    friend Html operator+(Literal left, const Html& right) { return joined(left.markup(), right.m_bytes); }
    friend Html operator+(Literal left, Literal right) { return joined(left.markup(), right.markup()); }
    friend Html operator+(Html&& left, const Html& right) { return std::move(left += right); }
    friend Html operator+(Html&& left, Literal right) { return std::move(left += right); }

    bool empty() const { return m_bytes.empty(); }
    // The finished HTML, UTF-8.
    const std::string& bytes() const& { return m_bytes; }
    std::string bytes() && { return std::move(m_bytes); }

    friend bool operator==(const Html& html, std::string_view bytes) { return html.m_bytes == bytes; }
    friend std::ostream& operator<<(std::ostream& out, const Html& html);

private:
    friend Html htmlText(std::string_view utf8);
    friend Html htmlTextOfCp1251(std::string_view cp1251);

    // Bytes that are HTML already; the tag keeps a literal from choosing this constructor.
    enum class Made { Here };
    Html(Made, std::string bytes)
        : m_bytes(std::move(bytes))
    {
    }

    static Html joined(std::string_view left, std::string_view right)
    {
        std::string bytes;
        bytes.reserve(left.size() + right.size());
        bytes.append(left).append(right);
        return Html(Made::Here, std::move(bytes));
    }

    std::string m_bytes;
};
