/*
 * Gathers lines into records. next() takes lines through take(), which gives back those waiting in
 * m_again before it asks m_lines for new ones, so a quote that never closes costs no line.
 */
#include "BatchRecords.h"

#include "CsvText.h"

#include <vector>

std::optional<BatchLines::Line> BatchRecords::take()
{
    if (m_again.empty())
        return m_lines.next();
    m_text = std::move(m_again.front().Text);
    const int number = m_again.front().Number;
    m_again.pop_front();
    return BatchLines::Line{number, m_text};
}

std::optional<BatchRecords::Record> BatchRecords::next()
{
    const std::optional<BatchLines::Line> first = take();
    if (!first)
        return std::nullopt;
    if (!CsvText::endsInQuotes(first->Text, m_separator))
        return Record{first->Number, first->Text};
    // Copies are held because the following take() may overwrite m_text, which these views can
    // point into.
    std::vector<HeldLine> held{{first->Number, std::string(first->Text)}};
    std::string record(first->Text);
    bool open = true;
    while (open && held.size() < MaxLines) {
        const std::optional<BatchLines::Line> line = take();
        if (!line)
            break;
        held.push_back({line->Number, std::string(line->Text)});
        (record += '\n') += line->Text;
        open = CsvText::endsInQuotes(line->Text, m_separator, CsvText::Start::InQuotes);
    }
    if (!open) {
        m_text = std::move(record);
        return Record{first->Number, m_text};
    }
    for (std::size_t i = held.size(); i-- > 1;)
        m_again.push_front(std::move(held[i]));
    m_text = std::move(held.front().Text);
    return Record{first->Number, m_text};
}
