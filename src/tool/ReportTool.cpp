/*
 * Turns a command line into one of three runs: a check of the content files, one report from
 * answers given as an argument, or a batch of reports from a CSV file. parseOptions settles which
 * run is meant and refuses combinations that do not fit, so the later steps can rely on the
 * Options they receive. runReportTool then loads the content once and hands it to the single
 * report or to the batch. Failures travel as exceptions to runProgram: UsageError for the command
 * line, ToolError for files and streams.
 */
#include "ReportTool.h"

#include "AnswerText.h"
#include "ArgumentBytes.h"
#include "BatchInput.h"
#include "BatchReports.h"
#include "ContentCheckReport.h"
#include "ContentDir.h"
#include "Cp1251.h"
#include "ErrorText.h"
#include "EscapeControls.h"
#include "ProgramExit.h"
#include "ReportDate.h"
#include "ReportToolError.h"
#include "StandardOutput.h"
#include "ToolReport.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The help text and the version line spell this name out themselves, so a new name has to be put
// there as well.
constexpr char ProgramName[] = "kordinel-report";

// More threads than this only take memory: the reports are written by the processor.
constexpr int MaxJobs = 256;

// These bytes are decoded with QString::fromUtf8, so the source has to stay in UTF-8. The text
// repeats defaults, exit codes and the rules of checkMode in words; a change to those needs the
// same change here.
const char* const description = R"(Пишет отчет программы «Кординель» (страницу HTML, график JPEG и сводку XML) по
ответам, собранным вне программы, точно такой же, какой пишет ее окно.

  kordinel-report [--data DIR] [--name NAME] [--date DATE] [--png] [--pdf]
                  --answers ANSWERS -o PAGE.html
  kordinel-report [--data DIR] [--date DATE] [--png] [--pdf] [--jobs N]
                  [--replace] --batch FILE.csv --out-dir DIR
  kordinel-report [--data DIR] --check

Ответы: 99 символов подряд, по одному на вопрос: 1 или y — да, 0 или n — нет
(буквы любого регистра); @FILE — файл, в котором они записаны; «-» —
стандартный ввод.
Пакет: файл CSV (или «-» — стандартный ввод), в каждой строке ФИО и ответы:
одним полем из 99 символов, как выше, или 99 полями по ответу (1/0, y/n, д/н,
да/нет, любого регистра). Разделитель «;», «,» или табуляция, кодировка UTF-8
(с BOM или без), UTF-16 (с BOM) или Windows-1251 — определяются по файлу;
строка заголовка пропускается. Для каждой строки в папку
DIR пишется отчет с именем файла по ФИО, а в summary.csv — ФИО, дата, файл
отчета, проценты, номера отмеченных показателей и ответы (y/n) каждого
записанного отчета. Строка с ошибкой и отчет, который не удалось записать,
сообщаются с номером строки, и пакет идет дальше. Отчеты пакета пишутся в N
потоков (--jobs, по умолчанию по числу ядер); файлы те же при любом N.
Пакет не заменяет файлы, которые уже есть в DIR: новый отчет с занятым именем
получает номер, как повтор ФИО в пакете («Иванова Анна (2)»), а сводка — имя
summary (2).csv и т. д.; имя записанной сводки выводится. Прерванный пакет,
запущенный снова с теми же данными и датой, дописывает свои отчеты и сводку.
С --replace файлы тех же имен заменяются.
С --check ничего не пишется: проверяются файлы содержимого (вопросы, блоки,
ключи, справка), и каждая найденная неточность выводится строкой ФАЙЛ:СТРОКА:
сообщение. Код 1 — есть ошибки, меняющие работу программы; 0 — ошибок нет
(предупреждения только выводятся).
С --png рядом со страницей ложатся BASE.graph.png и BASE.table.png, с --pdf —
BASE.pdf (отчет на одной странице A4), где BASE — путь страницы без расширения.

Код завершения: 0 — готово; 1 — ошибка данных или файла, или в пакете есть
строки без отчета; 2 — ошибка в командной строке.)";

// The parsed command line. BatchMode tells which half counts: Answers and Page for a single
// report, Batch and OutDir for a batch. With Check set, only Data is filled in besides it and the
// rest keep these defaults.
struct Options {
    fs::path Data;
    std::string Date;
    std::string Name;
    PngPictures Png = PngPictures::No;
    PdfPage Pdf = PdfPage::No;
    // Kept as typed, since answersOf still has to tell "-" and a leading "@" from literal answers.
    QString Answers;
    fs::path Page;
    QString Batch;
    fs::path OutDir;
    int Jobs = 1;
    ExistingFiles Existing = ExistingFiles::Keep;
    bool BatchMode = false;
    bool Check = false;
};

