#include "Cp1251.h"
#include "FuzzCheck.h"
#include "ReportFileNamer.h"

#include <QString>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

// What every report's file name must be, whatever the respondent's name held.
void checkSafe(const std::string& name)
{
    FUZZ_CHECK(!name.empty() && name.size() <= 200);
    FUZZ_CHECK(Cp1251::isValidUtf8(name));
    for (unsigned char c : name)
        FUZZ_CHECK(c >= 0x20 && c != 0x7F && std::string_view("/\\:*?\"<>|").find(char(c)) == std::string_view::npos);
    FUZZ_CHECK(std::string_view(".=+-@ ").find(name.front()) == std::string_view::npos);
    FUZZ_CHECK(name.back() != ' ' && name.back() != '.');
    FUZZ_CHECK(name.find("..") == std::string::npos);
}

} // namespace

// The input is a batch's names, a line each. A namer that keeps two hints and starts from an
// empty table also goes through forgetting hints and growing its table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReportFileNamer names(0, 2);
    std::set<std::u16string> folded;
    for (std::size_t at = 0, count = 0; at <= text.size() && count < 500; ++count) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view name = text.substr(at, end - at);
        at = end + 1;
        const std::string base = ReportFileNamer::safeName(name);
        checkSafe(base);
        const std::string taken = names.take(name);
        FUZZ_CHECK(taken.starts_with(base));
        FUZZ_CHECK(taken == base || taken.substr(base.size()).starts_with(" ("));
        // No two reports share a file, even where case is ignored.
        FUZZ_CHECK(folded.insert(QString::fromStdString(taken).toCaseFolded().toStdU16String()).second);
    }
    return 0;
}
