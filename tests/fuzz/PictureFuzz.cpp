#include "FuzzCheck.h"
#include "PlainBitmap.h"

#include <QImage>
#include <cstdint>
#include <string_view>

// The input is a help picture's file. Whatever the direct decoder takes, Qt's bitmap reader reads
// too, with the same pixels; what it leaves, Qt decides alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<QImage> plain = decodePlainBitmap({reinterpret_cast<const char*>(data), size});
    if (!plain)
        return 0;
    FUZZ_CHECK(plain->format() == QImage::Format_RGB32);
    QImage byQt;
    FUZZ_CHECK(byQt.loadFromData(data, qsizetype(size), "BMP"));
    FUZZ_CHECK(byQt.convertToFormat(QImage::Format_RGB32) == *plain);
    return 0;
}
