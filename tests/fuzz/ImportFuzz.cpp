#include "FuzzCheck.h"
#include "SittingImport.h"

#include <cstdint>
#include <string_view>

// The input is a file given to the import: a summary.csv or an XML summary, or anything else.
// It is read whole or refused with ImportError; what is read is a set of real sittings.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const ImportedSittings imported = SittingImport::read(bytes, "fuzz");
        for (const Sitting& sitting : imported.Sittings) {
            FUZZ_CHECK(!sitting.Name.empty());
            FUZZ_CHECK(sitting.Day.ok() && int(sitting.Day.year()) >= 1900);
            for (const std::int32_t percent : sitting.Percents)
                FUZZ_CHECK(percent >= 0 && percent <= 100);
        }
    } catch (const ImportError& error) {
        FUZZ_CHECK(std::string_view(error.what()).starts_with("Файл не прочитан «fuzz»: "));
    }
    return 0;
}
