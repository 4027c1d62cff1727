// Peak memory of the exports for analysis: N generated sittings are written one at a time into
// the long CSV, the workbook and the SPSS file (or one of them), and the peak resident size of the
// process is printed. Usage: bench_export_memory N [all|csv|xlsx|sav|none]; "none" only makes the
// sittings, the reference. Run it for 1,000 and 50,000: the figure stays the same.
#include "IndicatorTitles.h"
#include "SittingsCsv.h"
#include "SittingsSav.h"
#include "SittingsWorkbook.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

Sitting generated(long k)
{
    Sitting s;
    s.Id = k + 1;
    s.Name = "Респондент " + std::to_string(k % 5000);
    if (k % 3 != 0)
        s.Code = "C" + std::to_string(k % 5000);
    s.Group = "Группа " + std::to_string(k % 20);
    s.Day = std::chrono::sys_days(std::chrono::year(2020) / 1 / 1) + std::chrono::days(k % 2000);
    for (int i = 0; i < IndicatorCount; ++i)
        s.Percents.at(std::size_t(i)) = int((k * 31 + i * 7) % 101);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_export_memory N [all|csv|xlsx|sav|none]\n");
        return 2;
    }
    const long count = std::atol(argv[1]);
    const std::string mode = argc > 2 ? argv[2] : "all";
    const bool all = mode == "all";
    std::array<std::string, IndicatorCount> names;
    for (int i = 0; i < IndicatorCount; ++i)
        names.at(std::size_t(i)) = "Показатель " + std::to_string(i + 1);
    const IndicatorTitles titles(names);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("export_memory_" + std::to_string(::getpid()));
    std::filesystem::create_directory(folder);

    // The SPSS file's shape, as a database gives it: a count and the widths, no sittings held.
    SavShape shape;
    shape.Rows = count;
    shape.NameBytes = 64;
    shape.CodeBytes = 16;
    for (int g = 0; g < 20; ++g)
        shape.Groups.push_back("Группа " + std::to_string(g));
    {
        std::unique_ptr<SittingsCsv> csv;
        std::unique_ptr<SittingsWorkbook> workbook;
        std::unique_ptr<SittingsSav> sav;
        if (all || mode == "csv")
            csv = std::make_unique<SittingsCsv>(folder / "sittings.csv", titles);
        if (all || mode == "xlsx")
            workbook = std::make_unique<SittingsWorkbook>(folder / "sittings.xlsx", titles);
        if (all || mode == "sav")
            sav = std::make_unique<SittingsSav>(folder / "sittings.sav", titles, shape);
        long checksum = 0;
        for (long k = 0; k < count; ++k) {
            const Sitting s = generated(k);
            checksum += s.percent(1);
            if (csv)
                csv->add(s);
            if (workbook)
                workbook->add(s);
            if (sav)
                sav->add(s);
        }
        if (csv)
            csv->finish();
        if (workbook)
            workbook->finish();
        if (sav)
            sav->finish();
        std::printf("checksum %ld\n", checksum);
    }
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        bytes += entry.file_size();
    std::filesystem::remove_all(folder);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld sittings, %s: files %ju KB, peak RSS %ld KB\n", count, mode.c_str(), bytes / 1024,
                usage.ru_maxrss);
    return 0;
}
