/*
 * Turns the arguments of the program into the options of one command and runs it. The first
 * argument picks a handler from the commands table; the handler builds a Parser with its own
 * options, parses the rest, checks and converts the values, and passes a filled options structure
 * to runServe, runInvite, runExport, runBackup or runPassword. A request for help ends with
 * Success before required options are looked at. Arguments that cannot be followed are thrown as
 * the CommandError made by usage, so the checks need no status of their own to pass back.
 */
#include "ServerCommandLine.h"

#include "ArgumentBytes.h"
#include "BackupCommand.h"
#include "CommandError.h"
#include "ContentDir.h"
#include "ExportCommand.h"
#include "InviteCommand.h"
#include "InvitedName.h"
#include "PasswordCommand.h"
#include "ServeCommand.h"
#include "StrToInt.h"
#include "TestContent.h"

#include <QCommandLineParser>
#include <cstdio>
#include <iostream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Every line of every help within 80 columns, as a terminal shows it.
const char* const overview = R"(Сервер программы «Кординель»: респондент проходит тест в браузере по своей
ссылке, каждый ответ сохраняется сразу, а отчеты выгружаются такими же,
как пишет kordinel-report.

  kordinel-server serve --db FILE [--listen HOST:PORT] [--data DIR]
                        [--base-url URL] [--hide-results]
  kordinel-server invite --db FILE [--name NAME] [--count N] [--base-url URL]
  kordinel-server export --db FILE --out-dir DIR [--pdf] [--png] [--replace]
                         [--data DIR]
  kordinel-server backup --db FILE --to FILE [--replace]
  kordinel-server password --db FILE < ФАЙЛ_С_ПАРОЛЕМ

serve    — принимать респондентов и специалиста (по умолчанию
           на 127.0.0.1:8080) до SIGINT или SIGTERM;
invite   — создать N приглашений и вывести по ссылке в строке;
export   — записать отчеты всех завершивших тест и summary.csv,
           как kordinel-report --batch;
backup   — записать целостную копию базы SQLite, в том числе пока
           работает сервер;
password — задать пароль специалиста для страниц /admin/ (строкой
           со стандартного ввода).
Справка по команде: kordinel-server КОМАНДА --help.

Код завершения: 0 — готово; 1 — ошибка; 2 — ошибка в командной строке.)";

// Paths go through argumentBytes, while text that is checked or shown in a message goes through
// argumentText.
fs::path pathOf(const QString& text) { return fs::path(argumentBytes(text)); }

// A command line that the program cannot follow: it ends with status 2 and the way to the help.
CommandError usage(const std::string& message) { return CommandError(message, UsageFailure); }

// The help or the version on the standard output; `what` names it when it cannot be written.
void printOut(const std::string& text, const char* what)
{
    std::fputs(text.c_str(), stdout);
    // Standard output is buffered, so a full disk or a closed pipe may show only at the flush;
    // without it the command would report success for a help text that was never written.
    if (std::fflush(stdout) != 0)
        throw CommandError(std::string("не удалось вывести ") + what);
}

// The base of the links: http or https, a host, and nothing that could end a header line or a
// link; a port, if any, from 1 to 65535.
std::string baseUrlOf(const QString& text)
{
    const std::string url = argumentText(text);
    const auto wrong = [] {
        return usage("--base-url: нужен адрес вида http://HOST[:PORT][/PATH] или https://…, без пробелов");
    };
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    bool printable = true;
    // The loop reads unsigned char so that bytes of UTF-8 from 0x80 up fail the test against 0x7F
    // instead of turning negative. A host or path in Cyrillic is therefore refused unless it is
    // given in its ASCII form.
    for (unsigned char c : url)
        printable = printable && c > ' ' && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\';
    // The links add /t/ and a token after this base, so a query or a fragment in it would swallow
    // them.
    if (!scheme || !printable || url.find_first_of("?#") != std::string::npos)
        throw wrong();
    const std::size_t start = url.find("://") + 3;
    const std::string authority = url.substr(start, url.find('/', start) - start);
    // The port follows the last ':' that is not inside an IPv6 address's brackets.
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    // In "[::1]" the last ':' is at 2, before the bracket at 4, so there is no port; in
    // "[::1]:8080" it is at 5 and the port is "8080".
    const bool hasPort = colon != std::string::npos && (bracket == std::string::npos || colon > bracket);
    const std::string host = hasPort ? authority.substr(0, colon) : authority;
    const std::string port = hasPort ? authority.substr(colon + 1) : std::string();
    // The emptiness test comes first because front and back need at least one character. A bracket
    // must be present at both ends or at neither, so "[::1" is refused, and so is a user name
    // before '@'.
    const bool hostOk = !host.empty() && host != "[]" && host.find('@') == std::string::npos &&
                        (host.front() == '[') == (host.back() == ']');
    // A ':' with nothing after it is refused. At most five characters, all digits, reach stoi, so
    // its value is 99999 at most and it can neither throw nor overflow.
    const bool portOk =
        !hasPort || (!port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos &&
                     std::stoi(port) >= 1 && std::stoi(port) <= 65535);
    if (!hostOk || !portOk)
        throw usage("--base-url: в адресе «" + url + "» нет сервера или порт не от 1 до 65535");
    return url;
}

