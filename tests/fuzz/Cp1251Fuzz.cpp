#include "Cp1251.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool isScalarValue(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// Windows-1251 text reaches Unicode as its bytes read (the characters kept as the byte 0x98 and
// their UTF-8 among it too); without that byte, every byte is one character and comes back.
void checkCodePageRoundTrip(std::string_view bytes)
{
    const std::string utf8 = Cp1251::toUtf8(bytes);
    FUZZ_CHECK(Cp1251::decodeUtf8(utf8) == Cp1251::decodeText(bytes));
    if (bytes.find(char(Cp1251::Escape)) == std::string_view::npos) {
        FUZZ_CHECK(Cp1251::decodeUtf8(utf8).size() == bytes.size());
        FUZZ_CHECK(Cp1251::fromUtf8(utf8) == bytes);
    }
    for (char byte : bytes) {
        const char32_t c = Cp1251::decode(static_cast<unsigned char>(byte));
        FUZZ_CHECK(Cp1251::encode(c) == static_cast<unsigned char>(byte));
    }
}

// The same bytes taken as UTF-8: only scalar values come out, writing them again gives UTF-8
// that decodes to the same values, and well-formed input is written again unchanged.
void checkUtf8(std::string_view bytes)
{
    const std::u32string points = Cp1251::decodeUtf8(bytes);
    std::string again;
    bool replaced = false;
    for (char32_t c : points) {
        FUZZ_CHECK(isScalarValue(c));
        replaced = replaced || c == 0xFFFD;
        Cp1251::appendUtf8(again, c);
    }
    FUZZ_CHECK(Cp1251::decodeUtf8(again) == points);
    if (!replaced)
        FUZZ_CHECK(again == bytes);

    // A UTF-8 text held in the code page with its other characters kept reads back unchanged.
    if (!replaced)
        FUZZ_CHECK(Cp1251::toUtf8(Cp1251::fromUtf8Keeping(bytes)) == bytes);

    const std::string narrowed = Cp1251::fromUtf8(bytes, '?');
    FUZZ_CHECK(narrowed.size() == points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto byte = Cp1251::encode(points[i]);
        FUZZ_CHECK(static_cast<unsigned char>(narrowed[i]) == (byte ? *byte : '?'));
        if (byte)
            FUZZ_CHECK(Cp1251::decode(*byte) == points[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkCodePageRoundTrip(bytes);
    checkUtf8(bytes);
    return 0;
}
