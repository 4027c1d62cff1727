// What the window adds for those who use the keyboard alone or a screen reader.
#include "FrmMain.h"

#include "Cp1251.h"
#include "PageTagKeys.h"
#include "UButtons.h"

#include <QKeyEvent>
#include <array>

bool TMainForm::stepPageTag(const QKeyEvent& event)
{
    const std::optional<PageTagStep> step = pageTagStepOf(event);
    if (!step)
        return false;
    const bool pages = step->row == PageTagStep::Row::Pages;
    if (!pages && ReportPan->isHidden())
        return true;
    const std::array<TKyPageTag*, 3> row =
        pages ? std::array{AboutTag, TestTag, ReportTag} : std::array{TableTag, GraphTag, SaveTag};
    const int count = int(row.size());
    int current = -1;
    for (int i = 0; i < count; ++i)
        if (row[std::size_t(i)]->Selected())
            current = i;
    // From the selected tag round the row to the first enabled one; with none selected, from the end.
    int i = current >= 0 ? current : (step->direction > 0 ? count - 1 : 0);
    for (int k = current >= 0 ? 1 : 0; k < count; ++k) {
        i = (i + step->direction + count) % count;
        if (TKyPageTag* tag = row[std::size_t(i)]; tag->Enabled()) {
            const int speeches = m_speeches;
            tag->press();
            // The tag is told unless its page has spoken for itself, or the "Сохранить" sub-page has
            // given the keyboard to the name box.
            if (speeches == m_speeches && focusWidget() != NameEd)
                announceFocus(tag);
            break;
        }
    }
    return true;
}

// The report's pictures are read as lists: one item per indicator, with its number, title and
// percentage; the marked ones say so, as the red of the table shows it.
void TMainForm::describeReport(const ReportIndicators& indicators)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= ReportIndicators::Count; ++i) {
        const ReportIndicator& indicator = indicators[i];
        std::string row = std::to_string(i) + ". " + indicator.Title + ": " + std::to_string(indicator.Percent) + " %";
        if (indicator.Marked)
            row += Cp1251::fromUtf8(", наибольший");
        rows.push_back(row);
    }
    m_readerRow = 0;
    TableImg->setDescription(Cp1251::fromUtf8("Таблица результатов"), rows);
    GraphImg->setDescription(Cp1251::fromUtf8("График результатов"), std::move(rows));
}