// The command line of one command, over QCommandLineParser. The calls have an order: add every
// option, then parse, and read the values only when parse returned true. An option that was not
// added is an unknown one to Qt and makes parse throw. The usage text is kept as a pointer, so it
// has to outlive the parser, as a string literal does.
class Parser {
public:
    Parser(const char* usage, const char* description)
    {
        m_parser.setApplicationDescription(QString::fromUtf8(description));
        m_usage = usage;
        m_parser.addOption(m_help);
    }
    void add(const QCommandLineOption& option) { m_parser.addOption(option); }
    // False when the help has been printed.
    bool parse(QStringList arguments)
    {
        // QCommandLineParser::parse reports a bad option by returning false, where process would
        // print and end the program itself; here the error becomes a CommandError with status 2.
        // The first element of the list is taken for the program's name and skipped.
        if (!m_parser.parse(arguments))
            throw usage(argumentText(m_parser.errorText()));
        // Help is answered before stray arguments and required options are checked, so "serve
        // --help" works without --db. An unknown option beside --help is still an error, since
        // parsing has failed by then.
        if (m_parser.isSet(m_help)) {
            // Qt's help text starts with a usage line of its own; section drops that first line
            // and m_usage stands in its place.
            printOut(std::string(m_usage) + "\n\n" + m_parser.helpText().section('\n', 1).toStdString(), "справку");
            return false;
        }
        if (!m_parser.positionalArguments().isEmpty())
            throw usage("лишний аргумент «" + argumentText(m_parser.positionalArguments().front()) + "»");
        return true;
    }
    bool isSet(const QCommandLineOption& option) const { return m_parser.isSet(option); }
    QString value(const QCommandLineOption& option) const { return m_parser.value(option); }
    fs::path required(const QCommandLineOption& option) const
    {
        // An option given with an empty value counts as missing, so an unset variable in a script
        // does not become an empty path.
        if (!m_parser.isSet(option) || m_parser.value(option).isEmpty())
            throw usage("не указан --" + option.names().front().toStdString());
        return pathOf(m_parser.value(option));
    }

private:
    QCommandLineParser m_parser;
    const char* m_usage;
    const QCommandLineOption m_help{{"h", "help"}, QStringLiteral("Показать эту справку.")};
};

// These options are shared by several commands. Each handler adds those it accepts to its own
// parser, and the same objects then serve as keys for isSet and value.
const QCommandLineOption
    dbOption("db",
             QStringLiteral("Файл базы данных SQLite (создается, если его нет) или база PostgreSQL: "
                            "postgresql://ПОЛЬЗОВАТЕЛЬ@СЕРВЕР[:ПОРТ]/БАЗА."),
             "FILE");
const QCommandLineOption dataOption("data", QStringLiteral("Папка с содержимым теста (по умолчанию Data программы)."),
                                    "DIR");
const QCommandLineOption baseUrlOption("base-url", QStringLiteral("Адрес сервера, каким его видят респонденты."),
                                       "URL");

// --base-url as given; an empty one is none at all, for every command alike: the service passes
// the variable of its environment file as it is.
std::optional<std::string> baseUrlGiven(const Parser& parser)
{
    if (!parser.isSet(baseUrlOption) || parser.value(baseUrlOption).isEmpty())
        return std::nullopt;
    return baseUrlOf(parser.value(baseUrlOption));
}

fs::path dataOf(const Parser& parser)
{
    return parser.isSet(dataOption) ? pathOf(parser.value(dataOption)) : contentDir() / TestContent::DataFolder;
}

