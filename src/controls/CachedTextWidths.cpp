#include "CachedTextWidths.h"

#include "Cp1251.h"
#include "NumberTable.h"
#include "QtText.h"

#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace {

// The renderer shapes a text in runs of at most this many characters, and a run boundary ends
// kerning; shorter texts are one run per script.
constexpr std::size_t MaxRunLength = 4096;
// Pieces longer than this are rare (a long stretch of digits and signs) and measured whole.
constexpr std::size_t MaxPieceLength = 64;
// Fonts seen by one viewer; more are measured afresh.
constexpr std::size_t MaxFonts = 16;
constexpr std::int32_t Unknown = INT32_MIN;

} // namespace

struct CachedTextWidths::ByteKinds {
    std::array<bool, 256> letter{}; // of a script, so a run of another script ends before it
    std::array<bool, 256> special{}; // handled by its place in the text rather than its shape
    ByteKinds()
    {
        for (int byte = 0; byte < 256; ++byte) {
            const char32_t c = Cp1251::decode(static_cast<unsigned char>(byte));
            letter[byte] = QChar::script(c) > QChar::Script_Common;
            special[byte] = c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD;
        }
    }
};

const CachedTextWidths::ByteKinds& CachedTextWidths::kinds()
{
    static const ByteKinds table;
    return table;
}

static_assert(MaxRunLength <= UINT16_MAX, "the places of a word's letters are kept in 16 bits");

struct CachedTextWidths::FontWidths {
    FontWidths(const QFont& f, std::uint8_t n)
        : font(f)
        , metrics(f)
        , number(n)
    {
    }
    QFont font;
    QFontMetricsF metrics;
    std::uint8_t number; // of its words in the table of words
    std::array<std::int64_t, 256> single{};
    std::array<bool, 256> singleKnown{};
    // What a byte adds after a text that ends in one letter, by letter and byte; a letter's row
    // is made when the letter is first met (a text meets few of them).
    std::array<std::vector<std::int32_t>, 256> pairs;
    // What a space and a letter add after a letter, by the two letters: the commonest step
    // between words, kept in rows made as the first letter is met, as the pairs are.
    std::array<std::vector<std::int32_t>, 256> junctions;
    // What the last byte adds after the text before it, for longer pieces: those of up to seven
    // bytes packed into a number, the rest by their text.
    NumberTable<std::int64_t> shortPieces;
    NumberTable<std::int64_t> shortWidths; // whole widths of short texts
    std::unordered_map<std::string, std::int64_t> pieces;
    // What the bytes from a space on add after a letter and the signs that followed it, up to the
    // next letter or the end of a word without one: the steps between words that are not a
    // junction, by their bytes and the place of that space.
    NumberTable<std::int64_t> steps;

    std::int64_t fixedWidth(std::string_view text) const
    {
        return std::llround(metrics.horizontalAdvance(toQString(text)) * 64);
    }
    std::int64_t added(std::string_view piece)
    {
        const auto first = static_cast<unsigned char>(piece.front());
        const auto last = static_cast<unsigned char>(piece.back());
        if (piece.size() == 1)
            return widthOf(piece);
        if (piece.size() == 2) {
            std::vector<std::int32_t>& after = pairs[first];
            if (after.empty())
                after.assign(256, Unknown);
            std::int32_t& pair = after[last];
            if (pair == Unknown)
                pair = std::int32_t(measureAdded(piece));
            return pair;
        }
        if (piece.size() < 8) {
            return known(shortPieces, packed(piece), [&] { return measureAdded(piece); });
        }
        const auto [place, added] = pieces.try_emplace(std::string(piece), 0);
        if (added)
            place->second = measureAdded(piece);
        return place->second;
    }
    std::int64_t junction(unsigned char before, unsigned char after)
    {
        const std::vector<std::int32_t>& row = junctions[before];
        if (!row.empty() && row[after] != Unknown)
            return row[after];
        return measureJunction(before, after);
    }
    std::int64_t measureJunction(unsigned char before, unsigned char after)
    {
        std::vector<std::int32_t>& row = junctions[before];
        if (row.empty())
            row.assign(256, Unknown);
        const char piece[] = {char(before), ' ', char(after)};
        row[after] = std::int32_t(added({piece, 2}) + added({piece, 3}));
        return row[after];
    }
    // What the bytes of a bridge from `from` on add: the bridge starts at a letter and has no
    // other letter but perhaps its last byte; `from` is where the bytes added begin, and the short
    // bridges are kept by their bytes and that place.
    std::int64_t step(std::string_view bridge, std::size_t from)
    {
        if (bridge.size() < 8) {
            return known(steps, packed(bridge) | std::uint64_t(from) << 60, [&] { return sumFrom(bridge, from); });
        }
        return sumFrom(bridge, from);
    }
    std::int64_t sumFrom(std::string_view bridge, std::size_t from)
    {
        std::int64_t sum = 0;
        for (std::size_t i = from; i < bridge.size(); ++i)
            sum += added(bridge.substr(0, i + 1));
        return sum;
    }
    // A piece and the same piece less its last byte: the shorter one was mostly the piece of the
    // byte before, so the widths of short texts are kept too and each is measured once.
    std::int64_t measureAdded(std::string_view piece)
    {
        return widthOf(piece) - widthOf(piece.substr(0, piece.size() - 1));
    }
    std::int64_t widthOf(std::string_view text)
    {
        const auto first = static_cast<unsigned char>(text.front());
        if (text.size() == 1) {
            if (!singleKnown[first]) {
                single[first] = fixedWidth(text);
                singleKnown[first] = true;
            }
            return single[first];
        }
        if (text.size() >= 8)
            return fixedWidth(text);
        return known(shortWidths, packed(text), [&] { return fixedWidth(text); });
    }
    // The value kept in the table under the key, measured and kept when it is not there yet.
    template <class Measure>
    static std::int64_t known(NumberTable<std::int64_t>& table, std::uint64_t key, const Measure& measure)
    {
        if (const std::int64_t* value = table.find(key))
            return *value;
        const std::int64_t value = measure();
        table.insert(key, value);
        return value;
    }
    // Texts of up to seven bytes as one number, never 0.
    static std::uint64_t packed(std::string_view text)
    {
        std::uint64_t key = text.size();
        for (char byte : text)
            key = key << 8 | static_cast<unsigned char>(byte);
        return key;
    }
};