fs::path pathOf(const QString& text) { return fs::path(argumentBytes(text)); }

void print(const std::string& message) { printProgramMessage(ProgramName, message); }

// Every option of the tool with its line of help.
struct OptionTable {
    // A plain option and not the parser's built-in help, so that parseOptions prints the text
    // itself and can report a failed write.
    QCommandLineOption Help{{"h", "help"}, QStringLiteral("Показать эту справку.")};
    QCommandLineOption Version{"version", QStringLiteral("Показать версию программы.")};
    QCommandLineOption Data{"data", QStringLiteral("Папка с содержимым теста (по умолчанию Data программы)."), "DIR"};
    QCommandLineOption Name{"name", QStringLiteral("ФИО респондента (по умолчанию пусто)."), "NAME"};
    QCommandLineOption Date{
        "date", QStringLiteral("Дата отчета (по умолчанию сегодняшняя, в кратком формате системы)."), "DATE"};
    QCommandLineOption Png{"png", QStringLiteral("Записать также график и таблицу в PNG (без потерь).")};
    QCommandLineOption Pdf{"pdf", QStringLiteral("Записать также отчет PDF на одной странице A4.")};
    QCommandLineOption Answers{
        "answers", QStringLiteral("99 ответов, @FILE с ними или - (стандартный ввод)."), "ANSWERS"};
    QCommandLineOption Output{
        {"o", "output"}, QStringLiteral("Путь страницы отчета; график .jpg и сводка .xml ложатся рядом."), "PAGE.html"};
    QCommandLineOption Batch{
        "batch", QStringLiteral("Файл CSV с ФИО и ответами респондентов, по одному в строке, или -."), "FILE.csv"};
    QCommandLineOption OutDir{
        "out-dir", QStringLiteral("Папка для отчетов пакета и summary.csv (создается при необходимости)."), "DIR"};
    QCommandLineOption Jobs{
        "jobs", QStringLiteral("Сколько отчетов пакета писать одновременно (по умолчанию по числу ядер)."), "N"};
    QCommandLineOption Replace{
        "replace", QStringLiteral("Заменять в DIR файлы отчетов и summary.csv с теми же именами, а не нумеровать "
                                  "новые.")};
    QCommandLineOption Check{
        "check", QStringLiteral("Проверить файлы содержимого и перечислить все найденные неточности.")};

    // The parser knows only what is listed here, and the help shows the options in this order. An
    // option missing from the list would be refused as unknown.
    QList<QCommandLineOption> all() const
    {
        return {Help, Version, Data, Name, Date, Png, Pdf, Answers, Output, Batch, OutDir, Jobs, Replace, Check};
    }
};

// Takes the last name, so the long form has to come last in the table: {"o", "output"} gives
// "--output", and a single name such as "png" gives "--png".
std::string optionName(const QCommandLineOption& option) { return "--" + option.names().last().toStdString(); }

// Whether the options ask for a check, a report or a batch, and fit it; throws UsageError.
void checkMode(const QCommandLineParser& parser, const OptionTable& t, Options& o)
{
    // A check goes with --data alone. A new option has to join this list, or it would be silently
    // ignored beside --check.
    if (parser.isSet(t.Check)) {
        for (const auto* other : {&t.Name, &t.Date, &t.Png, &t.Pdf, &t.Answers, &t.Output, &t.Batch, &t.OutDir,
                                  &t.Jobs, &t.Replace})
            if (parser.isSet(*other))
                throw UsageError(optionName(*other) + " не используется с --check");
        o.Check = true;
        return;
    }
    // From here on exactly one of --answers and --batch has to be present.
    o.BatchMode = parser.isSet(t.Batch);
    // Equality catches both bad cases: with both options true == true, with neither false ==
    // false. BatchMode then tells which of the two happened and picks the message.
    if (o.BatchMode == parser.isSet(t.Answers))
        throw UsageError(o.BatchMode ? "--answers и --batch не используются вместе" : "укажите --answers или --batch");
    // Demands that an option is present exactly when it is wanted. `why` has to explain the one
    // way this can fail in the current mode: with --batch an --output is superfluous, with
    // --answers it is the missing one.
    const auto require = [&](const QCommandLineOption& option, bool wanted, const char* why) {
        if (parser.isSet(option) != wanted)
            throw UsageError(optionName(option) + " " + why);
        // An option given as --out-dir "" counts as set, so an empty value needs its own test.
        if (wanted && parser.value(option).isEmpty())
            throw UsageError(optionName(option) + ": пустое значение");
    };
    require(t.Output, !o.BatchMode, o.BatchMode ? "не используется с --batch" : "обязателен с --answers");
    require(t.OutDir, o.BatchMode, o.BatchMode ? "обязателен с --batch" : "используется только с --batch");
    // --date, --png and --pdf suit both modes and are therefore not tested here.
    if (o.BatchMode && parser.isSet(t.Name))
        throw UsageError("--name не используется с --batch: ФИО берутся из файла пакета");
    for (const auto* batchOnly : {&t.Jobs, &t.Replace})
        if (parser.isSet(*batchOnly) && !o.BatchMode)
            throw UsageError(optionName(*batchOnly) + " используется только с --batch");
}