// Splits at the last ':' so that the colons of an IPv6 address stay in the host: "[::1]:8080"
// gives the host "[::1]", stored without brackets as "::1", and the port 8080. The options are
// changed only after both parts have passed, and keep their defaults when --listen is not given.
void parseListen(const QString& text, ServeOptions& options)
{
    const std::string listen = argumentText(text);
    const std::size_t colon = listen.rfind(':');
    std::string host = colon == std::string::npos ? std::string() : listen.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const std::string port = colon == std::string::npos ? std::string() : listen.substr(colon + 1);
    const bool digits = !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
    // Text without a ':' leaves the host empty and is refused here. Unlike in --base-url, port 0
    // is accepted: it asks the system for a free port, and runServe prints the port the server
    // reports.
    if (host.empty() || !digits || std::stoi(port) > 65535)
        throw usage("--listen: нужен адрес вида HOST:PORT, например 127.0.0.1:8080 или [::1]:8080");
    options.Host = host;
    options.Port = std::uint16_t(std::stoi(port));
}

int serve(const QStringList& arguments)
{
    Parser parser("kordinel-server serve --db FILE [--listen HOST:PORT] [--data DIR]\n"
                  "                      [--base-url URL] [--hide-results]",
                  "Принимает респондентов по их ссылкам, пока не получит SIGINT или SIGTERM.");
    const QCommandLineOption listen("listen", QStringLiteral("Адрес и порт (по умолчанию 127.0.0.1:8080)."),
                                    "HOST:PORT");
    const QCommandLineOption hide("hide-results",
                                  QStringLiteral("Не показывать респонденту результат, только благодарность."));
    for (const auto* option : {&dbOption, &listen, &dataOption, &baseUrlOption, &hide})
        parser.add(*option);
    if (!parser.parse(arguments))
        return Success;
    ServeOptions options;
    options.Db = parser.required(dbOption);
    if (parser.isSet(listen))
        parseListen(parser.value(listen), options);
    options.Data = dataOf(parser);
    // Without the option BaseUrl stays empty for the server, while invite keeps the default
    // address of InviteOptions.
    if (const std::optional<std::string> base = baseUrlGiven(parser))
        options.BaseUrl = *base;
    options.HideResults = parser.isSet(hide);
    return runServe(options);
}

int invite(const QStringList& arguments)
{
    Parser parser("kordinel-server invite --db FILE [--name NAME] [--count N] [--base-url URL]",
                  "Создает приглашения и выводит по ссылке в строке.");
    const QCommandLineOption name("name", QStringLiteral("ФИО респондента (по умолчанию пусто)."), "NAME");
    const QCommandLineOption count("count", QStringLiteral("Сколько приглашений создать (по умолчанию 1)."), "N");
    for (const auto* option : {&dbOption, &name, &count, &baseUrlOption})
        parser.add(*option);
    if (!parser.parse(arguments))
        return Success;
    InviteOptions options;
    options.Db = parser.required(dbOption);
    const std::optional<std::string> typed = invitedName(argumentText(parser.value(name)));
    // The limit is counted in bytes, and a Cyrillic letter takes two of them in UTF-8, so the
    // message gives half the number as letters.
    if (!typed)
        throw usage("--name: нужен обычный текст без управляющих символов (перевода строки, табуляции…), не "
                    "длиннее " +
                    std::to_string(MaxNameBytes / 2) + " букв");
    options.Name = *typed;
    if (parser.isSet(count)) {
        const std::optional<std::int32_t> n = tryStrToInt(argumentText(parser.value(count)));
        // An empty result is tested first, so *n is read only when there is a number. 0 and 100001
        // are both refused; 1 and 100000 pass.
        if (!n || *n < 1 || *n > InviteOptions::MaxCount)
            throw usage("--count: нужно число от 1 до " + std::to_string(InviteOptions::MaxCount));
        options.Count = *n;
    }
    if (const std::optional<std::string> base = baseUrlGiven(parser))
        options.BaseUrl = *base;
    return runInvite(options);
}

