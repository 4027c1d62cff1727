#include "ReportTool.h"

#include "AnswerText.h"
#include "BatchReports.h"
#include "ContentDir.h"
#include "Cp1251.h"
#include "ReportToolError.h"
#include "ToolReport.h"

#include <QCommandLineParser>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <cstdio>

namespace fs = std::filesystem;

namespace {

enum ExitStatus { Success = 0, Failure = 1, UsageFailure = 2 };

const char* const description = R"(Пишет отчет программы «Кординель» (страницу HTML, график JPEG и сводку XML) по
ответам, собранным вне программы, точно такой же, какой пишет ее окно.

  kordinel-report [--data DIR] [--name NAME] [--date DATE] [--png] --answers ANSWERS -o PAGE.html
  kordinel-report [--data DIR] [--date DATE] [--png] --batch FILE.csv --out-dir DIR

Ответы: 99 символов подряд, по одному на вопрос: 1 или y — да, 0 или n — нет (буквы любого
регистра); или @FILE — файл, в котором они записаны.
Пакет: файл CSV в UTF-8, в каждой строке ФИО и ответы через «;». Для каждой строки в папку
DIR пишется отчет с именем файла по ФИО, а в summary.csv — проценты всех респондентов.
Строка с ошибкой пропускается с сообщением, где указан ее номер.
С --png рядом со страницей ложатся BASE.graph.png и BASE.table.png, где BASE — путь
страницы без расширения.

Код завершения: 0 — готово; 1 — ошибка данных или файла, или в пакете пропущены строки;
2 — ошибка в командной строке.)";

struct Options {
    fs::path Data;
    std::string Date;
    std::string Name;
    PngPictures Png = PngPictures::No;
    QString Answers;
    fs::path Page;
    fs::path Batch;
    fs::path OutDir;
    bool BatchMode = false;
};

fs::path pathOf(const QString& text) { return fs::path(QFile::encodeName(text).toStdString()); }

void print(const std::string& message) { std::fprintf(stderr, "kordinel-report: %s\n", message.c_str()); }

// Returns nothing when the help or the version has been printed.
std::optional<Options> parseOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(description));
    const QCommandLineOption help({"h", "help"}, QStringLiteral("Показать эту справку."));
    const QCommandLineOption version("version", QStringLiteral("Показать версию программы."));
    const QCommandLineOption data("data", QStringLiteral("Папка с содержимым теста (по умолчанию Data программы)."),
                                  "DIR");
    const QCommandLineOption name("name", QStringLiteral("ФИО респондента (по умолчанию пусто)."), "NAME");
    const QCommandLineOption date(
        "date", QStringLiteral("Дата отчета (по умолчанию сегодняшняя, в кратком формате системы)."), "DATE");
    const QCommandLineOption png("png", QStringLiteral("Записать также график и таблицу в PNG (без потерь)."));
    const QCommandLineOption answers("answers", QStringLiteral("99 ответов или @FILE с ними."), "ANSWERS");
    const QCommandLineOption output(
        {"o", "output"}, QStringLiteral("Путь страницы отчета; график .jpg и сводка .xml ложатся рядом."), "PAGE.html");
    const QCommandLineOption batch(
        "batch", QStringLiteral("Файл CSV с ФИО и ответами респондентов, по одному в строке."), "FILE.csv");
    const QCommandLineOption outDir(
        "out-dir", QStringLiteral("Папка для отчетов пакета и summary.csv (создается при необходимости)."), "DIR");
    parser.addOptions({help, version, data, name, date, png, answers, output, batch, outDir});

    if (!parser.parse(arguments))
        throw UsageError(parser.errorText().toStdString());
    if (parser.isSet(help)) {
        std::fputs(parser.helpText().toStdString().c_str(), stdout);
        return std::nullopt;
    }
    if (parser.isSet(version)) {
        std::printf("kordinel-report %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty())
        throw UsageError("лишний аргумент «" + parser.positionalArguments().first().toStdString() + "»");

    Options o;
    o.BatchMode = parser.isSet(batch);
    if (o.BatchMode == parser.isSet(answers))
        throw UsageError(o.BatchMode ? "--answers и --batch не используются вместе" : "укажите --answers или --batch");
    const auto require = [&](const QCommandLineOption& option, bool wanted, const char* why) {
        if (parser.isSet(option) != wanted)
            throw UsageError("--" + option.names().last().toStdString() + " " + why);
        if (wanted && parser.value(option).isEmpty())
            throw UsageError("--" + option.names().last().toStdString() + ": пустое значение");
    };
    require(output, !o.BatchMode, o.BatchMode ? "не используется с --batch" : "обязателен с --answers");
    require(outDir, o.BatchMode, o.BatchMode ? "обязателен с --batch" : "используется только с --batch");
    if (o.BatchMode && parser.isSet(name))
        throw UsageError("--name не используется с --batch: ФИО берутся из файла пакета");

    o.Data = parser.isSet(data) ? pathOf(parser.value(data)) : ContentDir() / "Data";
    o.Date = parser.isSet(date) ? parser.value(date).toStdString()
                                : QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    o.Name = parser.value(name).toStdString();
    o.Png = parser.isSet(png) ? PngPictures::Yes : PngPictures::No;
    o.Answers = parser.value(answers);
    o.Page = pathOf(parser.value(output));
    o.Batch = pathOf(parser.value(batch));
    o.OutDir = pathOf(parser.value(outDir));
    return o;
}

TAnswers answersOf(const QString& text)
{
    std::string utf8 = text.toStdString();
    if (text.startsWith('@'))
        utf8 = AnswerFileText(pathOf(text.mid(1)));
    try {
        return ParseAnswers(utf8);
    } catch (const AnswerError& error) {
        throw UsageError("--answers: " + std::string(error.what()));
    }
}

} // namespace

int RunReportTool(const QStringList& arguments)
{
    try {
        const std::optional<Options> options = parseOptions(arguments);
        if (!options)
            return Success;
        // The answers are checked before the content is read, so that a usage error comes first.
        std::optional<TAnswers> answers;
        if (!options->BatchMode)
            answers = answersOf(options->Answers);
        const ReportRequest request{LoadReportContent(options->Data), options->Date, options->Png};
        if (answers) {
            WriteToolReport(request, *answers, options->Name, options->Page);
            return Success;
        }
        const BatchOutcome outcome = WriteBatchReports(request, options->Batch, options->OutDir);
        if (outcome.Failed == 0)
            return Success;
        print("пропущено строк: " + std::to_string(outcome.Failed) + " из " + std::to_string(outcome.Rows));
        return Failure;
    } catch (const UsageError& error) {
        print(error.what());
        print("справка: kordinel-report --help");
        return UsageFailure;
    } catch (const ToolError& error) {
        print(error.what());
        return Failure;
    }
}