// The table is held rather than asked for at every byte, which would test its guard each time.
CachedTextWidths::CachedTextWidths()
    : m_kinds(kinds())
{
}

CachedTextWidths::~CachedTextWidths() = default;

// The layout hands over copies of a few fonts again and again: a copy is known by its shared
// data at once, and only a font met anew is compared in full.
void CachedTextWidths::setFont(const QFont& font)
{
    m_line = {};
    m_lastWord = nullptr;
    if (m_font && m_font->font.isCopyOf(font))
        return;
    for (const auto& known : m_fonts)
        if (known->font.isCopyOf(font) || known->font == font) {
            m_font = known.get();
            return;
        }
    if (m_fonts.size() >= MaxFonts) {
        m_fonts.clear();
        m_words = {};
    }
    m_fonts.push_back(std::make_unique<FontWidths>(font, std::uint8_t(m_fonts.size())));
    m_font = m_fonts.back().get();
}

// What byte i adds: the piece that decides it starts at the last letter before it, since the run
// of that letter's script goes on through the signs and spaces after it. Before any letter the
// whole text is the piece, because a letter to come sets the script of all of it.
void CachedTextWidths::addByte(Run& run, std::string_view text, std::size_t i) const
{
    const auto byte = static_cast<unsigned char>(text[i]);
    if (m_kinds.special[byte] || i + 1 >= MaxRunLength)
        run.exact = false;
    if (run.exact) {
        const std::size_t from = run.hasLetter ? run.lastLetter : 0;
        if (i + 1 - from > MaxPieceLength)
            run.exact = false;
        else
            run.fixed += m_font->added(text.substr(from, i + 1 - from));
    }
    if (m_kinds.letter[byte]) {
        run.hasLetter = true;
        run.lastLetter = i;
    }
}

// A word's bytes after its first letter start their pieces at that letter or later, so they add
// the same wherever the word stands; only the run's length limit depends on the place.
void CachedTextWidths::extend(Run& run, std::string_view text)
{
    std::size_t i = run.length;
    while (i < text.size() && run.exact) {
        if (text[i] == ' ' && run.hasLetter && run.lastLetter + 1 == i && i + 2 < MaxRunLength && i + 1 < text.size()
            && m_kinds.letter[static_cast<unsigned char>(text[i + 1])]) {
            // The space and the letter after it, as addByte would add them one by one.
            run.fixed += m_font->junction(static_cast<unsigned char>(text[i - 1]), static_cast<unsigned char>(text[i + 1]));
            run.lastLetter = i + 1;
            i += 2;
        } else {
            const bool letter = m_kinds.letter[static_cast<unsigned char>(text[i])];
            addByte(run, text, i++);
            if (!letter || !run.exact)
                continue;
        }
        const std::size_t space = text.find(' ', i);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        if (end == i)
            continue;
        if (end >= MaxRunLength) {
            run.exact = false;
            break;
        }
        const Word& widths = word(text.substr(i - 1, end - i + 1)).value;
        run.fixed += widths.added;
        run.exact = widths.exact;
        run.lastLetter = i - 1 + widths.lastLetter;
        i = end;
    }
    run.length = text.size();
}