// Gives the number of threads for a batch: the value of --jobs, or one for each hardware thread
// when the option is absent.
int jobsOf(const QCommandLineParser& parser, const QCommandLineOption& jobs)
{
    // hardware_concurrency() may return 0 when the count is unknown; max turns that into one
    // thread.
    if (!parser.isSet(jobs))
        return std::max(int(std::thread::hardware_concurrency()), 1);
    bool number = false;
    // toInt clears the flag for text that is not a whole number, an empty value included. So
    // "abc", "0" and "257" are refused, while "1" and "256" pass.
    const int count = parser.value(jobs).toInt(&number);
    if (!number || count < 1 || count > MaxJobs)
        throw UsageError("--jobs: ожидается число от 1 до " + std::to_string(MaxJobs) + ", а не «" +
                         argumentText(parser.value(jobs)) + "»");
    return count;
}

// Returns nothing when the help or the version has been printed.
std::optional<Options> parseOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(description));
    const OptionTable t;
    parser.addOptions(t.all());
    // parse() only reports what is wrong, where process() would print and end the program by
    // itself. This way every ending goes through the exceptions and the exit status of
    // runReportTool.
    if (!parser.parse(arguments))
        throw UsageError(parser.errorText().toStdString());
    // Help and version are answered before the other rules are applied, so --help works without
    // --answers or --batch. An unknown option beside it is still an error, since parse() has
    // failed by then.
    if (parser.isSet(t.Help)) {
        if (!writeStandardOutput(parser.helpText().toStdString()))
            throw ToolError("не удалось вывести справку: " + systemErrorText(errno));
        return std::nullopt;
    }
    if (parser.isSet(t.Version)) {
        if (!writeStandardOutput("kordinel-report " + QCoreApplication::applicationVersion().toStdString() + "\n"))
            throw ToolError("не удалось вывести версию: " + systemErrorText(errno));
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty())
        throw UsageError("лишний аргумент «" + argumentText(parser.positionalArguments().first()) + "»");

    Options o;
    // Set before checkMode because every mode, the check included, needs the folder.
    o.Data = parser.isSet(t.Data) ? pathOf(parser.value(t.Data)) : contentDir() / TestContent::DataFolder;
    // Has to run before the values below are read: they are taken without asking again whether the
    // options fit together.
    checkMode(parser, t, o);
    if (o.Check)
        return o;
    // For a single report --jobs has already been refused, so this gives the default, which that
    // path does not use.
    o.Jobs = jobsOf(parser, t.Jobs);
    // Today's date is taken once for the whole run, so a batch that passes midnight still carries
    // one date in all its reports.
    o.Date = parser.isSet(t.Date) ? argumentText(parser.value(t.Date)) : reportDateToday();
    // value() of an option that was not given is an empty string, so a missing --name leaves the
    // name empty. The same holds below for the options of the other mode.
    o.Name = argumentText(parser.value(t.Name));
    o.Png = parser.isSet(t.Png) ? PngPictures::Yes : PngPictures::No;
    o.Pdf = parser.isSet(t.Pdf) ? PdfPage::Yes : PdfPage::No;
    o.Existing = parser.isSet(t.Replace) ? ExistingFiles::Replace : ExistingFiles::Keep;
    o.Answers = parser.value(t.Answers);
    o.Page = pathOf(parser.value(t.Output));
    o.Batch = parser.value(t.Batch);
    o.OutDir = pathOf(parser.value(t.OutDir));
    return o;
}

