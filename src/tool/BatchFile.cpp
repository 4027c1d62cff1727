/*
 * Drains a BatchReader into one BatchFile held in memory: encoding, separator and header line,
 * then the rows, rejected ones included.
 */
#include "BatchFile.h"

BatchFile BatchFile::parse(std::string_view bytes)
{
    BatchReader reader{std::string(bytes)};
    BatchFile file;
    file.TextEncoding = reader.TextEncoding();
    file.Separator = reader.Separator();
    file.HeaderLine = reader.HeaderLine();
    while (std::optional<BatchRow> row = reader.next())
        file.Rows.push_back(std::move(*row));
    return file;
}
