#pragma once

#include <QString>
#include <optional>
#include <string>

class ReportIndicators;

// What a screen reader says when the window shows something new. Content text is Windows-1251.

// "Вопрос 9 из 99. <text>", then " Ответ: да." or " Ответ: нет." for a question answered before.
QString questionSpeech(int number, const std::string& text, std::optional<bool> answer);
// The block's heading and introduction, then how to go on.
QString blockSpeech(const std::string& heading, const std::string& text);
// How to go on from an introduction: "Пробел — продолжить.".
QString continueSpeech();
// The answer just given: "Да." or "Нет.".
QString answerSpeech(bool yes);
// The marked indicators first, then where the whole table is.
QString reportSpeech(const ReportIndicators& indicators);
// "Отчет сохранен: <path>".
QString savedSpeech(const QString& path);