int exportReports(const QStringList& arguments)
{
    Parser parser("kordinel-server export --db FILE --out-dir DIR [--pdf] [--png] [--replace]\n"
                  "                       [--data DIR]",
                  "Записывает отчеты всех завершивших тест и summary.csv в папку DIR, как\n"
                  "kordinel-report --batch; дата отчета — день, когда респондент закончил тест.");
    const QCommandLineOption outDir("out-dir", QStringLiteral("Папка для отчетов."), "DIR");
    const QCommandLineOption png("png", QStringLiteral("Записать также график и таблицу в PNG."));
    const QCommandLineOption pdf("pdf", QStringLiteral("Записать также отчеты PDF."));
    const QCommandLineOption replace("replace", QStringLiteral("Разрешить заменять файлы, которые уже есть в папке."));
    for (const auto* option : {&dbOption, &outDir, &png, &pdf, &replace, &dataOption})
        parser.add(*option);
    if (!parser.parse(arguments))
        return Success;
    ExportOptions options;
    options.Db = parser.required(dbOption);
    options.OutDir = parser.required(outDir);
    options.Data = dataOf(parser);
    options.Png = parser.isSet(png) ? PngPictures::Yes : PngPictures::No;
    options.Pdf = parser.isSet(pdf) ? PdfPage::Yes : PdfPage::No;
    options.Existing = parser.isSet(replace) ? ExistingFiles::Replace : ExistingFiles::Keep;
    return runExport(options);
}

int backup(const QStringList& arguments)
{
    Parser parser("kordinel-server backup --db FILE --to FILE [--replace]",
                  "Записывает целостную копию базы SQLite в файл, в том числе пока работает\n"
                  "сервер: в ней все ответы, сохраненные до начала копирования. Существующий\n"
                  "файл не заменяет.");
    // Backup has its own --db because the help of dbOption promises a new file or a PostgreSQL
    // address, and runBackup accepts neither: it needs an existing SQLite file.
    const QCommandLineOption db("db", QStringLiteral("Файл базы данных SQLite."), "FILE");
    const QCommandLineOption to("to", QStringLiteral("Файл копии (его не должно быть)."), "FILE");
    const QCommandLineOption replace("replace", QStringLiteral("Разрешить заменить файл копии, если он уже есть."));
    for (const auto* option : {&db, &to, &replace})
        parser.add(*option);
    if (!parser.parse(arguments))
        return Success;
    // Values in braces are evaluated from left to right, so when both paths are missing it is --db
    // that is reported.
    return runBackup({parser.required(db), parser.required(to),
                      parser.isSet(replace) ? ExistingFiles::Replace : ExistingFiles::Keep});
}

int password(const QStringList& arguments)
{
    Parser parser("kordinel-server password --db FILE",
                  "Читает пароль специалиста одной строкой со стандартного ввода и сохраняет\n"
                  "в базе его отпечаток (Argon2id). Все прежние входы на страницы специалиста\n"
                  "при этом завершаются. Пустой пароль не принимается.");
    parser.add(dbOption);
    if (!parser.parse(arguments))
        return Success;
    PasswordOptions options;
    options.Db = parser.required(dbOption);
    return runPassword(options, std::cin);
}

// A command's name on the command line and its handler, which gets the arguments without that name
// and returns the exit status.
struct Command {
    const char* Name;
    int (*Run)(const QStringList& arguments);
};
constexpr Command commands[] = {
    {"serve", serve}, {"invite", invite}, {"export", exportReports}, {"backup", backup}, {"password", password}};

// The command has to be the first argument: in "kordinel-server --db FILE serve" the word looked
// up is "--db", which is refused as an unknown command.
int run(const QStringList& arguments)
{
    const QString command = arguments.size() > 1 ? arguments[1] : QString();
    QStringList rest = arguments;
    // Only the command's name is taken out. The program's name stays at index 0, where the parser
    // expects it: "kordinel-server invite --count 3" becomes "kordinel-server --count 3". Left in,
    // the name would be refused as a stray argument.
    if (rest.size() > 1)
        rest.removeAt(1);
    for (const Command& known : commands) {
        if (command == QLatin1String(known.Name))
            return known.Run(rest);
    }
    if (command == "-h" || command == "--help") {
        printOut(std::string(overview) + "\n", "справку");
        return Success;
    }
    if (command == "--version") {
        printOut("kordinel-server " + QCoreApplication::applicationVersion().toStdString() + "\n", "версию");
        return Success;
    }
    // Reached when no argument was given or the first one is an empty string.
    if (command.isEmpty())
        throw usage("укажите команду: serve, invite, export, backup или password");
    throw usage("неизвестная команда «" + argumentText(command) + "»");
}

} // namespace

int runServerCommandLine(const QStringList& arguments)
{
    // The lambda holds the arguments by reference, so the whole command runs within this call, and
    // its exit status or its exception goes to runProgram.
    return runProgram("kordinel-server", [&] { return run(arguments); });
}
