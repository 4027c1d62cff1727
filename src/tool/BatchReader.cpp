#include "BatchReader.h"

#include "Cp1251.h"
#include "WholeFile.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

struct TextForm {
    BatchReader::Encoding Encoding;
    BatchLines::Form Form;
    std::uint64_t Start;
};

// UTF-16 by its byte-order mark; UTF-8 by its own or when the bytes are UTF-8 and not all
// ASCII; Windows-1251 otherwise, and plain ASCII counts as UTF-8, the tool's own form.
TextForm textForm(const BatchInput& input, std::size_t blockSize)
{
    using Encoding = BatchReader::Encoding;
    using Form = BatchLines::Form;
    char head[3] = {};
    const std::string_view start(head, input.read(0, head, sizeof head));
    if (start.starts_with("\xFF\xFE"))
        return {Encoding::Utf16, Form::Utf16LittleEndian, 2};
    if (start.starts_with("\xFE\xFF"))
        return {Encoding::Utf16, Form::Utf16BigEndian, 2};
    const bool byteOrderMark = start.starts_with(Utf8ByteOrderMark);
    const std::uint64_t text = byteOrderMark ? Utf8ByteOrderMark.size() : 0;

    // The text is valid when each piece of whole characters is.
    bool valid = true;
    std::string block(blockSize, '\0');
    std::string pending;
    for (std::uint64_t offset = text; valid;) {
        const std::size_t got = input.read(offset, block.data(), block.size());
        offset += got;
        const bool last = got == 0 || offset >= input.size();
        const std::string_view bytes(block.data(), got);
        pending += bytes;
        const std::size_t cut = BatchLines::wholeCharacters(pending, got, last);
        valid = valid && Cp1251::isValidUtf8(std::string_view(pending).substr(0, cut));
        pending.erase(0, cut);
        if (last)
            break;
    }
    if (byteOrderMark)
        return {Encoding::Utf8, valid ? Form::AsIs : Form::WellFormedUtf8, text};
    if (valid)
        return {Encoding::Utf8, Form::AsIs, 0};
    return {Encoding::Windows1251, Form::Windows1251, 0};
}

} // namespace

BatchReader::BatchReader(BatchInput input, std::size_t blockSize)
    : m_input(std::move(input))
{
    blockSize = std::max<std::size_t>(blockSize, 1);
    const TextForm form = textForm(m_input, blockSize);
    m_encoding = form.Encoding;
    survey(form.Form, form.Start, blockSize);
    m_rows.emplace(BatchLines(m_input, form.Form, form.Start, blockSize), m_separator);
    if (m_headerLine != 0)
        m_rows->next();
}

// One pass under each separator finds what the rows need: the separator under which most records
// are good rows (when none is, the one that the first line uses most), whether the first record
// is a header, and how many rows there are.
void BatchReader::survey(BatchLines::Form form, std::uint64_t start, std::size_t blockSize)
{
    constexpr std::size_t count = BatchLine::Separators.size();
    std::array<int, count> goodRows{};
    std::array<int, count> records{};
    std::array<BatchLine, count> first;
    std::string firstLine;
    for (std::size_t s = 0; s < count; ++s) {
        const char separator = BatchLine::Separators[s];
        BatchRecords text(BatchLines(m_input, form, start, blockSize), separator);
        while (const std::optional<BatchRecords::Record> record = text.next()) {
            BatchLine reading = BatchLine::read(record->Number, record->Text, separator);
            goodRows[s] += reading.Row.Answers.has_value();
            if (records[s]++ == 0) {
                first[s] = std::move(reading);
                if (s == 0)
                    firstLine = record->Text.substr(0, record->Text.find('\n'));
            }
        }
    }

    std::size_t best = 0;
    for (std::size_t s = 1; s < count; ++s)
        if (goodRows[s] > goodRows[best])
            best = s;
    if (goodRows[best] == 0) {
        std::size_t most = 0;
        for (std::size_t s = 0; s < count; ++s) {
            const auto uses = std::size_t(std::count(firstLine.begin(), firstLine.end(), BatchLine::Separators[s]));
            if (uses > most) {
                best = s;
                most = uses;
            }
        }
    }
    m_separator = BatchLine::Separators[best];
    if (records[best] == 0)
        return;
    // A header names its columns: a first record that is no row and hardly holds answers.
    const BatchLine& head = first[best];
    if (!head.Row.Answers && head.AnswerShare < 0.5)
        m_headerLine = head.Row.Line;
    m_rowCount = records[best] - (m_headerLine != 0);
}

std::optional<BatchRow> BatchReader::next()
{
    const std::optional<BatchRecords::Record> record = m_rows->next();
    if (!record)
        return std::nullopt;
    return BatchLine::read(record->Number, record->Text, m_separator).Row;
}