// Reads everything up to the end of the input in pieces of 64 KiB, so the length need not be known
// and input from a pipe works.
std::string standardInput()
{
    std::string text;
    char buffer[65536];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        text.append(buffer, read);
    // fread returns 0 both at the end and on an error. Without this test a broken read would pass
    // for a shorter input.
    if (std::ferror(stdin))
        throw ToolError("не удалось прочитать стандартный ввод");
    return text;
}

// Finds the answers in one of three places: "-" alone means standard input, "@a.txt" the file
// a.txt, and anything else is the answers themselves. White space around the answers is cut for
// the first two only.
TAnswers answersOf(const QString& text)
{
    std::string utf8 = argumentText(text);
    if (text == "-")
        utf8 = trimmedAnswerText(standardInput());
    else if (text.startsWith('@'))
        utf8 = answerFileText(pathOf(text.mid(1)));
    // Only the parsing is inside the try. Malformed answers end with the usage status wherever
    // they came from, while a file or an input that cannot be read keeps its ToolError and status
    // 1.
    try {
        return parseAnswers(utf8);
    } catch (const AnswerError& error) {
        throw UsageError("--answers: " + std::string(error.what()));
    }
}

BatchInput batchInput(const QString& batch)
{
    if (batch == "-")
        return BatchInput::standardInput();
    return BatchInput::open(pathOf(batch));
}

// Writes the batch and turns its outcome into an exit status: Success only when it was not stopped
// and no row was left without a report.
int runBatch(const ReportRequest& request, BatchReader& batch, const Options& options)
{
    const std::string source = options.Batch == "-" ? "<stdin>" : pathOf(options.Batch).string();
    const BatchOutcome outcome = writeBatchReports(request, batch, source, options.OutDir, options.Jobs, options.Existing);
    // A stopped batch is reported first and alone, with what was written so far; neither the
    // summary's name nor the count of missing rows follows.
    if (!outcome.Stopped.empty()) {
        print(outcome.Stopped + ": пакет остановлен, записано отчетов " + std::to_string(outcome.Written) + " из " +
              std::to_string(outcome.Rows));
        return Failure;
    }
    // Printed before the missing rows are counted, so a batch with rejected rows still names its
    // summary. The path is outside text, hence the escaping.
    if (outcome.Summary && !writeStandardOutput("сводка: " + escapeTerminalControls(outcome.Summary->string()) + "\n"))
        throw ToolError(std::string("не удалось вывести имя сводки: ") + systemErrorText(errno));
    // Rows refused and reports that could not be written count alike. With 10 rows, 2 rejected and
    // 1 unwritten, the message says 3 of 10 and the status is Failure.
    const int missing = outcome.Rejected + outcome.Unwritten;
    if (missing == 0)
        return Success;
    print("без отчета строк: " + std::to_string(missing) + " из " + std::to_string(outcome.Rows) + " (отклонено " +
          std::to_string(outcome.Rejected) + ", не записано " + std::to_string(outcome.Unwritten) + ")");
    return Failure;
}

} // namespace

// Runs the whole tool inside runProgram, so the steps below simply throw and return a status only
// when they reach their end.
int runReportTool(const QStringList& arguments)
{
    return runProgram(ProgramName, [&]() -> int {
        const std::optional<Options> options = parseOptions(arguments);
        // No options means that the help or the version was the whole job.
        if (!options)
            return Success;
        if (options->Check)
            return runContentCheck(options->Data);
        // The answers are checked before the content is read, so that a usage error comes first.
        std::optional<TAnswers> answers;
        // Left empty for a batch; below, the presence of answers is what selects the single
        // report.
        if (!options->BatchMode)
            answers = answersOf(options->Answers);
        // Files is not given here and stays at its default, Flush::Now.
        const ReportRequest request{loadReportContent(options->Data), options->Date, options->Png, options->Pdf};
        if (answers) {
            // A file that cannot be written throws, so Success is reached only after the page and
            // the pictures asked for have been written.
            writeToolReport(request, *answers, options->Name, options->Page);
            return Success;
        }
        // The batch input is opened after the content has loaded, so unusable content is reported
        // before an unreadable batch file.
        BatchReader batch(batchInput(options->Batch));
        return runBatch(request, batch, *options);
    });
}
