/*
 * Tells a content file's encoding from its bytes and brings its text to Windows-1251, and turns
 * picture names from such texts into paths. Both conversions rest on detect(), so they agree on
 * each file.
 */
#include "ContentText.h"

#include "Cp1251.h"
#include "WholeFile.h"

#include <algorithm>

ContentEncoding ContentText::detect(std::string_view bytes)
{
    if (bytes.starts_with(Utf8ByteOrderMark))
        return ContentEncoding::Utf8;
    // Plain ASCII is the same in both encodings, so it counts as Windows-1251 and needs no
    // conversion.
    const bool plainAscii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    return !plainAscii && Cp1251::isValidUtf8(bytes) ? ContentEncoding::Utf8 : ContentEncoding::Windows1251;
}

std::string ContentText::toCp1251(std::string_view bytes)
{
    if (detect(bytes) == ContentEncoding::Windows1251)
        return std::string(bytes);
    // The mark is not in the code page, so it would otherwise be kept as a character of the text.
    return Cp1251::fromUtf8Keeping(withoutByteOrderMark(bytes));
}

LargeText ContentText::asCp1251(LargeText bytes)
{
    if (detect(bytes) == ContentEncoding::Windows1251)
        return bytes;
    const std::string text = Cp1251::fromUtf8Keeping(withoutByteOrderMark(bytes));
    return LargeText(text.data(), text.size());
}

std::filesystem::path ContentText::picturePath(const std::filesystem::path& folder, std::string_view cp1251Name)
{
    std::string name = Cp1251::toUtf8(cp1251Name);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::filesystem::path path = folder / "";
    // Appended as text, since the / operator would drop the folder for an absolute name. In
    // "help", "sub\a.bmp" gives "help/sub/a.bmp".
    path += name;
    return path;
}
