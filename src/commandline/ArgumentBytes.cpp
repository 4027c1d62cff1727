/*
 * Carries command-line bytes through a QString and back. On the way in, sequenceLength decides
 * which bytes form UTF-8 text; the others become lone low surrogates, which well-formed UTF-8
 * never yields. On the way out, one encoder serves both paths and text, differing only in what it
 * writes for those surrogates.
 */
#include "ArgumentBytes.h"

#include "Cp1251.h"

namespace {

// ASCII bytes are never stray, so the marks in use run from U+DC80 to U+DCFF: byte 0xE9 becomes
// U+DCE9.
constexpr char16_t strayBase = 0xDC00;
constexpr char32_t replacement = 0xFFFD;

// False past the end, so the lead of a sequence cut short counts as stray.
bool continuation(std::string_view bytes, std::size_t at, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    if (at >= bytes.size())
        return false;
    const auto byte = static_cast<unsigned char>(bytes[at]);
    return low <= byte && byte <= high;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0 when its first byte is a stray one.
std::size_t sequenceLength(std::string_view bytes, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they are stray.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(bytes, at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After 0xE0 a lower second byte would be overlong; after 0xED a higher one would encode a
        // surrogate, which could be confused with a stray mark.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(bytes, at + 1, low, high) && continuation(bytes, at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // These bounds keep the result above U+FFFF and no higher than U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(bytes, at + 1, low, high) && continuation(bytes, at + 2) && continuation(bytes, at + 3) ? 4
                                                                                                                    : 0;
    }
    return 0;
}

enum class Stray { AsByte, AsReplacement };

std::string encoded(const QString& argument, Stray stray)
{
    std::string out;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const char16_t unit = argument[i].unicode();
        // Pairs are joined first, so that a low half is not taken for a stray byte.
        if (QChar::isHighSurrogate(unit) && i + 1 < argument.size() && argument[i + 1].isLowSurrogate()) {
            Cp1251::appendUtf8(out, QChar::surrogateToUcs4(unit, argument[i + 1].unicode()));
            ++i;
        } else if (unit >= strayBase + 0x80 && unit <= strayBase + 0xFF && stray == Stray::AsByte) {
            out += static_cast<char>(unit - strayBase);
        } else {
            Cp1251::appendUtf8(out, QChar::isSurrogate(unit) ? replacement : char32_t(unit));
        }
    }
    return out;
}

} // namespace

QString argumentFromBytes(std::string_view bytes)
{
    QString argument;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, i);
        if (length == 0) {
            argument += QChar(char16_t(strayBase + static_cast<unsigned char>(bytes[i])));
            // Only one byte is passed over, since the next may begin a valid sequence.
            ++i;
            continue;
        }
        // Decoded here, not by QString::fromUtf8, which drops a byte-order mark.
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The mask keeps the lead's payload bits: for 0xD0 0x9F it is 0x1F, giving 0x10, and the
        // loop then makes U+041F.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        if (QChar::requiresSurrogates(c)) {
            argument += QChar(QChar::highSurrogate(c));
            argument += QChar(QChar::lowSurrogate(c));
        } else {
            argument += QChar(char16_t(c));
        }
        i += length;
    }
    return argument;
}

std::string argumentBytes(const QString& argument) { return encoded(argument, Stray::AsByte); }

std::string argumentText(const QString& argument) { return encoded(argument, Stray::AsReplacement); }