// A text without spaces, shorter than a run. A word found costs its key; a word not found is
// measured. The table may then move its places, so the word measured last is forgotten.
const CachedTextWidths::WordPlace& CachedTextWidths::word(std::string_view text)
{
    const WordKey key(text, m_font->number);
    if (const WordPlace* place = m_words.find(key, text))
        return *place;
    m_lastWord = nullptr;
    WordPlace& place = m_words.add(key, text);
    place.value = measureWord(text);
    return place;
}

CachedTextWidths::Word CachedTextWidths::measureWord(std::string_view text) const
{
    Run run;
    std::int64_t beforeFirstLetter = 0;
    std::size_t firstLetter = text.size();
    for (std::size_t i = 0; i < text.size() && run.exact; ++i) {
        addByte(run, text, i);
        if (!run.hasLetter || i != run.lastLetter || firstLetter != text.size())
            continue;
        firstLetter = i;
        beforeFirstLetter = run.fixed;
    }
    // A word too wide for its widths' 32 bits (at sizes no layout sets) is measured whole.
    const std::int64_t added = run.fixed - beforeFirstLetter;
    const auto fits = [](std::int64_t width) { return width >= INT32_MIN && width <= INT32_MAX; };
    return {std::int32_t(run.fixed), std::int32_t(added), std::uint16_t(firstLetter), std::uint16_t(run.lastLetter),
            run.exact && fits(run.fixed) && fits(added)};
}

int CachedTextWidths::width(std::string_view text)
{
    if (text.find(' ') == std::string_view::npos)
        return wordWidth(text);
    Run run;
    extend(run, text);
    return finish(run, text);
}

// The word is kept as the one measured last, since the layout then appends it to its line.
int CachedTextWidths::wordWidth(std::string_view text)
{
    if (!text.empty() && text.size() < MaxRunLength) {
        const WordPlace& place = word(text);
        if (place.value.exact) {
            m_lastWord = &place;
            return int((place.value.alone + 32) >> 6);
        }
    }
    Run run;
    extend(run, text);
    return finish(run, text);
}

// Most lines grow by the word measured last, after a space: the step from the line's last letter
// over the space to the word's first letter, then the word's cached rest, as extend would add
// them byte by byte. A line that begins with that word is the word alone. The word's place may
// have taken another word since, so its bytes are compared, and that word's widths used.
bool CachedTextWidths::appendWord(std::string_view text)
{
    Run& run = m_line;
    const WordPlace* last = m_lastWord;
    if (!last || !last->value.exact || text.size() >= MaxRunLength)
        return false;
    const std::size_t start = run.length == 0 ? 0 : run.length + 1;
    if (start > text.size() || !last->is(WordKey(text.substr(start), m_font->number), text.substr(start)))
        return false;
    const Word& widths = last->value;
    if (start == 0) {
        run = {widths.alone, text.size(), widths.lastLetter, widths.firstLetter < text.size(), true};
        return true;
    }
    const std::size_t space = run.length;
    if (!run.exact || !run.hasLetter || text[space] != ' ')
        return false;
    const std::size_t from = run.lastLetter;
    if (from + 1 == space && widths.firstLetter == 0) {
        run.fixed += m_font->junction(static_cast<unsigned char>(text[from]), static_cast<unsigned char>(text[start]))
            + widths.added;
    } else {
        // The bytes from the line's last letter up to the word's first letter, or to its end when
        // it has none (a number, a dash), with the last space at `space`.
        const bool hasLetter = start + widths.firstLetter < text.size();
        const std::size_t end = hasLetter ? start + widths.firstLetter + 1 : text.size();
        if (end - from > MaxPieceLength)
            return false;
        run.fixed += m_font->step(text.substr(from, end - from), space - from) + (hasLetter ? widths.added : 0);
        if (!hasLetter) {
            run.length = text.size();
            return true;
        }
    }
    run.lastLetter = start + widths.lastLetter;
    run.length = text.size();
    return true;
}

int CachedTextWidths::grownWidth(std::string_view text, std::size_t kept)
{
    if (kept == 0 || kept != m_line.length || kept > text.size())
        m_line = {};
    if (!appendWord(text))
        extend(m_line, text);
    return finish(m_line, text);
}

int CachedTextWidths::measureWhole(std::string_view text) const
{
    return QFontMetrics(m_font->font).horizontalAdvance(toQString(text));
}
