#include "ArgumentBytes.h"
#include "Cp1251.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <string>
#include <string_view>

// The input is one command-line argument's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.find('\0') != std::string_view::npos)
        return 0; // no argument holds one
    const QString argument = argumentFromBytes(bytes);
    FUZZ_CHECK(argumentBytes(argument) == bytes);
    const std::string text = argumentText(argument);
    FUZZ_CHECK(Cp1251::isValidUtf8(text));
    if (Cp1251::isValidUtf8(bytes)) {
        // Read as UTF-8, a byte-order mark at the start included (QString::fromUtf8 would drop it,
        // but it is part of a file's name).
        FUZZ_CHECK(argument.toUtf8() == QByteArray(bytes.data(), qsizetype(bytes.size())));
        FUZZ_CHECK(text == bytes);
    }
    return 0;
}
