/*
 * Checks a typed name and trims it; text made of spaces alone gives an empty string, not a
 * refusal.
 */
#include "InvitedName.h"

#include "Cp1251.h"

std::optional<std::string> invitedName(const std::string& text)
{
    // The limit counts bytes before trimming, so spaces at the ends count too.
    if (text.size() > MaxNameBytes || !Cp1251::isValidUtf8(text))
        return std::nullopt;
    for (const char32_t c : Cp1251::decodeUtf8(text)) {
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029)
            return std::nullopt;
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    // For "  Anna " first is 2 and the last letter is at 5, so 5 - 2 + 1 = 4 bytes are kept.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
