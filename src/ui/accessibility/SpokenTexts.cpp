/*
 * Composes the Russian phrases the window hands to a spoken place, converting content text with
 * toQString() on the way. Titles, headings and texts are reduced to single spaces, and sentence()
 * closes the longer ones with a stop.
 */
#include "SpokenTexts.h"

#include "QtText.h"
#include "ReportIndicators.h"
#include "TestTypes.h"

#include <QStringList>

namespace {

// A sentence that ends without a stop gets one, so that what follows is heard as a new sentence.
QString sentence(QString text)
{
    // Trimming comes first, so that back() sees the last real character: "Text. " gets no second
    // stop. Empty text stays empty.
    text = text.simplified();
    if (!text.isEmpty() && !QStringLiteral(".!?…").contains(text.back()))
        text += u'.';
    return text;
}

} // namespace

QString questionSpeech(int number, const std::string& text, std::optional<bool> answer)
{
    // The question's text is appended after both arg() calls, so a "%1" within it is not taken for
    // a placeholder.
    QString speech = QStringLiteral("Вопрос %1 из %2. ").arg(number).arg(QuestionCount) + sentence(toQString(text));
    if (answer)
        speech += *answer ? QStringLiteral(" Ответ: да.") : QStringLiteral(" Ответ: нет.");
    return speech;
}

QString blockSpeech(const std::string& heading, const std::string& text)
{
    return sentence(toQString(heading)) + u' ' + sentence(toQString(text)) + u' ' + continueSpeech();
}

QString continueSpeech() { return QStringLiteral("Пробел — продолжить."); }

QString answerSpeech(bool yes) { return yes ? QStringLiteral("Да.") : QStringLiteral("Нет."); }

QString reportSpeech(const ReportIndicators& indicators)
{
    QStringList marked;
    // Indicators are counted from 1. A marked third one at 75 percent reads "3. <title>: 75 %";
    // the lone last % is no placeholder and stays.
    for (int i = 1; i <= ReportIndicators::Count; ++i)
        if (indicators[i].Marked)
            marked << QStringLiteral("%1. %2: %3 %").arg(i).arg(toQString(indicators[i].Title).simplified()).arg(
                          indicators[i].Percent);
    // Singular for exactly one marked indicator; with none, this opening is not used.
    const QString first = marked.size() == 1 ? QStringLiteral("Наибольший показатель: ")
                                             : QStringLiteral("Наибольшие показатели: ");
    return (marked.isEmpty() ? QStringLiteral("Отмеченных показателей нет.") : first + marked.join(QStringLiteral("; ")) + u'.') +
           QStringLiteral(" Все 21 показатель — в таблице результатов на вкладке «Таблица», по строкам.");
}

QString savedSpeech(const QString& path) { return QStringLiteral("Отчет сохранен: ") + path; }
