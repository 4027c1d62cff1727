#pragma once

#include "BatchReader.h"

#include <string_view>
#include <vector>

// A batch file read whole from memory, every row at once, as the tool once read it: the tests and
// the fuzzer hold the streaming reader to it.
class BatchFile {
public:
    static BatchFile parse(std::string_view bytes);

    using Encoding = BatchReader::Encoding;
    Encoding TextEncoding = Encoding::Utf8;
    char Separator = ';';
    int HeaderLine = 0; // 0 when there is no header
    std::vector<BatchRow> Rows; // in the order of the file
};
