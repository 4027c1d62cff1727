// Peak memory of reading a batch and naming its reports, without writing them: a generated file
// of N respondents (a tenth of them of one repeated name) is read row by row and every row is
// named, and the peak resident size of the process is printed. Usage: bench_batch_memory N
// [reader|both]; run it for 1,000 and 1,000,000 to see that the figure stays the same.
#include "BatchInput.h"
#include "BatchReader.h"
#include "ReportFileNamer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_batch_memory N [reader|both]\n");
        return 2;
    }
    const long count = std::atol(argv[1]);
    const std::string mode = argc > 2 ? argv[2] : "both";
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("batch_memory_" + std::to_string(::getpid()) + ".csv");
    {
        std::ofstream out(path, std::ios::binary);
        std::string answers;
        for (int k = 0; k < 99; ++k)
            answers += "yn"[(k * 7 + 3) % 5 < 2];
        for (long i = 0; i < count; ++i)
            out << (i % 10 == 0 ? std::string("Иванов Иван") : "Респондент " + std::to_string(i)) << ';' << answers
                << "\r\n";
    }
    long rows = 0;
    {
        BatchReader reader(BatchInput::open(path));
        std::filesystem::remove(path);
        ReportFileNamer names(std::size_t(reader.rowCount()));
        while (std::optional<BatchRow> row = reader.next()) {
            if (mode != "reader")
                names.take(row->Name);
            ++rows;
        }
        if (mode != "reader")
            std::printf("last name: %s\n", names.take("Иванов Иван").c_str());
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld rows, %s: peak RSS %ld KB\n", rows, mode.c_str(), usage.ru_maxrss);
    return 0;
}
